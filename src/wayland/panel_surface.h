#pragma once

#include <wayland-client.h>

#include <QRegion>
#include <functional>
#include <memory>
#include <vector>

#include "paint/frame_painter.h"
#include "paint/keyboard_canvas.h"
#include "platform/main_queue.h"
#include "wayland/frame_pacing.h"
#include "wayland/panel_role.h"
#include "wayland/shm_buffer.h"
#include "wayland/wayland_display.h"

namespace fumblo {

// The keyboard along the bottom of the screen (its role says how the
// compositor places it), painted into shared-memory buffers at the output's
// scale. Only what changed is repainted and sent, and frames close behind
// each other never faster than the compositor shows them.
class PanelSurface {
 public:
  PanelSurface(WaylandDisplay& display, const MainQueue& clock, KeyboardView& view, const Resources& resources,
               PanelRoleFactory role);
  ~PanelSurface();

  // Paints the keyboard once off screen at the size it will most likely
  // have, so its first frame on screen finds fonts and pictures ready.
  void prepare(int heightPoints);
  // Maps the panel with a height in points, or changes its height.
  void show(int heightPoints);
  void hide();
  bool shown() const { return surface_ != nullptr; }
  // Whether the compositor has shown a frame of the panel. A frame it was
  // sent is not enough: KWin keeps the panel of a field off the screen until
  // the program asks for it (a Qt 5 program, when its text is tapped).
  bool mapped() const { return surface_ != nullptr && frameShown_; }
  wl_surface* surface() const { return surface_; }
  // Repaints what the model says changed.
  void sync();
  // Picks up a new output scale.
  void rescale();
  // Draws over the keyboard (the report screen), in pixels; none to stop.
  void setOverlay(std::function<void(QPainter&, const QRect&)> overlay);
  void repaintAll();
  QSize sizeInPoints() const { return {width_, height_}; }
  int scale() const { return scale_; }

  // Called after each frame is sent (for measuring), and when the compositor
  // closed the panel.
  std::function<void()> onFrameSent;
  // Called when the compositor has shown the panel's first frame.
  std::function<void()> onShown;
  std::function<void()> onClosed;
  // Called when the panel got a new size in points.
  std::function<void()> onResized;

  // Listener entry of the frame callback.
  static void frameDone(void* data, wl_callback* callback, uint32_t time);

 private:
  void configure(int width, int height);
  void damage(const QRect& pixels);
  void draw();
  ShmBuffer* freeBuffer();
  void dropBuffers();
  void destroySurface();

  WaylandDisplay& display_;
  const MainQueue& clock_;
  KeyboardCanvas canvas_;
  FramePainter frames_{canvas_};
  PanelRoleFactory makeRole_;
  wl_surface* surface_ = nullptr;
  std::unique_ptr<PanelRole> role_;
  wl_callback* frame_ = nullptr;
  FramePacing pacing_;
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  std::function<void(QPainter&, const QRect&)> overlay_;
  int width_ = 0, height_ = 0;  // points, as configured
  int requested_ = 0;           // the height asked for, in points
  int scale_ = 1;
  bool configured_ = false;
  int framesSent_ = 0;
  bool frameShown_ = false;
  bool wantsDraw_ = false;
};

}  // namespace fumblo
