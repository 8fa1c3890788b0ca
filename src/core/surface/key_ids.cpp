/*
 * Holds the lookup tables behind the key ids. One maps Latin letters to jamo, and three sets sort
 * the function keys by colour, preview bubble and moment of reporting. Each table is built on
 * first use and then handed out by reference, so callers share one constant copy.
 */
#include "surface/key_ids.h"

#include <array>
#include <string_view>

namespace fumblo::keyid {

const std::unordered_map<std::string, std::string>& en2ko() {
  static const auto table = [] {
    constexpr std::array<std::string_view, 3> latin{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr std::array<std::string_view, 3> jamo{"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ", "ㅁㄴㅇㄹㅎㅗㅓㅏㅣ",
                                                   "ㅋㅌㅊㅍㅠㅜㅡ"};
    std::unordered_map<std::string, std::string> out;
    for (size_t row = 0; row < latin.size(); ++row) {
      // The index counts keys, not bytes: for "e" i is 2, so the jamo starts at byte 6 and is "ㄷ".
      for (size_t i = 0; i < latin[row].size(); ++i) {
        // Every compatibility jamo is three bytes of UTF-8.
        out.emplace(std::string(1, latin[row][i]), std::string(jamo[row].substr(i * 3, 3)));
      }
    }
    return out;
  }();
  return table;
}

const std::unordered_set<std::string>& specials() {
  static const std::unordered_set<std::string> set{kShift, kBack, kMode, kGlobe,
                                                   kReturn, kSym, kLang};
  return set;
}

const std::unordered_set<std::string>& noPopup() {
  static const std::unordered_set<std::string> set{kSpace, kReturn, kBack, kShift, kMode,
                                                   kLang, kGlobe, kSym, kLangHold};
  return set;
}

const std::unordered_set<std::string>& immediateKeys() {
  static const std::unordered_set<std::string> set{kBack, kShift, kMode, kGlobe, kSym};
  return set;
}

}  // namespace fumblo::keyid
