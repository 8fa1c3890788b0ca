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
  if (entry == keyboard->keys.end() || entry->second.cap != now.caps[*key] || entry->second.popups != now.popups) {
    return nullptr;
  }
  return &entry->second.kept;
}

void KeyDownPictures::keep(const KeyboardPicture& rest, const KeyboardPicture& now, const QImage& painted,
                           const QRegion& area) {
  const auto key = soleKeyDown(rest, now);
  if (!key || area.isEmpty()) return;
  auto keyboard =
      std::find_if(keyboards_.begin(), keyboards_.end(), [&](const Keyboard& kept) { return kept.rest == rest; });
  if (keyboard == keyboards_.end()) {
    if (keyboards_.size() == kKeyboards) keyboards_.pop_back();
    keyboard = keyboards_.insert(keyboards_.begin(), Keyboard{rest, {}});
  } else if (keyboard != keyboards_.begin()) {
    std::rotate(keyboards_.begin(), keyboard, keyboard + 1);
    keyboard = keyboards_.begin();
  }
  keyboard->keys.insert_or_assign(*key, Entry{now.caps[*key], now.popups, {area, painted.copy(area.boundingRect())}});
}

void KeyDownPictures::clear() { keyboards_.clear(); }

}  // namespace fumblo
