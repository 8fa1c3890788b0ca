/*
 * Turns a touch point into a key in two stages. Keys that are not letters are tested first by
 * area, and a hit ends the search. Otherwise the nearest centre gives the raw key, and on letter
 * pages with learning on a second ranking may choose another index while raw stays as it was.
 */
#include "surface/picker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "learn/learner.h"
#include "surface/key_ids.h"
#include "surface/key_layout.h"

namespace fumblo {
namespace {

constexpr double kFar = std::numeric_limits<double>::max();
constexpr double kAmbiguous = 1.25;

// Tallies have a direction: "a>b" and "b>a" are separate entries, and a missing one counts as 0.
int64_t confusions(const LearnData& data, const std::string& from, const std::string& to) {
  const auto it = data.conf.find(from + ">" + to);
  return it == data.conf.end() ? 0 : it->second;
}

}  // namespace

std::optional<Pick> pickKey(const std::vector<Key>& keys, Page page, Point p, const Learner* learner) {
  using M = LayoutMetrics;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i].isLetter && keys[i].frame.outsetBy(M::gap / 2, M::vgap / 2).contains(p)) {
      return Pick{i, keys[i].id};
    }
  }

  std::vector<size_t> candidates;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].isLetter) candidates.push_back(i);
  }
  const bool letters = !candidates.empty();
  if (!letters) {
    // A page without letters lets all its keys compete, so a touch outside every area still finds
    // the nearest.
    for (size_t i = 0; i < keys.size(); ++i) candidates.push_back(i);
  }
  if (candidates.empty()) return std::nullopt;

  // Distance is in key sizes, not points: 15 points off the centre of a key 30 wide is 0.5. Empty
  // frames would divide by zero and rank last instead.
  const auto plainDistance = [&](size_t i) {
    const Rect& f = keys[i].frame;
    if (f.isEmpty()) return kFar;
    return std::hypot((p.x - f.midX()) / f.width, (p.y - f.midY()) / f.height);
  };
  size_t nearest = candidates.front();
  double best = plainDistance(nearest);
  for (const size_t i : candidates) {
    if (const double d = plainDistance(i); d < best) {
      best = d;
      nearest = i;
    }
  }
  Pick pick{nearest, keys[nearest].id};

  if (!isLetterPage(page) || !letters || !learner || !learner->data.fixOn) return pick;
  const LearnData& data = learner->data;
  const Thumb thumb = learner->thumb();
  const double c = std::sqrt(thumb.k);
  std::vector<std::pair<double, size_t>> ranked;
  ranked.reserve(candidates.size());
  for (const size_t i : candidates) {
    const Key& key = keys[i];
    const Rect& f = key.frame;
    if (f.isEmpty()) {
      ranked.emplace_back(kFar, i);
      continue;
    }
    // English letters use the offset stored for the Korean letter they map to.
    const auto english = keyid::en2ko().find(key.id);
    const auto offset = data.off.find(english == keyid::en2ko().end() ? key.id : english->second);
    const double dx = offset == data.off.end() ? 0 : offset->second.dx;
    const double dy = offset == data.off.end() ? 0 : offset->second.dy;
    // With k = 1.44, c is 1.2: half a key sideways counts as 0.6, half a key up or down as about
    // 0.42.
    ranked.emplace_back(std::hypot(((p.x - (f.midX() + f.width * dx)) / f.width) * c,
                                   ((p.y - (f.midY() + f.height * dy)) / f.height) / c),
                        i);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  pick.index = ranked.front().second;
  if (ranked.size() >= 2) {
    const auto [d1, a] = ranked[0];
    const auto [d2, b] = ranked[1];
    // Distances 0.40 and 0.48 give 1.2, a near-tie. The floor of 0.01 avoids dividing by zero on a
    // dead-centre touch.
    if (d2 / std::max(d1, 0.01) < kAmbiguous) {
      const Key& A = keys[a];
      const Key& B = keys[b];
      const bool sameRow = A.row == B.row;
      const bool favoured =
          (sameRow && thumb.type == ThumbType::horizontal) || (!sameRow && thumb.type == ThumbType::vertical);
      const int64_t threshold = favoured ? 2 : 3;
      // Only the net tally counts: 5 one way and 2 back make 3, enough in either case, while a net
      // 2 is enough only along the thumb's favoured direction.
      if (confusions(data, A.id, B.id) - confusions(data, B.id, A.id) >= threshold) pick.index = b;
    }
  }
  return pick;
}

}  // namespace fumblo
