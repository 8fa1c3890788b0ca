/*
 * Tests how ThemeStore keeps settings in two preference suites, the program's own and a group
 * shared between programs. A save writes the value and a time stamp, under the same key with "TS"
 * added, to both suites, and a read takes the value with the newest stamp. That is how one program
 * sees what another chose. The manual clock makes the stamps predictable. The last test stands
 * apart and checks that ThemeFont tries to register just once.
 */
#include "theme/theme_store.h"

#include <gtest/gtest.h>

#include "platform/sqlite_preferences.h"
#include "platform/temp_dir.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "theme/theme_font.h"

namespace fumblo {
namespace {

class ThemeStoreTest : public ::testing::Test {
 protected:
  // These reach the suites directly, so a test can plant values the store did not write, or see
  // what it wrote.
  PreferenceSuite& own() { return *prefs.standard(); }
  PreferenceSuite& group() { return *prefs.suite("group.app.fumblo"); }

  ManualQueue clock{1000};
  MemoryPreferences prefs{"app.fumblo.keyboard", "group.app.fumblo"};
  ThemeStore store{prefs, clock};
};

TEST_F(ThemeStoreTest, NothingWrittenReadsTheDefaults) {
  EXPECT_EQ(store.currentId(), "default");
  EXPECT_EQ(store.capId(), CapShape::jelly);
  EXPECT_FALSE(store.flag(ThemeStore::kToastOff));
  EXPECT_FALSE(store.loadReport());
  EXPECT_EQ(store.resetStamp(), 0);
}

TEST_F(ThemeStoreTest, TheNewestStampWinsAndTiesGoToTheOwnSuite) {
  own().set("fe.theme", std::string("mint"));  // no stamp
  group().set("fe.theme", std::string("peach"));
  group().set("fe.themeTS", 5.0);
  // A value without a stamp loses to a stamped one, so peach at 5 beats mint. Once both have 5,
  // the own suite's mint wins.
  EXPECT_EQ(store.currentId(), "peach");
  own().set("fe.themeTS", 5.0);
  EXPECT_EQ(store.currentId(), "mint");

  own().set("fe.toastOff", true);
  own().set("fe.toastOffTS", 1.0);
  group().set("fe.toastOff", false);
  group().set("fe.toastOffTS", 2.0);
  // The newer false must beat the older true. If a true in either suite were enough, a flag could
  // not be turned off from the other one.
  EXPECT_FALSE(store.flag("fe.toastOff"));
}

TEST_F(ThemeStoreTest, WritesGoEverywhereWithOneStamp) {
  store.save("oled");
  store.saveCap(CapShape::clay);
  store.setFlag("fe.toastOff", true);
  for (PreferenceSuite* suite : {&own(), &group()}) {
    EXPECT_EQ(suite->string("fe.theme"), "oled");
    EXPECT_EQ(suite->doubleForKey("fe.themeTS"), 1000);
    EXPECT_EQ(suite->string("fe.cap"), "clay");
    EXPECT_TRUE(suite->boolForKey("fe.toastOff"));
  }
  EXPECT_TRUE(store.flag("fe.toastOff"));
}

TEST_F(ThemeStoreTest, ResetDropsTheReportAndStampsTheRequest) {
  const std::string report = R"({"total": 100})";
  store.saveReport(Bytes(report.begin(), report.end()));
  EXPECT_EQ((*store.loadReport())["total"], 100);
  clock.advance(10);
  store.requestReset();
  EXPECT_FALSE(store.loadReport());
  clock.advance(10);
  store.requestReset();
  // The second request replaces the stamp of the first: 1000 + 10 + 10 is 1020, not 1010.
  EXPECT_EQ(store.resetStamp(), 1020);

  // A report has to be a JSON object. A valid array and a text that breaks off both read as no
  // report, and neither may throw.
  const std::string array = "[1, 2]";
  store.saveReport(Bytes(array.begin(), array.end()));
  EXPECT_FALSE(store.loadReport());
  const std::string broken = "{\"total\":";
  store.saveReport(Bytes(broken.begin(), broken.end()));
  EXPECT_FALSE(store.loadReport());
}

TEST_F(ThemeStoreTest, AnUnopenableGroupLeavesTheOwnSuite) {
  prefs.refuse("group.app.fumblo");
  // The refused group is left out of the list, so saving and reading go on with the own suite
  // alone.
  EXPECT_EQ(store.suites().size(), 1u);
  store.save("sky");
  EXPECT_EQ(store.currentId(), "sky");
}

TEST(ThemeStoreNames, CandidatesComeFromTheGroupAndTheBundle) {
  ManualQueue clock;
  const auto names = [&](std::optional<std::string> bundle) {
    MemoryPreferences prefs(std::move(bundle), "group.shared");
    return ThemeStore(prefs, clock).candidateNames();
  };
  // The group name comes from the bundle id with a final ".keyboard" cut off, so the app and its
  // keyboard arrive at the same one. "app.x.keyboards" does not end that way and is kept whole.
  EXPECT_EQ(names("app.x.keyboard"), (std::vector<std::string>{"group.shared", "group.app.x"}));
  EXPECT_EQ(names("app.x"), (std::vector<std::string>{"group.shared", "group.app.x"}));
  EXPECT_EQ(names("app.x.keyboards"), (std::vector<std::string>{"group.shared", "group.app.x.keyboards"}));
  EXPECT_EQ(names(std::nullopt), (std::vector<std::string>{"group.shared"}));
  EXPECT_EQ(names("shared"), (std::vector<std::string>{"group.shared"}));  // no duplicates
}

TEST(ThemeStoreFiles, TwoProgramsSeeEachOthersWrites) {
  testing::TempDir dir;
  ManualQueue clock(50);
  // The two programs differ in bundle id but share the directory and the group, which is where
  // their writes meet.
  SqlitePreferences app(dir.path(), "app.fumblo", "group.app.fumblo");
  SqlitePreferences keyboard(dir.path(), "app.fumblo.keyboard", "group.app.fumblo");
  ThemeStore(app, clock).save("lavender");
  EXPECT_EQ(ThemeStore(keyboard, clock).currentId(), "lavender");
  // Gives mono the stamp 51 against lavender's 50. With equal stamps the tie would go to the app's
  // own suite, which still holds lavender.
  clock.advance(1);
  ThemeStore(keyboard, clock).save("mono");
  EXPECT_EQ(ThemeStore(app, clock).currentId(), "mono");
}

TEST(ThemeFontTest, RegistersOncePerProcess) {
  int lookups = 0, registrations = 0;
  const auto locate = [&]() -> std::optional<std::filesystem::path> {
    ++lookups;
    return std::nullopt;  // a missing file is never looked for again
  };
  const auto add = [&](const std::filesystem::path&) { ++registrations; };
  // The memory of having tried lasts for the whole process, so nothing may call registerOnce()
  // before this test, or lookups would stay 0.
  for (int i = 0; i < 3; ++i) ThemeFont::registerOnce(locate, add);
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(registrations, 0);
  // True although no font was added: it tells that the attempt was made, not that it succeeded.
  EXPECT_TRUE(ThemeFont::registered());
}

}  // namespace
}  // namespace fumblo
