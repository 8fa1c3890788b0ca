/*
 * Keeps the word tables of the ending check as sets that are built on first use, and cuts the last
 * syllable out of a word's tokens.
 */
#include "input/word_ending.h"

#include "platform/graphemes.h"

namespace fumblo::ending {

const std::unordered_set<std::string>& endPrev() {
  static const std::unordered_set<std::string> set = [] {
    std::unordered_set<std::string> out;
    // A Hangul syllable takes several bytes in UTF-8, so the string is split by grapheme, never by
    // char.
    for (const auto ch : Graphemes().split("어아에세네해여워와예래게데줘봐돼써가거서져려대케레셔쳐펴혀까떠냐니지시")) {
      out.emplace(ch);
    }
    return out;
  }();
  return set;
}

const std::unordered_set<std::string>& endBase() {
  static const std::unordered_set<std::string> set{"ㄹ", "ㅌ", "ㄷ", "ㅊ"};
  return set;
}

const std::unordered_set<std::string>& particles() {
  static const std::unordered_set<std::string> set{"를", "는",   "가",   "야",   "랑",   "도",   "한테", "한테서",
                                                   "님", "씨",   "의",   "에",   "에게", "에서", "와",   "만",
                                                   "께", "까지", "부터", "처럼", "보다", "하고", "라도"};
  return set;
}

std::optional<std::string> prevSyllable(const hangul::Tokens& tokens) {
  // The empty test must come first, since back() needs at least one token. A word ending in a
  // consonant gives nothing.
  if (tokens.empty() || !hangul::isSimpleVowel(tokens.back())) return std::nullopt;
  const std::string text = hangul::assemble(tokens);
  return std::string(Graphemes().last(text));
}

}  // namespace fumblo::ending
