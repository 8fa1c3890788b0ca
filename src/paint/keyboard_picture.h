#pragma once

#include <QRegion>
#include <optional>
#include <vector>

#include "surface/key_cap.h"
#include "surface/key_popup.h"
#include "surface/keyboard_view.h"
#include "theme/kb_theme.h"

namespace fumblo {

// Everything a painted picture of the keyboard depends on, kept beside the
// buffer it was painted into: two pictures with the same record have the
// same pixels, and two records tell which pixels can differ. A cap's look is
// a function of its cap, the theme, the appearance and its frame, and lies
// within its frame outset by the shadow's reach, as a popup within its
// outline's bounds outset by it.
struct KeyboardPicture {
  Size size;
  double scale = 1;  // pixels per point
  KBTheme theme;
  Appearance appearance = Appearance::light;
  std::vector<Rect> frames;
  std::vector<KeyCap> caps;
  std::vector<PopupLook> popups;  // in the order they are painted
  bool operator==(const KeyboardPicture&) const = default;
};

// What the view shows at this scale, or none while the theme menu or a
// banner is on screen (their looks are not recorded).
std::optional<KeyboardPicture> pictureOf(const KeyboardView& view, double scale);

// Where two pictures of the same layout differ, in device pixels.
struct PictureChanges {
  // Caps that changed and popups the newer picture no longer shows: there
  // the keys are painted afresh, with every popup over them.
  QRegion keys;
  // The newer picture's popups from this one on are new; both show the ones
  // before it, in the same order.
  size_t firstNewPopup = 0;
  // Where the new popups lie.
  QRegion newPopups;
  QRegion all() const { return keys.united(newPopups); }
};
// None when the two differ in size, scale, theme, appearance or layout.
std::optional<PictureChanges> changesBetween(const KeyboardPicture& from, const KeyboardPicture& to);

// How to bring a buffer up to a picture: copy from the buffer on screen,
// paint the keys afresh, then blend the new popups over what is there.
struct FramePlan {
  QRegion copy;
  PictureChanges changes;
  bool empty() const { return copy.isEmpty() && changes.all().isEmpty(); }
};
// A buffer that showed `target` (null: unknown) and may differ from the
// buffer on screen, which shows `front`, only within `stale`, brought up to
// `now`: none when the pictures cannot be compared. A buffer that already
// shows `now` needs nothing.
std::optional<FramePlan> planFrame(const KeyboardPicture* target, const KeyboardPicture& front, const QRegion& stale,
                                   const KeyboardPicture& now);

}  // namespace fumblo
