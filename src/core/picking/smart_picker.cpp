#include "picking/smart_picker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "learn/learner.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

// Typical scatter of a thumb's touches, in key widths and heights.
constexpr double kSigmaX = 0.22, kSigmaY = 0.2;
// Weight of the prior against the touch, and after a run of taps that made
// no syllable.
constexpr double kPriorWeight = 0.5, kWeakPriorWeight = 0.1;
constexpr int kRunWithoutSyllable = 4;
// The model keeps its full weight while its trust is at least this (as it
// is over ordinary words), and less in proportion below it.
constexpr double kTrusted = 0.9;
// No key is ever less likely than this to the prior: however rare its key
// in Korean, a touch well inside a key keeps it.
constexpr double kPriorFloor = 1e-4;
// Function keys the language says nothing about. BACK is the least likely:
// a letter taken for it deletes text.
constexpr double kBackPrior = 0.005, kFunctionPrior = 0.01, kReturnShare = 0.1;

struct Offset {
  double dx = 0, dy = 0;
};

// A key not learned yet is touched as the learned ones are, on average.
Offset learnedOffset(const LearnData& data, const std::string& id, Offset unlearned) {
  const auto english = keyid::en2ko().find(id);
  const auto it = data.off.find(english == keyid::en2ko().end() ? id : english->second);
  return it == data.off.end() ? unlearned : Offset{it->second.dx, it->second.dy};
}

// Where the thumb lands on average, from the keys learned so far.
Offset meanOffset(const LearnData& data) {
  Offset sum;
  for (const auto& [id, off] : data.off) {
    sum.dx += off.dx;
    sum.dy += off.dy;
  }
  if (data.off.empty()) return {};
  const double n = static_cast<double>(data.off.size());
  return {sum.dx / n, sum.dy / n};
}

// Distance from v to the interval [lo, hi], or to its middle when empty.
double outside(double v, double lo, double hi) {
  if (lo > hi) return v - (lo + hi) / 2;
  return v < lo ? v - lo : v > hi ? v - hi : 0;
}

double priorOf(const Key& key, const KeyPrior& prior, const KeyHistory& history) {
  const auto& context = history.context();
  if (key.id == keyid::kSpace) return std::exp(prior.logProb(context, KeyPrior::kBoundary));
  if (key.id == keyid::kReturn) return kReturnShare * std::exp(prior.logProb(context, KeyPrior::kBoundary));
  if (key.id == keyid::kBack) return kBackPrior;
  if (const auto symbol = KeyPrior::symbolOf(key.id)) return std::exp(prior.logProb(context, *symbol));
  return kFunctionPrior;
}

}  // namespace

double priorWeight(Page page, const KeyHistory& history) {
  const auto alphabet = page == Page::english ? KeyPrior::Alphabet::english : KeyPrior::Alphabet::korean;
  double weight = kPriorWeight * std::min(1.0, history.modelTrust(alphabet) / kTrusted);
  if (page == Page::hangul && history.tapsWithoutSyllable() >= kRunWithoutSyllable) {
    weight = std::min(weight, kWeakPriorWeight);
  }
  return weight;
}

std::optional<Pick> pickKeySmart(const std::vector<Key>& keys, Page page, Point p, const Learner* learner,
                                 const KeyPrior* prior, const KeyHistory& history) {
  const auto plain = pickKey(keys, page, p, nullptr);
  const auto firstLetter = std::find_if(keys.begin(), keys.end(),
                                        [](const Key& k) { return k.isLetter && !k.frame.isEmpty(); });
  if (!plain || !isLetterPage(page) || firstLetter == keys.end()) return pickKey(keys, page, p, learner);

  const LearnData* data = learner && learner->data.fixOn ? &learner->data : nullptr;
  const double c = data ? std::sqrt(learner->thumb().k) : 1.0;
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
    const double zx = ex * c / kSigmaX, zy = ey / c / kSigmaY;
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
