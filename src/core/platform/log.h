#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace fumblo {

// What a line said on stderr is about; it is written into the line, so one
// kind can be picked out of a session's output.
enum class LogCategory {
  storage,   // the preference files: damaged, not written, open again; learning lost
  feedback,  // the feedback service: absent or back
  session,   // the session bus and the shell's own settings
  focus,     // fields taking and losing the focus (fumblo-osk --trace)
  field,     // what the field model made of a field's answers (fumblo-osk --trace)
  timing,    // how long a step took (fumblo-osk --trace)
};

std::string_view logCategoryName(LogCategory category);

// Says one line, "SOURCE: CATEGORY: MESSAGE", on stderr (or on the stream it
// is given, where a test reads it), written at once and whole so that lines
// of several threads do not mix. SOURCE names who speaks: the program
// ("fumblo-osk") or "fumblo" where the speaker is the core or the plugin
// inside another program. A line tells states, names and counts, never what
// the user typed. A program's answer to its command line (usage, a bad
// option) is not a log line and is printed by the program itself.
class Log {
 public:
  explicit Log(std::string source = "fumblo");
  Log(std::string source, std::ostream& out) : source_(std::move(source)), out_(&out) {}

  // log(LogCategory::storage, "cannot write ", path): the parts as an
  // ostream prints them, one after the other.
  template <typename... Parts>
  void operator()(LogCategory category, const Parts&... parts) const {
    std::ostringstream message;
    (message << ... << parts);
    write(category, message.str());
  }

  const std::string& source() const { return source_; }

 private:
  void write(LogCategory category, const std::string& message) const;

  std::string source_;
  std::ostream* out_;
};

}  // namespace fumblo
