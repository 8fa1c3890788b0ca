#pragma once

#include <optional>
#include <set>
#include <string>
#include <unordered_map>

// The key id vocabulary shared by the view, the controller and the learner:
// a character key's id is its character; function keys have these names.
namespace fumblo::keyid {

inline const std::string kShift = "SHIFT";
inline const std::string kBack = "BACK";
inline const std::string kSpace = "SPACE";
inline const std::string kReturn = "RETURN";
inline const std::string kLang = "LANG";
inline const std::string kLangHold = "LANG_HOLD";
inline const std::string kGlobe = "GLOBE";
inline const std::string kMode = "MODE";
inline const std::string kSym = "SYM";
// The emoji page: the key that opens it, its paging keys, and one tab per
// emoji group ("EMOJI_TAB" followed by the group's number).
inline const std::string kEmoji = "EMOJI";
inline const std::string kEmojiPrev = "EMOJI_PREV";
inline const std::string kEmojiNext = "EMOJI_NEXT";
inline const std::string kEmojiTab = "EMOJI_TAB";

std::string emojiTab(size_t group);
// The group of an emoji tab's id; none for any other id.
std::optional<size_t> emojiTabGroup(const std::string& id);

// The function keys, the ids above as the surface and the controller tell
// them apart: an id is read once where it enters (from the page's key table,
// or a key reported to the controller) and written back only where it is
// stored or shown.
enum class FunctionKey {
  shift,
  back,
  space,
  returnKey,
  lang,
  langHold,
  globe,
  mode,
  sym,
  emoji,
  emojiPrev,
  emojiNext,
  emojiTab,  // any group's tab: emojiTabGroup tells which
};

// The function key an id names; none for a character key's id.
std::optional<FunctionKey> functionKeyOf(const std::string& id);

// Each English letter mapped to the jamo on the same key position, so both
// letter pages share one learned offset per physical key.
const std::unordered_map<std::string, std::string>& en2ko();

// Function keys drawn with the function-key colours (and the emoji tabs).
const std::set<FunctionKey>& specials();
// Keys that never show the enlarged preview bubble.
const std::set<FunctionKey>& noPopup();
// Keys reported when the finger comes down rather than when it lifts.
const std::set<FunctionKey>& immediateKeys();
// Whether a key (none: a character key) is in one of these sets.
inline bool isIn(const std::set<FunctionKey>& keys, std::optional<FunctionKey> key) {
  return key && keys.count(*key) > 0;
}

}  // namespace fumblo::keyid
