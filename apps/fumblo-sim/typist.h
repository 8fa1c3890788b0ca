#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "picking/smart_picker.h"

namespace fumblo::sim {

// How the simulated thumb types.
struct TypistOptions {
  std::string text;     // lines to type, Korean or English
  int64_t taps = 4000;  // letter touches to make
  uint64_t seed = 1;
  int thumbs = 1;       // 1: the right thumb; 2: each half of the keyboard its own thumb
  double offset = 1.0;  // scale of the systematic offset
  double spread = 1.0;  // scale of the random scatter
  std::optional<std::string> dataDir;
  double keyInterval = 0.38;                // seconds between keys
  double lateNotice = 0.3;                  // share of errors noticed only after one or two more letters
  std::optional<PickerChoice> picker;       // none: the stored setting
  std::optional<std::string> model;         // the Korean model file; none: the shipped one
  std::optional<std::string> englishModel;  // the English model file; none: the shipped one
  // Letter touches of warmText typed first, learned from but not counted:
  // the thumb as the keyboard knows it after that much other typing.
  int64_t warm = 0;
  std::string warmText;
};

// Shares of letter touches whose key was wrong, and what the keyboard fixed.
struct TypistWindow {
  int64_t touches = 0;
  int64_t nearestWrong = 0;   // the plainly nearest key was wrong (no learning)
  int64_t pickedWrong = 0;    // the key the keyboard typed was wrong
  int64_t limitWrong = 0;     // the best picker that knows the true offsets and scatter
  int64_t designedWrong = 0;  // what each picker would have picked, on the same touch and learning
  int64_t smartWrong = 0;
  // Letter touches a function key took: the nearest key's rule, each picker.
  int64_t nearestFunction = 0, designedFunction = 0, smartFunction = 0;
  double priorWeight = 0;  // summed over the touches: the smart picker's weight of its model
  double modelTrust = 0;   // summed over the touches: the trust in the page's model
  int64_t fixes = 0;       // picked key differs from the nearest key
  int64_t fixesRight = 0;  // ... and the picked key was the meant one
  int64_t fixesWrong = 0;  // ... and the nearest key was the meant one
};

struct TypistReport {
  PickerChoice picker = PickerChoice::designed;  // the picker that typed
  TypistWindow total;
  std::vector<TypistWindow> windows;  // every 500 letter touches
  int64_t keystrokes = 0;             // every key pressed, backspaces included
  int64_t backspaces = 0;
  int64_t endingRepairs = 0;
  int64_t endingTakeBacks = 0;
  int64_t unrecovered = 0;  // errors the typist could not back out of
  bool stalled = false;     // stopped: the keyboard never typed what was pressed
  bool finalTextMatches = false;
  std::string intended;
  std::string typed;
};

TypistReport runTypist(const TypistOptions& options);

void printTypistReport(const TypistReport& report, std::ostream& out);
void printTypistJson(const TypistReport& report, std::ostream& out);
void writeTypistCsv(const TypistReport& report, std::ostream& out);

}  // namespace fumblo::sim
