#include "surface/key_ids.h"

#include <array>
#include <string_view>

#include "surface/emoji_catalogue.h"

namespace fumblo::keyid {

const std::unordered_map<std::string, std::string>& en2ko() {
  static const auto table = [] {
    constexpr std::array<std::string_view, 3> latin{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr std::array<std::string_view, 3> jamo{"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ", "ㅁㄴㅇㄹㅎㅗㅓㅏㅣ",
                                                   "ㅋㅌㅊㅍㅠㅜㅡ"};
    std::unordered_map<std::string, std::string> out;
    for (size_t row = 0; row < latin.size(); ++row) {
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
  if (id.size() <= kEmojiTab.size() || id.compare(0, kEmojiTab.size(), kEmojiTab) != 0) return std::nullopt;
  size_t group = 0;
  for (size_t i = kEmojiTab.size(); i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return std::nullopt;
    group = group * 10 + static_cast<size_t>(id[i] - '0');
  }
  return group;
}

namespace {

std::unordered_set<std::string> withEmojiTabs(std::unordered_set<std::string> set) {
  for (size_t g = 0; g < EmojiCatalogue::groupCount(); ++g) set.insert(emojiTab(g));
  return set;
}

}  // namespace

const std::unordered_set<std::string>& specials() {
  static const std::unordered_set<std::string> set = withEmojiTabs(
      {kShift, kBack, kMode, kGlobe, kReturn, kSym, kLang, kEmoji, kEmojiPrev, kEmojiNext});
  return set;
}

const std::unordered_set<std::string>& noPopup() {
  static const std::unordered_set<std::string> set = withEmojiTabs(
      {kSpace, kReturn, kBack, kShift, kMode, kLang, kGlobe, kSym, kLangHold, kEmoji, kEmojiPrev, kEmojiNext});
  return set;
}

const std::unordered_set<std::string>& immediateKeys() {
  static const std::unordered_set<std::string> set{kBack, kShift, kMode, kGlobe, kSym};
  return set;
}

}  // namespace fumblo::keyid
