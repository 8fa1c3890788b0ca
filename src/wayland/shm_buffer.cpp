/*
 * Makes one block of anonymous shared memory and puts two views on it: a wl_buffer for the
 * compositor and a QImage for painting.
 */
#include "wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace fumblo {

const wl_buffer_listener ShmBuffer::kListener{&ShmBuffer::released};

ShmBuffer::ShmBuffer(wl_shm* shm, QSize pixels) {
  // Four bytes a pixel, rows unpadded: 1080 by 600 gives a stride of 4320 and 2,592,000 bytes.
  const int stride = pixels.width() * 4;
  bytes_ = static_cast<size_t>(stride) * static_cast<size_t>(pixels.height());
  const int fd = memfd_create("fumblo-panel", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes_)) < 0) {
    // The destructor does not run when a constructor throws, so the descriptor is closed by hand.
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot make shared memory for the panel");
  }
  memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    close(fd);
    throw std::runtime_error("cannot map shared memory for the panel");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes_));
  buffer_ = wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride, WL_SHM_FORMAT_ARGB8888);
  // The buffer keeps the pool's memory alive, and the mapping outlasts the descriptor.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(buffer_, &kListener, this);
  // ARGB8888 in little-endian memory is Qt's premultiplied ARGB32.
  image_ = QImage(static_cast<uchar*>(memory_), pixels.width(), pixels.height(), stride,
                  QImage::Format_ARGB32_Premultiplied);
}

ShmBuffer::~ShmBuffer() {
  // The image only borrows the mapped bytes, so it goes before they are unmapped.
  image_ = QImage();
  if (buffer_) wl_buffer_destroy(buffer_);
  if (memory_ && memory_ != MAP_FAILED) munmap(memory_, bytes_);
}

void ShmBuffer::released(void* data, wl_buffer*) {
  auto& self = *static_cast<ShmBuffer*>(data);
  // Cleared before the callback, which may then use this buffer again.
  self.busy_ = false;
  if (self.onReleased) self.onReleased();
}

}  // namespace fumblo
