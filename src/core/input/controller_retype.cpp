// Retype learning: a deleted tap replaced by a neighbouring key teaches the
// keyboard where the user's thumb really lands.
#include <cmath>

#include "input/keyboard_view_controller.h"
#include "input/word_ending.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

constexpr size_t kHistoryLimit = 80;
constexpr size_t kDelBufLimit = 12;
// The window runs from the latest deletion, as only moveToDelBuf sets delT_; retyped keys don't
// extend it.
constexpr double kRetypeWindow = 10;
// Measured in key sizes: on an even grid a side neighbour is 1 away and a diagonal one about 1.41,
// while a key two columns off is 2 away and too far.
constexpr double kNeighbourDistance = 1.7;
constexpr double kCorrectionRate = 0.12;

bool isEnglishLetter(const std::string& id) { return keyid::en2ko().count(id) > 0; }

}  // namespace

// A private field keeps no taps and teaches nothing.

void KeyboardViewController::pushHistory(TapEntry meta) {
  if (privateField_) return;
  history_.push_back(std::move(meta));
  while (history_.size() > kHistoryLimit) history_.pop_front();
}

// A tap counts as right once another key follows it undeleted. The ok flag keeps it from being
// learned and counted twice; a nullopt entry, left by typeChar, has no position to learn from.
void KeyboardViewController::confirmPrev() {
  if (privateField_ || history_.empty() || !history_.back() || history_.back()->ok) return;
  TapMeta& entry = *history_.back();
  learnAt(entry.id, entry.fx, entry.fy, Learner::kConfirmRate);
  entry.ok = true;
  LearnData& data = learner_.data;
  if (isEnglishLetter(entry.id)) {
    data.tapsEn = addCount(data.tapsEn.value_or(0), 1);
    learner_.bumpDay(2, 1);
  } else {
    data.taps = addCount(data.taps, 1);
    learner_.bumpDay(0, 1);
  }
}

// Pushing at the front keeps the buffer in typing order: deleting B and then A gives [A, B], so
// retyping is compared from index 0. Deletions beyond the history add nullopt, which holds a place
// but teaches nothing.
void KeyboardViewController::moveToDelBuf(int n) {
  if (privateField_) return;
  if (reIdx_ > 0) {  // a new deletion after a started retype starts afresh
    delBuf_.clear();
    reIdx_ = 0;
  }
  for (int i = 0; i < std::max(n, 1); ++i) {
    if (history_.empty()) {
      delBuf_.push_front(std::nullopt);
    } else {
      delBuf_.push_front(std::move(history_.back()));
      history_.pop_back();
    }
  }
  while (delBuf_.size() > kDelBufLimit) delBuf_.pop_back();
  delT_ = services_.queue.now();
}

void KeyboardViewController::clearRetype() {
  history_.clear();
  delBuf_.clear();
  reIdx_ = 0;
}

void KeyboardViewController::retypeLearn(const std::string& key) {
  if (privateField_ || delBuf_.empty()) return;
  if (reIdx_ >= delBuf_.size() || services_.queue.now() - delT_ >= kRetypeWindow) {
    delBuf_.clear();
    reIdx_ = 0;
    return;
  }
  // A copy, so the entry stays usable whatever happens to the buffer.
  const TapEntry d = delBuf_[reIdx_];
  if (d && !d->raw.empty() && d->raw != d->id && key == d->raw) {
    takeBackFix(isEnglishLetter(d->id));  // the picker's choice was wrong
  }
  if (d && d->id != key && adjacent(d->id, key)) {
    LearnData& data = learner_.data;
    const auto prev = ending::prevSyllable(tokens_);
    // This runs before typeLetter adds the key, so tokens_ still ends where the deleted letter
    // stood. The ending case leaves the touch offsets alone.
    if (key == "ㅇ" && prev && ending::endPrev().count(*prev)) {
      // The user fixed an ending by hand: evidence for the ending check.
      IntMap endConf = learner_.endConf();
      endConf[d->id + ">ㅇ"] = addCount(endConf[d->id + ">ㅇ"], 1);
      learner_.store().set(Learner::kEndConfKey, endConf);
      BoolMap endNo = learner_.endNo();
      if (endNo.erase(learner_.wordKey("W:" + hangul::assemble(tokens_) + d->id))) {
        learner_.store().set(Learner::kEndNoKey, endNo);
      }
      data.learned = addCount(data.learned, 1);
    } else {
      // The position is that of the deleted tap, not the new one: it shows where the finger lands
      // when this key is meant.
      learnAt(key, d->fx, d->fy, kCorrectionRate);
      data.conf[d->id + ">" + key] = addCount(data.conf[d->id + ">" + key], 1);
      data.learned = addCount(data.learned, 1);
      const Key* a = letterKey(d->id);
      const Key* b = letterKey(key);
      if (a && b && a->row == b->row) {
        data.dirH = addCount(data.dirH, 1);
      } else {
        data.dirV = addCount(data.dirV, 1);
      }
    }
  }
  // The index moves on even when nothing was learned, to stay in step with the retyped text.
  reIdx_ += 1;
  if (reIdx_ >= delBuf_.size()) {
    delBuf_.clear();
    reIdx_ = 0;
  }
}

const Key* KeyboardViewController::letterKey(const std::string& id) const {
  for (const Key& key : kv_.keys()) {
    if (key.id == id && key.isLetter) return &key;
  }
  return nullptr;
}

// Turns the tap's share of the view into an offset from the key's centre in key sizes: with a view
// 400 wide, fx 0.5, a centre at 190 and a key 40 wide, (200 - 190) / 40 = 0.25. English letters
// are learned under their mapped Korean key. A letter not on the current page teaches nothing.
void KeyboardViewController::learnAt(const std::string& key, double fx, double fy, double rate) {
  const Key* found = letterKey(key);
  if (!found || found->frame.isEmpty()) return;
  const Size view = kv_.size();
  const auto english = keyid::en2ko().find(key);
  const std::string learnerKey = english == keyid::en2ko().end() ? key : english->second;
  const Rect& f = found->frame;
  learner_.learn(learnerKey, (view.width * fx - f.midX()) / f.width, (view.height * fy - f.midY()) / f.height, rate);
}

bool KeyboardViewController::adjacent(const std::string& a, const std::string& b) const {
  const Key* ka = letterKey(a);
  const Key* kb = letterKey(b);
  if (!ka || !kb || ka->frame.isEmpty()) return false;
  const Rect& fa = ka->frame;
  const Rect& fb = kb->frame;
  // The scale is the first key's size. A key is at distance 0 from itself, so the caller rules out
  // equal ids first.
  return std::hypot((fa.midX() - fb.midX()) / fa.width, (fa.midY() - fb.midY()) / fa.height) < kNeighbourDistance;
}

}  // namespace fumblo
