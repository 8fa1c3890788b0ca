#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "platform/sqlite_preferences.h"
#include "support/manual_queue.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"

namespace fumblo::sim {

// One keyboard session as a phone would run it: a real controller and view
// model over an in-memory text field, on a virtual clock, with preference
// suites in a data directory.
class ReplaySession {
 public:
  // picker: the picker to type with; none: the stored setting.
  ReplaySession(const std::filesystem::path& dataDir, Instant start, Size size,
                std::optional<PickerChoice> picker = std::nullopt);

  // Runs one script line; throws std::invalid_argument with the reason when
  // the line cannot be read.
  void run(const std::string& line, std::ostream& out);
  nlohmann::json state() const;
  // The last save of a session that ends (see Learner::saveBeforeExit).
  std::optional<int64_t> saveBeforeExit() { return controller_->learner().saveBeforeExit(); }

 private:
  void appear();
  void touchKey(const std::string& id, double hold);
  Point keyCentre(const std::string& id) const;
  std::string printable() const;

  ManualQueue queue_;
  MemoryTextDocument document_{&queue_};
  std::map<TouchId, Point> fingerAt_;  // where each finger down now last was
  SqlitePreferences preferences_;
  RecordingFeedback feedback_;
  NameSetResources resources_;
  std::unique_ptr<KeyboardViewController> controller_;
  Size size_;
  bool loaded_ = false;
};

// Parses "2026-01-01T09:00:00" (local time), with an optional zone
// ("Z", "+09:00"), or a bare date; nothing when it does not parse.
std::optional<Instant> parseIsoTime(const std::string& text);

}  // namespace fumblo::sim
