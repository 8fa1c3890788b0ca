/*
 * Caches painted pixels, each entry standing for one key going down on one keyboard at rest. Both
 * find() and keep() first ask soleKeyDown() which key it is, then look for the keyboard whose
 * whole picture equals the resting one. Only keep() reorders keyboards_, and it holds bytes_ equal
 * to the sum of the kept pixels, which its budget checks rely on.
 */
#include "paint/key_down_pictures.h"

#include <algorithm>

namespace fumblo {

std::optional<size_t> KeyDownPictures::soleKeyDown(const KeyboardPicture& rest, const KeyboardPicture& now) {
  if (!rest.popups.empty() || now.popups.size() > 1 || rest.caps.size() != now.caps.size() || rest.size != now.size ||
      rest.scale != now.scale || rest.appearance != now.appearance || rest.frames != now.frames ||
      rest.theme != now.theme) {
    return std::nullopt;
  }
  std::optional<size_t> down;
  for (size_t i = 0; i < now.caps.size(); ++i) {
    if (rest.caps[i].isDown) return std::nullopt;  // not at rest
    if (rest.caps[i] == now.caps[i]) continue;
    // A second cap that differs, or one that changed without being down, makes this more than a
    // single key's press.
    if (down || !now.caps[i].isDown) return std::nullopt;
    down = i;
  }
  return down;
}

const KeyDownPictures::Kept* KeyDownPictures::find(const KeyboardPicture& rest, const KeyboardPicture& now) {
  const auto key = soleKeyDown(rest, now);
  if (!key) return nullptr;
  const auto keyboard =
      std::find_if(keyboards_.begin(), keyboards_.end(), [&](const Keyboard& kept) { return kept.rest == rest; });
  if (keyboard == keyboards_.end()) return nullptr;
  const auto entry = keyboard->keys.find(*key);
  // The same key can go down with another look or popup; that is a miss, and a later keep() that
  // fits replaces the entry.
  if (entry == keyboard->keys.end() || entry->second.cap != now.caps[*key] || entry->second.popups != now.popups) {
    return nullptr;
  }
  return &entry->second.kept;
}

qsizetype KeyDownPictures::bytesOf(const Keyboard& keyboard) {
  qsizetype bytes = 0;
  for (const auto& [key, entry] : keyboard.keys) bytes += entry.kept.pixels.sizeInBytes();
  return bytes;
}

void KeyDownPictures::keep(const KeyboardPicture& rest, const KeyboardPicture& now, const QImage& painted,
                           const QRegion& area, qsizetype budget) {
  const auto key = soleKeyDown(rest, now);
  if (!key || area.isEmpty()) return;
  auto keyboard =
      std::find_if(keyboards_.begin(), keyboards_.end(), [&](const Keyboard& kept) { return kept.rest == rest; });
  if (keyboard == keyboards_.end()) {
    if (keyboards_.size() == kKeyboards) {
      bytes_ -= bytesOf(keyboards_.back());
      keyboards_.pop_back();
    }
    keyboard = keyboards_.insert(keyboards_.begin(), Keyboard{rest, {}});
  } else if (keyboard != keyboards_.begin()) {
    std::rotate(keyboards_.begin(), keyboard, keyboard + 1);
    keyboard = keyboards_.begin();
  }
  QImage pixels = painted.copy(area.boundingRect());
  const auto had = keyboard->keys.find(*key);
  // Bytes the new copy will free, so a key kept again is not counted twice: with 90 held, 20
  // replaced and 40 new, the total to test is 110.
  const qsizetype replaced = had == keyboard->keys.end() ? 0 : had->second.kept.pixels.sizeInBytes();
  if (bytes_ - replaced + pixels.sizeInBytes() > budget && keyboards_.size() > 1) {
    bytes_ -= bytesOf(keyboards_.back());
    keyboards_.pop_back();
  }
  if (bytes_ - replaced + pixels.sizeInBytes() > budget) return;
  bytes_ += pixels.sizeInBytes() - replaced;
  keyboards_.front().keys.insert_or_assign(*key, Entry{now.caps[*key], now.popups, {area, std::move(pixels)}});
}

void KeyDownPictures::clear() {
  keyboards_.clear();
  bytes_ = 0;
}

}  // namespace fumblo
