#include "picking/smart_picker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "learn/learner.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

// Typical scatter of a thumb's touches, in key widths and heights, until
// the learner has measured this thumb's over as many touches as its scatter
// ratio needs; a measured scatter stays within what thumbs do.
constexpr double kSigmaX = 0.22, kSigmaY = 0.2;
constexpr int64_t kMeasuredScatterTouches = 30;
constexpr double kLeastSigma = 0.12, kMostSigma = 0.35;
// Weight of the prior against the touch, and after a run of taps that made
// no syllable. The model's trust needs no weight of its own: it mixes the
// model with an even guess, so a distrusted model moves no touch.
constexpr double kPriorWeight = 0.6, kWeakPriorWeight = 0.1;
constexpr int kRunWithoutSyllable = 4;
// No key is ever less likely than this to the prior: however rare its key
// in Korean, a touch well inside a key keeps it.
constexpr double kPriorFloor = 1e-4;
// Function keys the language says nothing about. BACK is the least likely:
// a letter taken for it deletes text.
constexpr double kBackPrior = 0.005, kFunctionPrior = 0.01, kReturnShare = 0.1;

struct Offset {
  double dx = 0, dy = 0;
};

struct Scatter {
  double x = kSigmaX, y = kSigmaY;
};

// How far this thumb's touches fall from where its keys are learned to be
// hit: what the learner measured (the miss of every touch against the
// offset learned before it, so it holds what the offsets do not know yet),
// else the typical scatter shaped by the thumb's ratio.
Scatter scatterOf(const Learner& learner) {
  const Spread& spread = learner.data.spread;
  if (spread.n >= kMeasuredScatterTouches) {
    return {std::clamp(std::sqrt(spread.vx), kLeastSigma, kMostSigma),
            std::clamp(std::sqrt(spread.vy), kLeastSigma, kMostSigma)};
  }
  const double c = std::sqrt(learner.thumb().k);
  return {kSigmaX / c, kSigmaY * c};
}

// A learned offset starts at the key's centre and moves a share of the way
// toward every touch, so after n touches (1 - rate)^n of it is still that
// start: a key touched a few times looks hit dead centre however far the
// thumb lands. Every touch is counted as a confirming one; corrections
// teach faster, so this may make a little too much of the start.
double startLeft(int64_t touches) {
  // Looked up: it is asked for every key on every touch. Past the table
  // less than a billionth of the start is left.
  static const auto kLeft = [] {
    std::array<double, 512> left{};
    for (size_t n = 0; n < left.size(); ++n) left[n] = std::pow(1 - Learner::kConfirmRate, static_cast<double>(n));
    return left;
  }();
  if (touches >= static_cast<int64_t>(kLeft.size())) return 0;
  return kLeft[static_cast<size_t>(std::max<int64_t>(touches, 0))];
}

Offset clamped(Offset o) {
  return {std::clamp(o.dx, -Learner::kOffsetClamp, Learner::kOffsetClamp),
          std::clamp(o.dy, -Learner::kOffsetClamp, Learner::kOffsetClamp)};
}

// A key is taken to have started where the thumb lands on the others: what
// is left of its start goes to the typical offset, and a key not learned
// at all is touched as the learned ones are.
Offset learnedOffset(const LearnData& data, const std::string& id, Offset typical) {
  const auto english = keyid::en2ko().find(id);
  const auto it = data.off.find(english == keyid::en2ko().end() ? id : english->second);
  if (it == data.off.end()) return typical;
  const double left = startLeft(it->second.n);
  return clamped({it->second.dx + left * typical.dx, it->second.dy + left * typical.dy});
}

// Where the thumb lands on average: every learned offset holds the part of
// the way it has come (1 - what is left of its start), so their sum over
// the parts' sum.
Offset meanOffset(const LearnData& data) {
  Offset sum;
  double come = 0;
  for (const auto& [id, off] : data.off) {
    sum.dx += off.dx;
    sum.dy += off.dy;
    come += 1 - startLeft(off.n);
  }
  if (come <= 0) return {};
  return clamped({sum.dx / come, sum.dy / come});
}

// Distance from v to the interval [lo, hi], or to its middle when empty.
double outside(double v, double lo, double hi) {
  if (lo > hi) return v - (lo + hi) / 2;
  return v < lo ? v - lo : v > hi ? v - hi : 0;
}

double priorOf(const Key& key, const KeyPrior& prior, const KeyHistory& history) {
  if (key.function == keyid::FunctionKey::space) return history.foreseen(prior, KeyPrior::kBoundary);
  if (key.function == keyid::FunctionKey::returnKey) return kReturnShare * history.foreseen(prior, KeyPrior::kBoundary);
  if (key.function == keyid::FunctionKey::back) return kBackPrior;
  if (const auto symbol = KeyPrior::symbolOf(key.id)) return history.foreseen(prior, *symbol);
  return kFunctionPrior;
}

}  // namespace

double priorWeight(Page page, const KeyHistory& history) {
  const bool runWithoutSyllable = page == Page::hangul && history.tapsWithoutSyllable() >= kRunWithoutSyllable;
  return runWithoutSyllable ? kWeakPriorWeight : kPriorWeight;
}

std::optional<Pick> pickKeySmart(const std::vector<Key>& keys, Page page, Point p, const Learner* learner,
                                 const KeyPrior* prior, const KeyHistory& history) {
  const auto plain = pickKey(keys, page, p, nullptr);
  const auto firstLetter =
      std::find_if(keys.begin(), keys.end(), [](const Key& k) { return k.isLetter && !k.frame.isEmpty(); });
  if (!plain || !isLetterPage(page) || firstLetter == keys.end()) return pickKey(keys, page, p, learner);

  const LearnData* data = learner && learner->data.fixOn ? &learner->data : nullptr;
  const Scatter scatter = data ? scatterOf(*learner) : Scatter{};
  const Offset typicalOffset = data ? meanOffset(*data) : Offset{};
  const double letterWidth = firstLetter->frame.width, letterHeight = firstLetter->frame.height;
  const auto alphabet = page == Page::english ? KeyPrior::Alphabet::english : KeyPrior::Alphabet::korean;
  const bool usePrior = prior && prior->alphabet() == alphabet;
  const double weight = priorWeight(page, history);

  size_t best = plain->index;
  double bestScore = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& key = keys[i];
    const Rect& f = key.frame;
    if (f.isEmpty()) continue;
    double ex = 0, ey = 0;  // miss, in letter-key widths and heights
    if (key.isLetter) {
      const Offset o = data ? learnedOffset(*data, key.id, typicalOffset) : Offset{};
      ex = (p.x - (f.midX() + f.width * o.dx)) / f.width;
      ey = (p.y - (f.midY() + f.height * o.dy)) / f.height;
    } else {
      // Aimed anywhere half a letter inside its frame.
      const double x = p.x - typicalOffset.dx * letterWidth, y = p.y - typicalOffset.dy * letterHeight;
      ex = outside(x, f.minX() + letterWidth / 2, f.maxX() - letterWidth / 2) / letterWidth;
      ey = outside(y, f.minY() + letterHeight / 2, f.maxY() - letterHeight / 2) / letterHeight;
    }
    const double zx = ex / scatter.x, zy = ey / scatter.y;
    double score = -(zx * zx + zy * zy) / 2;
    if (usePrior) score += weight * std::log(std::max(priorOf(key, *prior, history), kPriorFloor));
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return Pick{best, plain->raw};
}

}  // namespace fumblo
