/*
 * Paints the keyboard into shared-memory buffers and commits them to a Wayland surface. show()
 * creates the surface and its role, but nothing is drawn until the role reports a size to
 * configure(). After that, changes arrive through damage(), which draws at once or, while a frame
 * callback is pending, leaves the drawing to frameDone(). destroySurface() resets this state, so
 * the next show() starts from the beginning.
 */
#include "wayland/panel_surface.h"

#include <QPainter>
#include <utility>

namespace fumblo {

namespace {
const wl_callback_listener kFrameListener{&PanelSurface::frameDone};
}  // namespace

PanelSurface::PanelSurface(WaylandDisplay& display, const MainQueue& clock, KeyboardView& view,
                           const Resources& resources, PanelRoleFactory role)
    : display_(display),
      clock_(clock),
      canvas_(view, resources, [this](const QRect& area) { damage(area); }),
      makeRole_(std::move(role)) {}

PanelSurface::~PanelSurface() { destroySurface(); }

void PanelSurface::show(int heightPoints) {
  // A new height on a live surface is only a request to the role; the size drawn changes when
  // configure() brings the answer.
  if (surface_ && heightPoints == requested_) return;
  if (!surface_) {
    scale_ = display_.largestScale();
    surface_ = wl_compositor_create_surface(display_.compositor());
    wl_surface_set_buffer_scale(surface_, scale_);
    role_ = makeRole_(display_, surface_);
    role_->configured = [this](int width, int height) { configure(width, height); };
    role_->closed = [this] {
      destroySurface();
      if (onClosed) onClosed();
    };
    configured_ = false;
  }
  requested_ = heightPoints;
  role_->setHeight(heightPoints);
}

void PanelSurface::hide() { destroySurface(); }

void PanelSurface::prepare(int heightPoints) {
  const int width = display_.widthInPoints();
  if (width <= 0 || heightPoints <= 0) return;
  const int scale = display_.largestScale();
  canvas_.setScale(scale);
  const QSize pixels(width * scale, heightPoints * scale);
  canvas_.layout(pixels);
  // The picture is thrown away; what counts is the work the canvas does to paint it. A width of
  // 360 and a height of 250 points at scale 2 give 720 by 500 pixels.
  QImage scratch(pixels, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&scratch);
  canvas_.paint(painter, QRect(QPoint(0, 0), pixels));
}

void PanelSurface::destroySurface() {
  // The callback goes first, so frameDone() cannot run for a surface that is gone. The role is
  // built on the surface and is released before it. The null checks let this run when nothing is
  // shown, as from the destructor.
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  role_.reset();
  if (surface_) wl_surface_destroy(surface_);
  surface_ = nullptr;
  dropBuffers();  // a hidden keyboard holds no pictures
  configured_ = false;
  wantsDraw_ = false;
  framesSent_ = 0;
  frameShown_ = false;
  pacing_.reset();
  requested_ = 0;
}

void PanelSurface::configure(int width, int height) {
  // The first configure counts as a resize even if the numbers match the old ones, because
  // destroySurface() dropped the buffers but kept width_ and height_.
  const bool resized = !configured_ || width != width_ || height != height_;
  configured_ = true;
  width_ = width;
  height_ = height;
  if (resized) {
    dropBuffers();
    canvas_.setScale(scale_);
    canvas_.layout(QSize(width * scale_, height * scale_));
    if (onResized) onResized();
  }
  // A configure wants a commit in reply, and the first one a buffer.
  repaintAll();
}

void PanelSurface::rescale() {
  if (!surface_) return;
  const int scale = display_.largestScale();
  if (scale == scale_) return;
  scale_ = scale;
  wl_surface_set_buffer_scale(surface_, scale_);
  // Before the first configure there is no size to lay out; configure() will use the scale stored
  // above.
  if (!configured_) return;
  dropBuffers();
  canvas_.setScale(scale_);
  canvas_.layout(QSize(width_ * scale_, height_ * scale_));
  repaintAll();
}

void PanelSurface::setOverlay(std::function<void(QPainter&, const QRect&)> overlay) {
  overlay_ = std::move(overlay);
  repaintAll();
}

void PanelSurface::sync() { canvas_.sync(); }

void PanelSurface::repaintAll() { damage({}); }

void PanelSurface::damage(const QRect& pixels) {
  if (!configured_) return;
  const QRect all(0, 0, width_ * scale_, height_ * scale_);
  // An empty rectangle stands for the whole panel, which is how repaintAll() asks for it. Others
  // are clipped to the panel.
  frames_.changed(pixels.isEmpty() ? all : pixels.intersected(all));
  wantsDraw_ = true;
  // While a callback is pending changes only add up: three of them before frameDone() make one
  // draw.
  if (!frame_) draw();
}

void PanelSurface::dropBuffers() {
  buffers_.clear();
  frames_.forget();
}

ShmBuffer* PanelSurface::freeBuffer() {
  const QSize pixels(width_ * scale_, height_ * scale_);
  for (auto& buffer : buffers_) {
    if (!buffer->busy()) return buffer.get();
  }
  // With every buffer still held by the compositor another is added, and it stays for reuse until
  // dropBuffers().
  buffers_.push_back(std::make_unique<ShmBuffer>(display_.shm(), pixels));
  ShmBuffer* made = buffers_.back().get();
  // The raw pointer stays valid when the vector grows, since the vector moves the owning pointers
  // and not the buffers.
  made->onReleased = [this, made] { frames_.released(made->image()); };
  return made;
}

void PanelSurface::draw() {
  if (!surface_ || !configured_ || width_ <= 0 || height_ <= 0) return;
  wantsDraw_ = false;
  ShmBuffer* buffer = freeBuffer();
  const QRegion damaged = frames_.paint(buffer->image(), overlay_);
  buffer->setBusy();
  wl_surface_attach(surface_, buffer->buffer(), 0, 0);
  for (const QRect& rect : damaged) wl_surface_damage_buffer(surface_, rect.x(), rect.y(), rect.width(), rect.height());
  // The callback belongs to the next commit, so it must be requested before it. When pacing asks
  // for none, frame_ stays null and the next damage draws immediately.
  if (pacing_.asksForCallback(clock_.now(), frameShown_)) {
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrameListener, this);
  }
  wl_surface_commit(surface_);
  // Out at once: whoever learns of the frame may act on the panel next.
  display_.flush();
  ++framesSent_;
  if (onFrameSent) onFrameSent();
}

void PanelSurface::frameDone(void* data, wl_callback* callback, uint32_t) {
  auto& self = *static_cast<PanelSurface*>(data);
  wl_callback_destroy(callback);
  // A frame callback fires once. It is cleared before draw() below, which may store a new one.
  self.frame_ = nullptr;
  // The compositor asks for the next frame once it showed this one.
  if (!std::exchange(self.frameShown_, true) && self.onShown) self.onShown();
  if (self.wantsDraw_) self.draw();
}

}  // namespace fumblo
