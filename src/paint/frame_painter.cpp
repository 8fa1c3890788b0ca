#include "paint/frame_painter.h"

#include <QPainter>
#include <algorithm>

#include "paint/pixel_copy.h"

namespace fumblo {

void FramePainter::changed(const QRect& area) {
  for (auto& [image, buffer] : buffers_) buffer.stale += area;
  changed_ += area;
}

namespace {

bool atRest(const KeyboardPicture& picture) {
  return picture.popups.empty() &&
         std::none_of(picture.caps.begin(), picture.caps.end(), [](const KeyCap& cap) { return cap.isDown; });
}

}  // namespace

void FramePainter::released(QImage& image) {
  if (!usesPictures_ || &image == front_) return;
  const auto buffer = buffers_.find(&image);
  const auto front = buffers_.find(front_);
  if (buffer == buffers_.end() || front == buffers_.end() || !front->second.shows) return;
  const KeyboardPicture& shown = *front->second.shows;
  if (!atRest(shown)) return;
  const std::optional<KeyboardPicture>& had = buffer->second.shows;
  const auto plan = planFrame(had ? &*had : nullptr, shown, buffer->second.stale, shown);
  if (!plan || !plan->changes.all().isEmpty()) return;
  copyPixels(*front_, image, plan->copy);
  // It now holds the frame on screen, and lacks what changed since that.
  buffer->second.shows = shown;
  buffer->second.stale = changed_;
}

void FramePainter::forget() {
  buffers_.clear();
  keyDowns_.clear();
  front_ = nullptr;
  changed_ = QRegion();
}

void FramePainter::paintStale(QImage& image, const QRegion& stale, const Overlay& overlay) {
  // What this buffer lacks but the last frame already shows is copied from
  // it; only what changed since is painted.
  const bool copies = front_ && front_ != &image;
  if (copies) copyPixels(*front_, image, stale.subtracted(changed_));
  QPainter painter(&image);
  for (const QRect& rect : copies ? stale.intersected(changed_) : stale) {
    painter.save();
    painter.setClipRect(rect);
    canvas_.paint(painter, rect);
    painter.restore();
    if (overlay) {
      painter.save();
      painter.setClipRect(rect);
      overlay(painter, rect);
      painter.restore();
    }
  }
}

QRegion FramePainter::paint(QImage& image, const Overlay& overlay) {
  Buffer& buffer = buffers_.try_emplace(&image, Buffer{QRegion(image.rect()), std::nullopt}).first->second;
  // Under the report screen the pixels are more than the keyboard's picture.
  std::optional<KeyboardPicture> now = usesPictures_ && !overlay ? canvas_.picture() : std::nullopt;
  std::optional<FramePlan> plan;
  const auto front = buffers_.find(front_);
  if (now && front != buffers_.end() && front->second.shows) {
    plan = planFrame(buffer.shows ? &*buffer.shows : nullptr, *front->second.shows, buffer.stale, *now);
  }
  if (plan && plan->empty()) {
    ++fromPictures_;  // it shows the view already: a key that went down and up again
  } else if (plan) {
    const KeyboardPicture& shown = *front->second.shows;
    if (const KeyDownPictures::Kept* kept = keyDowns_.find(shown, *now)) {
      copyPixels(*front_, image, plan->copy);
      copyPixels(kept->pixels, kept->area.boundingRect().topLeft(), image, kept->area);
      ++fromKeptKeyDowns_;
    } else {
      canvas_.paintFrame(image, *front_, *plan);
      // They may hold twice the panel's pixels.
      keyDowns_.keep(shown, *now, image, plan->changes.all(), 2 * image.sizeInBytes());
    }
    ++fromPictures_;
  } else {
    paintStale(image, buffer.stale, overlay);
  }
  // The compositor is told what changed since the frame it shows.
  const QRegion damaged = front_ ? changed_ : buffer.stale;
  buffer.stale = QRegion();
  buffer.shows = std::move(now);
  front_ = &image;
  changed_ = QRegion();
  return damaged;
}

}  // namespace fumblo
