// Log lines: who speaks, what about, and the message, one whole line each.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/log.h"

namespace fumblo::testing {
namespace {

TEST(Log, ALineNamesItsSourceAndCategoryBeforeTheMessage) {
  struct Case {
    LogCategory category;
    const char* line;
  };
  const Case cases[] = {
      {LogCategory::storage, "fumblo-osk: storage: /data/a.sqlite is written again (3 tries)\n"},
      {LogCategory::feedback, "fumblo-osk: feedback: /data/a.sqlite is written again (3 tries)\n"},
      {LogCategory::session, "fumblo-osk: session: /data/a.sqlite is written again (3 tries)\n"},
      {LogCategory::focus, "fumblo-osk: focus: /data/a.sqlite is written again (3 tries)\n"},
      {LogCategory::field, "fumblo-osk: field: /data/a.sqlite is written again (3 tries)\n"},
      {LogCategory::timing, "fumblo-osk: timing: /data/a.sqlite is written again (3 tries)\n"},
  };
  // Equal names collapse in the set, so two categories sharing one leave it smaller than the
  // table. It holds views, not copies, so the named text has to outlive the loop.
  std::set<std::string_view> names;
  for (const Case& c : cases) {
    std::ostringstream out;
    const Log log("fumblo-osk", out);
    // The pieces are joined with nothing between them; the spaces around the number come from the
    // string arguments themselves.
    log(c.category, "/data/a.sqlite", " is written again (", 3, " tries)");
    EXPECT_EQ(out.str(), c.line);
    names.insert(logCategoryName(c.category));
  }
  EXPECT_EQ(names.size(), std::size(cases)) << "two categories share a name";
}

TEST(Log, TheCoreSpeaksAsFumbloAndEachCallIsOneLine) {
  std::ostringstream out;
  const Log log("fumblo", out);
  // Only the default source name is checked here; the lines compared below go through the log
  // bound to the string stream.
  EXPECT_EQ(Log().source(), "fumblo");
  log(LogCategory::storage, "first");
  // Both calls share one stream, so the newline closing the first is what lets the second begin
  // with its own prefix.
  log(LogCategory::timing, "first frame ", 12.5, " ms");
  EXPECT_EQ(out.str(), "fumblo: storage: first\nfumblo: timing: first frame 12.5 ms\n");
}

}  // namespace
}  // namespace fumblo::testing
