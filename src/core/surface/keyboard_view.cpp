/*
 * Holds the keyboard's state and derives from it what is drawn. rebuild() turns the page's rows
 * into keys_ and caps_, two parallel arrays in which one index means the same key. refreshLabels()
 * then fills in the caps from the shift, page and theme state, and layoutSubviews() gives the keys
 * their frames. Setters that alter only the look skip the rebuild, and capLookAt() combines cap,
 * theme, appearance and size when asked.
 */
#include "surface/keyboard_view.h"

#include <algorithm>
#include <cctype>

#include "hangul/hangul.h"
#include "surface/emoji_catalogue.h"
#include "surface/key_ids.h"

namespace fumblo {

using keyid::FunctionKey;

KeyboardView::KeyboardView(MainQueue& queue, Feedback& feedback, const Resources& resources, const ThemeStore& store)
    : queue_(queue),
      feedback_(feedback),
      resources_(resources),
      store_(store),
      menu_(store, resources),
      toast_(queue, resources) {
  // The callback captures this, so the view must stay at one address while the toast can call it.
  toast_.onChange = [this](const Rect& area) { changedIn(area); };
  rebuild();
}

void KeyboardView::setShift(bool on) {
  if (shift_ == on) return;
  shift_ = on;
  refreshLabels();
}

void KeyboardView::setCapsLock(bool on) {
  if (capsLock_ == on) return;
  capsLock_ = on;
  refreshLabels();
}

// Stores the number without touching keys_ or caps_. The clamp matters because refreshLabels()
// reads the sheet with at(), which throws past the end.
void KeyboardView::setEmojiSheet(size_t sheet) { emojiSheet_ = std::min(sheet, EmojiCatalogue::sheets().size() - 1); }

void KeyboardView::setDigitHold(bool on) {
  if (digitHold_ == on) return;
  digitHold_ = on;
  refreshLabels();
}

void KeyboardView::setAppearance(Appearance appearance) {
  // Caps hold no resolved colours, since capLookAt() passes the appearance on, so no relabelling
  // is needed.
  appearance_ = appearance;
  changed();
}

void KeyboardView::rebuild() {
  specRows_ = rows();
  keys_.clear();
  caps_.clear();
  for (size_t r = 0; r < specRows_.size(); ++r) {
    for (const Spec& spec : specRows_[r]) {
      // Kept in the Key, so later passes need not parse the id again.
      const auto function = keyid::functionKeyOf(spec.id);
      KeyCap cap;
      // A starting value: refreshLabels() overrides it for shift and the emoji tabs, while pops
      // keeps what is computed from it here.
      cap.isSpecial = keyid::isIn(keyid::specials(), function);
      cap.pops = !cap.isSpecial && !keyid::isIn(keyid::noPopup(), function);
      cap.isAccent = function == FunctionKey::returnKey && theme_.accent.has_value();
      caps_.push_back(cap);
      keys_.push_back(Key{spec.id, isLetterKey(spec.id, page_), static_cast<int>(r), Rect{}, function});
    }
  }
  // Indexes taken before a rebuild may now point at other keys; the count changes with each one.
  ++layoutGeneration_;
  refreshLabels();
  // New keys start with an empty frame, so the layout has to run again even when the size is
  // unchanged.
  layoutSubviews(size_);
}

void KeyboardView::applyTheme(const KBTheme& theme) {
  theme_ = theme;
  // A theme does not change which keys exist, so keys and frames stay and just the accent flag and
  // the faces are renewed.
  for (size_t i = 0; i < keys_.size(); ++i) {
    caps_[i].isAccent = keys_[i].function == FunctionKey::returnKey && theme_.accent.has_value();
  }
  refreshLabels();
}

std::optional<std::string> KeyboardView::backgroundPicture() const {
  if (theme_.bgImage && resources_.hasPicture(*theme_.bgImage)) return theme_.bgImage;
  return std::nullopt;
}

std::string KeyboardView::label(const std::string& id) const { return label(id, keyid::functionKeyOf(id)); }

std::string KeyboardView::label(const std::string& id, std::optional<FunctionKey> function) const {
  if (function) return functionLabel(*function, id);
  if (page_ == Page::english) {
    // Shift and caps lock have the same effect on English letters, while the Hangul branch below
    // looks at shift alone.
    if (!shift_ && !capsLock_) return id;
    std::string upper = id;
    // The cast to unsigned char is required, as toupper is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  }
  if (shift_) {
    if (const auto it = hangul::shiftMap().find(id); it != hangul::shiftMap().end()) return it->second;
  }
  return id;
}

std::string KeyboardView::functionLabel(FunctionKey function, const std::string& id) const {
  switch (function) {
    case FunctionKey::shift:
      return capsLock_ ? "⇪" : "⇧";
    case FunctionKey::lang:
      if (page_ == Page::hangul) return "A";
      if (page_ == Page::english) return "한";
      // Off the letter pages the key offers the language that letterPage_ is not.
      return letterPage_ == Page::english ? "한" : "A";
    case FunctionKey::back:
      return "⌫";
    case FunctionKey::space:
      return "";
    case FunctionKey::returnKey:
      return "⏎";
    case FunctionKey::globe:
      return "🌐";
    case FunctionKey::mode:
      if (isLetterPage(page_)) return "123";
      // Names the letter page to go back to.
      return letterPage_ == Page::english ? "ABC" : "가";
    case FunctionKey::sym:
      return page_ == Page::symbol ? "123" : "#+=";
    case FunctionKey::emoji:
      return "😊";
    case FunctionKey::emojiPrev:
      return "◀";
    case FunctionKey::emojiNext:
      return "▶";
    case FunctionKey::emojiTab: {
      // An id gets FunctionKey::emojiTab only when emojiTabGroup() found a number, so there is a
      // value to read. A group past the end gives an empty label.
      const size_t group = *keyid::emojiTabGroup(id);
      const auto& groups = EmojiCatalogue::groups();
      return group < groups.size() && !groups[group].emoji.empty() ? groups[group].emoji.front() : "";
    }
    case FunctionKey::langHold:
      break;  // a gesture, never a key on a page: its id is its label
  }
  return id;
}

void KeyboardView::refreshLabels() {
  // Caps are reused between calls, so each optional part is reset before it is set; otherwise an
  // old theme's picture or a digit hint would linger.
  for (size_t i = 0; i < keys_.size(); ++i) {
    const std::string& id = keys_[i].id;
    const auto function = keys_[i].function;
    KeyCap& cap = caps_[i];
    // Comes first because the language hint below reads the label and the return icon clears it.
    cap.label = label(id, function);
    // Ids of one character get the large size. Function ids are longer words, so those with a
    // single large sign are named here.
    const bool bigLabel = graphemes_.count(id) == 1 || function == FunctionKey::shift ||
                          function == FunctionKey::back || function == FunctionKey::returnKey;
    cap.labelFontSize = bigLabel ? 22 : 16;
    cap.icon.reset();
    cap.iconScale = 0.72;
    cap.iconRight = false;
    cap.hint.clear();
    cap.hintVisible = false;
    // While shift or caps lock is on, the key switches to the letter-key colours to show it.
    if (function == FunctionKey::shift) cap.isSpecial = !(shift_ || capsLock_);
    if (function == FunctionKey::lang) {
      // The hint is the language the label does not show.
      cap.hint = cap.label == "A" ? "한" : "A";
      cap.hintVisible = true;
      cap.labelFontSize = 20;
    }
    // Emoji keys, the group tabs and the key to the emoji page show emoji.
    cap.emoji = (page_ == Page::emoji && !cap.isSpecial) || function == FunctionKey::emoji;
    if (function == FunctionKey::emoji) cap.labelFontSize = 20;
    if (function == FunctionKey::emojiTab) {
      const size_t group = *keyid::emojiTabGroup(id);
      // The tab of the group shown takes the letter-key colours.
      cap.labelFontSize = 16;
      cap.isSpecial = group != EmojiCatalogue::sheets().at(emojiSheet_).group;
      cap.emoji = true;
    }
    if (digitHold_ && isLetterPage(page_) && keys_[i].row == 0) {
      if (const auto digit = heldDigit(id)) {
        cap.hint = *digit;
        cap.hintVisible = true;
      }
    }
    if (function == FunctionKey::returnKey && theme_.enterIcon && resources_.hasPicture(*theme_.enterIcon)) {
      // Cleared so that the sign is not drawn together with the picture.
      cap.label.clear();
      cap.icon = theme_.enterIcon;
    }
    cap.sticker.reset();
    cap.stickerPos.reset();
    if (const auto spot = stickerSpots().find(id);
        theme_.sticker && spot != stickerSpots().end() && resources_.hasPicture(*theme_.sticker)) {
      cap.sticker = theme_.sticker;
      cap.stickerPos = spot->second;
    }
    if (function == FunctionKey::space) {
      // The mascot at the right end of the space bar; the menu hold is measured from it.
      const std::string mascot = "mong_" + theme_.id;
      if (resources_.hasPicture(mascot)) {
        cap.icon = mascot;
        cap.iconScale = 0.84;
      } else {
        // If neither picture exists the icon stays empty from the reset above.
        if (resources_.hasPicture("space_logo")) cap.icon = "space_logo";
        cap.iconScale = 0.72;
      }
      cap.iconRight = true;
    }
    cap.sprinkle.reset();
    cap.sprinklePos.reset();
    if (const auto spot = sprinkleSpots().find(id); theme_.sprinkle && spot != sprinkleSpots().end()) {
      // The theme's prefix plus the spot's number: ㄱ has n = 1, so its picture name ends in 1.
      const std::string picture = *theme_.sprinkle + std::to_string(spot->second.n);
      if (resources_.hasPicture(picture)) {
        cap.sprinkle = picture;
        cap.sprinklePos = spot->second.at;
      }
    }
  }
  changed();
}

void KeyboardView::layoutSubviews(Size size) {
  size_ = size;
  const auto frames = layoutFrames(specRows_, size_);
  // layoutFrames() walks specRows_ in the order rebuild() filled keys_, so equal indexes belong
  // together.
  for (size_t i = 0; i < keys_.size() && i < frames.size(); ++i) keys_[i].frame = frames[i];
  changed();
}

std::optional<size_t> KeyboardView::indexOf(const std::string& id) const {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].id == id) return i;
  }
  return std::nullopt;
}

CapLook KeyboardView::capLookAt(size_t index) const {
  const Rect& f = keys_.at(index).frame;
  // Passes the size without the position, so the look does not depend on where the key sits. An
  // index past the end throws.
  return capLook(caps_.at(index), theme_, appearance_, {f.width, f.height});
}

}  // namespace fumblo
