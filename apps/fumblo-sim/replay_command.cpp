/*
 * Plays a script through one ReplaySession and prints the keyboard's final state as JSON. The
 * options and the start time are checked first, then the script is opened, and only then is the
 * session made, on the given data directory or on a scratch one that is removed at the end. Bad
 * arguments, an unreadable script or the first bad line give status 2. Learning that could not be
 * saved at the end is logged and leaves the status at 0.
 */
#include <stdlib.h>

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "fumblo-sim/commands.h"
#include "fumblo-sim/number_option.h"
#include "fumblo-sim/replay_session.h"
#include "platform/log.h"
#include "surface/design_size.h"

namespace fumblo::sim {
namespace {

// A temporary data directory that goes away with the run.
class ScratchDir {
 public:
  // mkdtemp writes the chosen name over the X's, so it needs a string it may change. path_ is set
  // only on success, which keeps the destructor from removing a directory this object did not
  // make.
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fumblo-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    // With an error code remove_all reports a failed removal instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int fail(const std::string& message) {
  std::cerr << "fumblo-sim replay: " << message << '\n';
  return 2;
}

}  // namespace

int replayCommand(const Args& args, std::ostream& out) {
  std::optional<std::string> script, dataDir;
  // A fixed default, so a script run without --now starts from the same written time on each run.
  std::string now = "2026-01-01T09:00:00";
  Size size = kDesignSize;
  std::optional<PickerChoice> picker;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on as it takes the value, so the loop does not read that word as an option. The
    // reference a still names the option itself, and the exception for a missing value becomes a
    // refusal in the catch below.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    try {
      if (a == "--data") {
        dataDir = value();
      } else if (a == "--now") {
        now = value();
      } else if (a == "--size") {
        // Two statements fix the order: the first word is the width, the second the height.
        const std::string w = value();
        const std::string h = value();
        const auto width = parseNumber<double>(w), height = parseNumber<double>(h);
        if (!width || !height || !(*width > 0 && *height > 0 && *width < 1e5 && *height < 1e5)) {
          return fail("--size takes two positive sizes in points, not '" + w + " " + h + "'");
        }
        size = {*width, *height};
      } else if (a == "--picker") {
        const std::string v = value();
        if (v != "designed" && v != "smart") return fail("--picker is designed or smart");
        picker = v == "smart" ? PickerChoice::smart : PickerChoice::designed;
      } else if (!script && (a == "-" || a.empty() || a[0] != '-')) {
        script = a;
      } else {
        return fail("unknown option '" + a + "'");
      }
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  if (!script) {
    return fail(
        "usage: fumblo-sim replay SCRIPT|- [--data DIR] [--now ISO-8601] [--size W H] "
        "[--picker designed|smart]");
  }
  const auto start = parseIsoTime(now);
  if (!start) return fail("--now is not an ISO 8601 time: " + now);

  std::ifstream file;
  if (*script != "-") {
    std::error_code ec;
    // On Linux a folder can be opened like a file and fails only when read, so it is ruled out
    // first. A path that cannot be looked at counts as no folder here and is left to open().
    if (std::filesystem::is_directory(*script, ec)) return fail(*script + " is a folder, not a script");
    file.open(*script);
    if (!file) return fail("cannot read " + *script);
  }
  std::istream& in = *script == "-" ? std::cin : file;

  // Declared before the session and therefore destroyed after it, so the directory outlasts the
  // session that uses it.
  ScratchDir scratch;
  const std::filesystem::path data = dataDir ? std::filesystem::path(*dataDir) : scratch.path();
  ReplaySession session(data, *start, size, picker);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline leaves the carriage return of scripts with Windows line ends, which would otherwise
    // become part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      session.run(line, out);
    } catch (const std::invalid_argument& e) {
      std::cerr << "line " << number << ": " << e.what() << '\n';
      return 2;
    }
  }
  // The loop ends both at the end of the input and on a read error; bad() tells the error apart.
  if (in.bad()) return fail("cannot read " + *script);
  out << session.state().dump() << '\n';
  // As a keyboard that ends: the last save, and a word on what it lost.
  if (const auto lost = session.saveBeforeExit()) {
    Log("fumblo-sim")(LogCategory::storage, Learner::lostLearning(*lost), " could not be saved in ", data.string(),
                      " and is lost");
  }
  return 0;
}

}  // namespace fumblo::sim
