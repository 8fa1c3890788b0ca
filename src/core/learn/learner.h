#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "learn/day_formatter.h"
#include "learn/learn_data.h"
#include "platform/main_queue.h"
#include "platform/preference_suite.h"

namespace fumblo {

class ThemeStore;

// The thumb's main error direction, from the learned scatter and confusions.
enum class ThumbType { vertical, horizontal, balanced, undecided };

struct Thumb {
  ThumbType type = ThumbType::undecided;
  double k = 1.0;  // scatter ratio, 0.6 .. 1.4
  bool operator==(const Thumb&) const = default;
};

// Owns the learned record: loads it at creation, learns touch offsets, keeps
// counters, day tallies and milestones, and saves to the keyboard's own suite.
class Learner {
 public:
  static inline const std::string kStoreKey = "fumblo.learn.v1";
  static inline const std::string kEndNoKey = "fumblo.endNo";
  static inline const std::string kEndConfKey = "fumblo.endConf";
  // The per-install key that word keys are hashed with.
  static inline const std::string kHashKeyKey = "fumblo.endKey";
  // How many resets the stored record has seen: a save that finds more than
  // it knew drops what it learned before another program's reset.
  static inline const std::string kResetCountKey = "fumblo.learn.resets";
  // How far one touch that typed its key as meant moves the key's offset
  // toward it, and the most an offset may be, in key widths and heights.
  static constexpr double kConfirmRate = 0.04;
  static constexpr double kOffsetClamp = 0.35;

  Learner(std::shared_ptr<PreferenceSuite> store, MainQueue& queue, std::shared_ptr<const DayFormatter> days);

  LearnData data;

  // Saves one second after the last call; a burst of keystrokes writes once.
  void saveSoon();
  // Writes the record, merged with what other programs saved since this one
  // last read it (several keyboards share one store); `data` becomes the
  // merged record. When it cannot be written, nothing changes in memory and
  // it is tried again a few seconds later (and at every later save), until
  // it lands: false then.
  bool saveNow();
  // The last save of a program that ends: no retry can come after it, so a
  // save that fails is tried once more at once. Nothing when it landed;
  // else how many taps taught what could not be written and is lost with
  // the program.
  std::optional<int64_t> saveBeforeExit();
  // "what the last 10 taps taught": what saveBeforeExit() said was lost.
  static std::string lostLearning(int64_t taps);
  // Reads the stored record again, for a keyboard that stays loaded while
  // another one may have learned meanwhile. A pending save is written
  // first; while it cannot be written, the record in memory stays as it is.
  void reload();
  // Remembers the record as it is now (each save and load does too);
  // rollBack() returns to it, forgetting what was learned since and not yet
  // written (taps that turned out to be in a private field).
  void checkpoint() { checkpoint_ = data; }
  void rollBack() { data = checkpoint_; }
  // Wipes everything learned, the word-ending dictionaries included, and saves.
  void reset();

  // The word-ending dictionaries, read afresh from the suite on every access.
  BoolMap endNo() const;
  IntMap endConf() const;
  PreferenceSuite& store() const { return *store_; }

  // One learning step toward a touch at (ox, oy) key units from the centre.
  void learn(const std::string& key, double ox, double oy, double rate);
  Thumb thumb() const;
  // Adds by (+1 / -1) to today's tally at position 0..3, never below 0.
  void bumpDay(int position, int by);

  static std::vector<int64_t> countMilestones(int64_t upTo);
  // The last entry of countMilestones(upTo), if any.
  static std::optional<int64_t> largestCountMilestone(int64_t upTo);
  std::optional<int64_t> newCountMilestone();
  std::optional<int64_t> newDayMilestone();

  // The stored form of a word key ("W:" + word + consonant): a keyed hash, so
  // the typed word itself is never kept.
  std::string wordKey(const std::string& plain);

  // fixes + fixesEn, saturating.
  int64_t fixTotal() const;
  // Publishes a report into the shared settings when the total passed another
  // hundred; returns the total it marks.
  std::optional<int64_t> publishReportIfDue(const ThemeStore& store);
  std::optional<Bytes> reportData(int64_t at) const;

  std::string today() const;
  const DayFormatter& days() const { return *days_; }

 private:
  void load();
  LearnData storedRecord() const;
  int64_t storedResets() const;
  Bytes hashKey();
  void replaceHashKey();

  std::shared_ptr<PreferenceSuite> store_;
  MainQueue& queue_;
  std::shared_ptr<const DayFormatter> days_;
  TaskHandle pending_;
  // The record as this learner last read or wrote it, and the reset count
  // then: what it learned since is `data` minus `base_`.
  LearnData base_;
  LearnData checkpoint_;
  int64_t resets_ = 0;
  bool storedIsBase_ = false;  // the store holds base_ as read or written
  // The store could not be read at load: the first save that lands adds
  // to the record whatever resets it went through.
  static constexpr int64_t kResetsUnknown = -1;
};

}  // namespace fumblo
