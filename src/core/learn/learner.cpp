#include "learn/learner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace fumblo {
namespace {

constexpr double kSaveDelay = 1.0;
// A save that could not be written is tried again after this long, until it
// lands or the keyboard ends.
constexpr double kRetryDelay = 5.0;
constexpr double kTouchClamp = 0.9;
constexpr double kErrorCap = 0.5;
constexpr size_t kMaxDays = 70;
constexpr std::array<int64_t, 7> kMilestones{22, 100, 200, 300, 365, 500, 1000};
constexpr int64_t kLateDays = 4;  // a day milestone is announced up to three days late

void appendTag(LearnData& data, std::string tag) {
  if (!data.reached) data.reached.emplace();
  data.reached->push_back(std::move(tag));
}

// "c100", "d22": a reached milestone's tag. Built by appending, since
// GCC 12 at -O3 warns falsely about prefixing a temporary string.
std::string milestoneTag(char kind, int64_t milestone) {
  std::string tag(1, kind);
  tag += std::to_string(milestone);
  return tag;
}

}  // namespace

Learner::Learner(std::shared_ptr<PreferenceSuite> store, MainQueue& queue, std::shared_ptr<const DayFormatter> days)
    : store_(std::move(store)), queue_(queue), days_(std::move(days)) {
  load();
}

LearnData Learner::storedRecord() const {
  if (const auto bytes = store_->data(kStoreKey)) {
    if (auto decoded = decodeLearnData(*bytes)) return std::move(*decoded);
  }
  return LearnData();
}

int64_t Learner::storedResets() const {
  const auto value = store_->object(kResetCountKey);
  const auto* count = value ? std::get_if<int64_t>(&*value) : nullptr;
  return count ? *count : 0;
}

void Learner::load() {
  store_->transact([this] {
    base_ = storedRecord();
    resets_ = storedResets();
    // An unreadable record is replaced by the next save, even of nothing.
    const auto bytes = store_->data(kStoreKey);
    storedIsBase_ = !bytes || decodeLearnData(*bytes).has_value();
  });
  // A store that cannot be read yet reads as empty: everything learned from
  // here on is added to whatever the record holds once it can be reached.
  if (!store_->reachable()) resets_ = kResetsUnknown;
  data = base_;
  checkpoint_ = data;
}

void Learner::reload() {
  if (pending_.active()) {
    pending_.cancel();
    // What could not be written stays the record in memory; reading the
    // stored one over it would lose it.
    if (!saveNow()) return;
  }
  load();
}

void Learner::saveSoon() {
  // The handle cancels the task if this learner goes away first.
  pending_ = queue_.after(kSaveDelay, [this] { saveNow(); });
}

bool Learner::saveNow() {
  // Nothing learned since the last save: nothing to write (a burst of focus
  // changes must not become a burst of writes).
  if (data == base_ && resets_ != kResetsUnknown && storedIsBase_) return true;
  LearnData merged;
  int64_t resets = 0;
  bool encoded = true, written = false;
  const bool committed = store_->transact([&] {
    resets = storedResets();
    // A reset made by another program since this one last read wins over
    // what this one learned before it.
    const bool sameHistory = resets == resets_ || resets_ == kResetsUnknown;
    merged = sameHistory ? mergeLearnData(storedRecord(), base_, data) : storedRecord();
    const auto bytes = encodeLearnData(merged);
    encoded = bytes.has_value();
    if (encoded) written = store_->set(kStoreKey, *bytes);
  });
  if (!encoded) return true;  // nothing to write (a non-finite value)
  if (!written || !committed) {
    // Nothing of it landed: `data` and `base_` still tell what to add, and
    // the next try adds it to whatever the record holds then.
    pending_ = queue_.after(kRetryDelay, [this] { saveNow(); });
    return false;
  }
  data = std::move(merged);
  base_ = data;
  checkpoint_ = data;
  resets_ = resets;
  storedIsBase_ = true;
  return true;
}

std::optional<int64_t> Learner::saveBeforeExit() {
  pending_.cancel();
  const bool saved = saveNow() || saveNow();
  pending_.cancel();  // the retry a failure scheduled would never run
  if (saved) return std::nullopt;
  const auto since = [](int64_t now, int64_t then) { return now > then ? now - then : 0; };
  return addCount(since(data.taps, base_.taps), since(data.tapsEn.value_or(0), base_.tapsEn.value_or(0)));
}

std::string Learner::lostLearning(int64_t taps) {
  if (taps <= 0) return "what was learned since the last save";
  if (taps == 1) return "what the last tap taught";
  return "what the last " + std::to_string(taps) + " taps taught";
}

void Learner::reset() {
  store_->transact([this] {
    store_->set(kEndConfKey, IntMap{});
    store_->set(kEndNoKey, BoolMap{});
    replaceHashKey();
    resets_ = addCount(storedResets(), 1);
    store_->set(kResetCountKey, resets_);
    data = LearnData();
    base_ = data;
    checkpoint_ = data;
    if (const auto bytes = encodeLearnData(data)) store_->set(kStoreKey, *bytes);
  });
}

