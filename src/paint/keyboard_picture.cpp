#include "paint/keyboard_picture.h"

#include <QRectF>
#include <cmath>

namespace fumblo {
namespace {

// The device pixels an area in points may touch: every pixel it covers in
// part, and one more around for the edges' smoothing.
QRect pixelsOf(const Rect& points, double scale) {
  return QRectF(points.x * scale, points.y * scale, points.width * scale, points.height * scale)
      .toAlignedRect()
      .adjusted(-1, -1, 1, 1);
}

QRect capPixels(const Rect& frame, double scale) {
  return pixelsOf(frame.outsetBy(KeyboardView::kShadowReach, KeyboardView::kShadowReach), scale);
}

QRect popupPixels(const PopupLook& popup, double scale) {
  return pixelsOf(boundsOf(popup.outline).outsetBy(KeyboardView::kShadowReach, KeyboardView::kShadowReach), scale);
}

}  // namespace

std::optional<KeyboardPicture> pictureOf(const KeyboardView& view, double scale) {
  if (view.menu().onScreen() || view.toast().onScreen()) return std::nullopt;
  KeyboardPicture picture{view.size(), scale, view.theme(), view.appearance(), {}, view.caps(), {}};
  picture.frames.reserve(view.keys().size());
  for (const Key& key : view.keys()) picture.frames.push_back(key.frame);
  picture.popups.reserve(view.popups().size());
  for (const auto& [touch, popup] : view.popups()) picture.popups.push_back(popup);
  return picture;
}

std::optional<PictureChanges> changesBetween(const KeyboardPicture& from, const KeyboardPicture& to) {
  if (from.size != to.size || from.scale != to.scale || from.appearance != to.appearance || from.theme != to.theme ||
      from.frames != to.frames || from.caps.size() != to.caps.size()) {
    return std::nullopt;
  }
  PictureChanges changes;
  for (size_t i = 0; i < to.caps.size(); ++i) {
    if (from.caps[i] != to.caps[i]) changes.keys += capPixels(to.frames[i], to.scale);
  }
  size_t kept = 0;
  while (kept < from.popups.size() && kept < to.popups.size() && from.popups[kept] == to.popups[kept]) ++kept;
  // An old popup is part of the old pixels: where it was, the keys come back.
  for (size_t i = kept; i < from.popups.size(); ++i) changes.keys += popupPixels(from.popups[i], from.scale);
  changes.firstNewPopup = kept;
  for (size_t i = kept; i < to.popups.size(); ++i) changes.newPopups += popupPixels(to.popups[i], to.scale);
  const QRect bounds(0, 0, static_cast<int>(std::lround(to.size.width * to.scale)),
                     static_cast<int>(std::lround(to.size.height * to.scale)));
  changes.keys &= bounds;
  changes.newPopups &= bounds;
  return changes;
}

std::optional<FramePlan> planFrame(const KeyboardPicture* target, const KeyboardPicture& front, const QRegion& stale,
                                   const KeyboardPicture& now) {
  if (target && *target == now) return FramePlan{};
  auto changes = changesBetween(front, now);
  if (!changes) return std::nullopt;
  // The buffer differs from the front one only where both its stale area
  // and the difference of their pictures say it may.
  QRegion copy = stale;
  if (target) {
    if (const auto behind = changesBetween(*target, front)) copy &= behind->all();
  }
  return FramePlan{copy.subtracted(changes->keys), std::move(*changes)};
}

}  // namespace fumblo
