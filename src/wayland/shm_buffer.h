#pragma once

#include <wayland-client.h>

#include <QImage>
#include <QSize>
#include <functional>

namespace fumblo {

// A picture in memory shared with the compositor: painted through a QImage
// over the same bytes, attached to a surface, busy until the compositor
// releases it.
class ShmBuffer {
 public:
  // Throws std::runtime_error when the memory cannot be made.
  ShmBuffer(wl_shm* shm, QSize pixels);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  QImage& image() { return image_; }
  QSize size() const { return image_.size(); }
  bool busy() const { return busy_; }
  void setBusy() { busy_ = true; }
  // Called when the compositor gives the buffer back.
  std::function<void()> onReleased;

 private:
  static void released(void* data, wl_buffer* buffer);
  static const wl_buffer_listener kListener;

  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  size_t bytes_ = 0;
  QImage image_;
  bool busy_ = false;
};

}  // namespace fumblo
