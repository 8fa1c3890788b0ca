#pragma once

#include <QImage>
#include <QRegion>
#include <functional>
#include <map>
#include <optional>

#include "paint/key_down_pictures.h"
#include "paint/keyboard_canvas.h"
#include "paint/keyboard_picture.h"

namespace fumblo {

// Paints the frames of a surface that shows the keyboard through a few
// buffers in turn (the compositor reads one while the next is painted),
// each brought up to date with as little painting as it can: a buffer that
// already shows the view is left as it is (a key that went down and up
// again), and one that does not takes the frame on screen and only what
// changed since is painted over it, or, for a key going down from rest,
// copied from what that key's first such frame left (KeyDownPictures). It
// keeps what changed on screen since each buffer was last painted and what
// each one shows.
class FramePainter {
 public:
  // Draws over the keyboard (the report screen), in pixels.
  using Overlay = std::function<void(QPainter&, const QRect&)>;

  explicit FramePainter(KeyboardCanvas& canvas) : canvas_(canvas) {}

  // Something changed on screen in this area, in pixels.
  void changed(const QRect& area);
  // Brings a buffer up to date and makes it the frame on screen; returns
  // what changed since the frame before (all of it for the first frame).
  // A buffer it has not seen is taken as holding nothing yet.
  QRegion paint(QImage& buffer, const Overlay& overlay = {});
  // The compositor gave a buffer back. While the keyboard rests (no key
  // down, no popup), it is brought up to the frame on screen at once, by
  // copying: the next key-down then paints only what it changes, not that
  // copy too. A buffer given back with a key down is left as it is: the
  // key-up after it wants the keyboard at rest that it may still show.
  void released(QImage& buffer);
  // The buffers are gone.
  void forget();
  // Turned off, every frame is painted where it changed, the rest copied
  // from the frame on screen, without the pictures (for comparison).
  void setUsesPictures(bool on) { usesPictures_ = on; }
  // How many frames were brought up from the pictures, and how many of
  // them took a key's going down from the pixels kept for it.
  int fromPictures() const { return fromPictures_; }
  int fromKeptKeyDowns() const { return fromKeptKeyDowns_; }

 private:
  struct Buffer {
    QRegion stale;                         // changed on screen since painted
    std::optional<KeyboardPicture> shows;  // what its pixels show, when known
  };
  void paintStale(QImage& image, const QRegion& stale, const Overlay& overlay);

  KeyboardCanvas& canvas_;
  std::map<const QImage*, Buffer> buffers_;
  const QImage* front_ = nullptr;
  QRegion changed_;  // since the frame on screen was painted
  KeyDownPictures keyDowns_;
  bool usesPictures_ = true;
  int fromPictures_ = 0;
  int fromKeptKeyDowns_ = 0;
};

}  // namespace fumblo