BoolMap Learner::endNo() const { return store_->boolMap(kEndNoKey).value_or(BoolMap{}); }

IntMap Learner::endConf() const { return store_->intMap(kEndConfKey).value_or(IntMap{}); }

void Learner::learn(const std::string& key, double ox, double oy, double rate) {
  ox = std::clamp(ox, -kTouchClamp, kTouchClamp);
  oy = std::clamp(oy, -kTouchClamp, kTouchClamp);
  const KeyOffset before = data.off.count(key) ? data.off.at(key) : KeyOffset{};
  const double s = rate > 0.1 ? 0.1 : 0.04;
  const double ex = ox - before.dx;
  const double ey = oy - before.dy;
  data.spread.vx += s * (std::min(ex * ex, kErrorCap) - data.spread.vx);
  data.spread.vy += s * (std::min(ey * ey, kErrorCap) - data.spread.vy);
  data.spread.n += 1;
  data.off[key] = KeyOffset{std::clamp(before.dx + ex * rate, -kOffsetClamp, kOffsetClamp),
                            std::clamp(before.dy + ey * rate, -kOffsetClamp, kOffsetClamp), before.n + 1};
}

Thumb Learner::thumb() const {
  const int64_t n = data.spread.n;
  const double h = static_cast<double>(data.dirH);
  const double v = static_cast<double>(data.dirV);
  const bool enoughTouches = n >= 30;
  const bool enoughConfusions = data.dirH + data.dirV >= 20;
  if (!enoughTouches && !enoughConfusions) return {ThumbType::undecided, 1.0};
  const double r = std::max(data.spread.vy, 0.0001) / std::max(data.spread.vx, 0.0001);
  const double fromConfusions = std::log((v + 1) / (h + 1));
  double f = 0;
  if (enoughTouches && enoughConfusions) {
    f = (fromConfusions + std::log(r)) / 2;
  } else if (enoughTouches) {
    f = std::log(r);
  } else {
    f = fromConfusions;
  }
  const double k = enoughTouches ? std::clamp(std::sqrt(r), 0.6, 1.4) : 1.0;
  const ThumbType type = f > 0.25 ? ThumbType::vertical : f < -0.25 ? ThumbType::horizontal : ThumbType::balanced;
  return {type, k};
}

std::string Learner::today() const { return days_->dayKey(queue_.now()); }

void Learner::bumpDay(int position, int by) {
  if (position < 0 || position > 3) return;
  auto& daily = data.daily ? *data.daily : data.daily.emplace();
  DayTally& tally = daily[today()];  // a new day starts at [0, 0, 0, 0]
  tally[static_cast<size_t>(position)] = addCount(tally[static_cast<size_t>(position)], by);
  // Day keys sort in date order; keep the latest days.
  while (daily.size() > kMaxDays) daily.erase(daily.begin());
}

std::vector<int64_t> Learner::countMilestones(int64_t upTo) {
  std::vector<int64_t> out;
  for (const int64_t m : kMilestones) {
    if (m > upTo) return out;
    out.push_back(m);
  }
  for (int64_t m = 2000; m <= upTo; m += 1000) {
    out.push_back(m);
    if (m > std::numeric_limits<int64_t>::max() - 1000) break;
  }
  return out;
}

std::optional<int64_t> Learner::largestCountMilestone(int64_t upTo) {
  // Computed directly: a damaged stored counter must not build a huge list.
  if (upTo < kMilestones.front()) return std::nullopt;
  if (upTo < 2000) return *std::prev(std::upper_bound(kMilestones.begin(), kMilestones.end(), upTo));
  return upTo / 1000 * 1000;
}

std::optional<int64_t> Learner::newCountMilestone() {
  const auto largest = largestCountMilestone(fixTotal());
  if (!largest) return std::nullopt;
  const int64_t m = *largest;
  if (m <= data.countDone.value_or(0)) return std::nullopt;
  data.countDone = m;
  appendTag(data, milestoneTag('c', m));
  return m;
}

std::optional<int64_t> Learner::newDayMilestone() {
  if (!data.installDay) {
    data.installDay = today();
    return std::nullopt;
  }
  const auto elapsed = days_->calendarDaysFrom(*data.installDay, queue_.now());
  if (!elapsed || *elapsed < 0) return std::nullopt;
  const int64_t day = *elapsed + 1;
  const auto below = std::upper_bound(kMilestones.begin(), kMilestones.end(), day);
  if (below == kMilestones.begin()) return std::nullopt;
  const int64_t m = *std::prev(below);
  if (m <= data.dayDone.value_or(0)) return std::nullopt;
  data.dayDone = m;
  if (day - m >= kLateDays) return std::nullopt;
  appendTag(data, milestoneTag('d', m));
  return m;
}

}  // namespace fumblo
