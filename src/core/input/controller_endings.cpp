// The word-ending check: a consonant typed where ㅇ belonged before "요"
// (해료 for 해요) is repaired while typing and taken back when rejected.
#include "input/keyboard_view_controller.h"
#include "input/word_ending.h"

namespace fumblo {

// Runs after the new vowel is in tokens_ and before typeLetter() calls applyTokens(). For ㅎㅐㄹㅛ, e
// is ㄹ and the prefix ㅎㅐ; a fix swaps token 2 in place, so the token count stays the same.
void KeyboardViewController::endCheck() {
  const size_t b = tokens_.size();
  if (b < 3 || tokens_[b - 1] != "ㅛ") return;
  const std::string e = tokens_[b - 2];
  if (!hangul::isConsonant(e) || e == "ㅇ") return;
  const hangul::Tokens prefix(tokens_.begin(), tokens_.end() - 2);
  const auto p = ending::prevSyllable(prefix);
  if (!p || !ending::endPrev().count(*p)) return;
  const std::string key = learner_.wordKey("W:" + hangul::assemble(prefix) + e);
  const BoolMap endNo = learner_.endNo();
  if (const auto rejected = endNo.find(key); rejected != endNo.end() && rejected->second) return;
  // Consonants outside endBase() need two hand corrections counted by retypeLearn(), and a key
  // next to ㅇ.
  if (!ending::endBase().count(e)) {
    const IntMap endConf = learner_.endConf();
    const auto seen = endConf.find(e + ">ㅇ");
    const bool confirmed = seen != endConf.end() && seen->second >= 2;
    if (!confirmed || !adjacent(e, "ㅇ")) return;
  }
  const int idx = static_cast<int>(b - 2);
  tokens_[b - 2] = "ㅇ";
  // lastAuto_ serves an immediate backspace and is cleared by the next letter; endWatch_ lasts
  // until the word ends.
  lastAuto_ = EndingFix{idx, e, key};
  endWatch_ = EndingFix{idx, e, key};
  ++stats_.endingRepairs;
  countFix(false);
}

void KeyboardViewController::takeBackEndingFix() {
  // lastAuto_ must be set, as backspace() checks. The copy is needed because it is reset below.
  const EndingFix fix = *lastAuto_;
  tokens_[static_cast<size_t>(fix.idx)] = fix.orig;
  endWatch_.reset();
  lastAuto_.reset();
  rejectEndingFix(fix);
  applyTokens();
}

void KeyboardViewController::endWordCheck() {
  if (!endWatch_) return;
  const EndingFix fix = *endWatch_;
  endWatch_.reset();
  const size_t i = static_cast<size_t>(fix.idx);
  // With nothing typed after the ending, the fix stands.
  if (i + 2 >= tokens_.size() || tokens_[i] != "ㅇ") return;
  const hangul::Tokens rest(tokens_.begin() + static_cast<long>(i) + 2, tokens_.end());
  if (!ending::particles().count(hangul::assemble(rest))) return;
  tokens_[i] = fix.orig;
  applyTokens();
  rejectEndingFix(fix);
}

void KeyboardViewController::rejectEndingFix(const EndingFix& fix) {
  BoolMap endNo = learner_.endNo();
  // endCheck() looks this key up, so the same word is not changed again.
  endNo[fix.key] = true;
  learner_.store().set(Learner::kEndNoKey, endNo);
  ++stats_.endingTakeBacks;
  takeBackFix(false);
}

}  // namespace fumblo
