#pragma once

#include <QImage>
#include <QRegion>
#include <map>
#include <optional>
#include <vector>

#include "paint/keyboard_picture.h"

namespace fumblo {

// The pixels each key's going down leaves in a buffer that showed the
// keyboard at rest: its pressed cap and its popup over the keys around,
// copied from the first frame that painted them. A key typed again on the
// same keyboard at rest gets its frame from them by a copy, with no
// painting or blending. They are kept for the two keyboards at rest shown
// last (the letters and the shifted letters, or the letters and the
// numbers): a third lets the older of the two go. All of them hold no more
// pixels than a budget (twice the panel's), which a third keyboard, a
// bigger scale or more keys than it has room for do not pass: the older
// keyboard goes first, then no more are kept.
class KeyDownPictures {
 public:
  // The pixels kept for going from `rest` to `now`, and where they go; none
  // when `now` is not one key gone down from `rest`, or that key's were not
  // kept yet.
  struct Kept {
    QRegion area;
    QImage pixels;  // the area's bounding rectangle
  };
  const Kept* find(const KeyboardPicture& rest, const KeyboardPicture& now);
  // Keeps the area of a buffer just painted from `rest` to `now`, when that
  // is one key going down and the pixels fit in `budget` bytes with those
  // kept already.
  void keep(const KeyboardPicture& rest, const KeyboardPicture& now, const QImage& painted, const QRegion& area,
            qsizetype budget);
  // Bytes of pixels kept.
  qsizetype bytes() const { return bytes_; }
  void clear();

 private:
  struct Entry {
    KeyCap cap;                     // the key's cap, down
    std::vector<PopupLook> popups;  // and its popup
    Kept kept;
  };
  // The key that alone differs between the two pictures, gone down, with
  // at most its popup over the keyboard; none for any other change.
  static std::optional<size_t> soleKeyDown(const KeyboardPicture& rest, const KeyboardPicture& now);

  static constexpr size_t kKeyboards = 2;
  struct Keyboard {
    KeyboardPicture rest;  // what the pixels were painted on
    std::map<size_t, Entry> keys;
  };
  static qsizetype bytesOf(const Keyboard& keyboard);

  std::vector<Keyboard> keyboards_;  // the one kept for last first
  qsizetype bytes_ = 0;
};

}  // namespace fumblo
