/*
 * Translates between key id strings and FunctionKey values, and holds the sets that sort function
 * keys by how they look and report. functionKeyOf tries the fixed names first and falls back on
 * emojiTabGroup, which parses what emojiTab writes. The tables are function-local statics, built
 * on the first call and only read afterwards.
 */
#include "surface/key_ids.h"

#include <array>
#include <string_view>

namespace fumblo::keyid {

const std::unordered_map<std::string, std::string>& en2ko() {
  static const auto table = [] {
    constexpr std::array<std::string_view, 3> latin{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Must match the Latin rows above in length and order, since one index picks from both.
    constexpr std::array<std::string_view, 3> jamo{"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ", "ㅁㄴㅇㄹㅎㅗㅓㅏㅣ", "ㅋㅌㅊㅍㅠㅜㅡ"};
    std::unordered_map<std::string, std::string> out;
    for (size_t row = 0; row < latin.size(); ++row) {
      // For w, i is 1, so bytes 3 to 5 of the jamo row give ㅈ.
      for (size_t i = 0; i < latin[row].size(); ++i) {
        // Every compatibility jamo is three bytes of UTF-8.
        out.emplace(std::string(1, latin[row][i]), std::string(jamo[row].substr(i * 3, 3)));
      }
    }
    return out;
  }();
  return table;
}

std::string emojiTab(size_t group) { return kEmojiTab + std::to_string(group); }

std::optional<size_t> emojiTabGroup(const std::string& id) {
  // The bare prefix without a number is refused here, so the loop below has at least one character
  // to read.
  if (id.size() <= kEmojiTab.size() || id.compare(0, kEmojiTab.size(), kEmojiTab) != 0) return std::nullopt;
  size_t group = 0;
  for (size_t i = kEmojiTab.size(); i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return std::nullopt;
    group = group * 10 + static_cast<size_t>(id[i] - '0');
  }
  return group;
}

std::optional<FunctionKey> functionKeyOf(const std::string& id) {
  static const std::unordered_map<std::string, FunctionKey> named{
      {kShift, FunctionKey::shift},      {kBack, FunctionKey::back},           {kSpace, FunctionKey::space},
      {kReturn, FunctionKey::returnKey}, {kLang, FunctionKey::lang},           {kLangHold, FunctionKey::langHold},
      {kGlobe, FunctionKey::globe},      {kMode, FunctionKey::mode},           {kSym, FunctionKey::sym},
      {kEmoji, FunctionKey::emoji},      {kEmojiPrev, FunctionKey::emojiPrev}, {kEmojiNext, FunctionKey::emojiNext},
  };
  if (const auto found = named.find(id); found != named.end()) return found->second;
  if (emojiTabGroup(id)) return FunctionKey::emojiTab;
  return std::nullopt;
}

const std::set<FunctionKey>& specials() {
  // Space and langHold are left out, so the space bar keeps the letter-key colours.
  static const std::set<FunctionKey> set{FunctionKey::shift,     FunctionKey::back,      FunctionKey::mode,
                                         FunctionKey::globe,     FunctionKey::returnKey, FunctionKey::sym,
                                         FunctionKey::lang,      FunctionKey::emoji,     FunctionKey::emojiPrev,
                                         FunctionKey::emojiNext, FunctionKey::emojiTab};
  return set;
}

const std::set<FunctionKey>& noPopup() {
  // Lists every FunctionKey value; a new one missing here and from specials() would pop a bubble.
  static const std::set<FunctionKey> set{
      FunctionKey::space,     FunctionKey::returnKey, FunctionKey::back,    FunctionKey::shift,    FunctionKey::mode,
      FunctionKey::lang,      FunctionKey::globe,     FunctionKey::sym,     FunctionKey::langHold, FunctionKey::emoji,
      FunctionKey::emojiPrev, FunctionKey::emojiNext, FunctionKey::emojiTab};
  return set;
}

const std::set<FunctionKey>& immediateKeys() {
  static const std::set<FunctionKey> set{FunctionKey::back, FunctionKey::shift, FunctionKey::mode, FunctionKey::globe,
                                         FunctionKey::sym};
  return set;
}

}  // namespace fumblo::keyid
