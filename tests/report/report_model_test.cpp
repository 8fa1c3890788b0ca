/*
 * Checks the figures, labels and stored state behind the report screen without building the screen
 * itself. Each test saves a JSON snapshot through the fixture and builds a model on the same
 * themeStore, calling reload() when the snapshot changes under a live model. Korean and English
 * figures sit side by side in the stored arrays, and setEnglish picks which of them the model
 * answers with.
 */
#include "report/report_model.h"

#include "report/report_fixture.h"

namespace fumblo {
namespace {

using ReportModelTest = ReportFixture;

TEST_F(ReportModelTest, CountsTheWeekBeforeTheReport) {
  nlohmann::json daily = nlohmann::json::object();
  for (int d = 4; d <= 10; ++d) daily["2024-03-" + std::string(d < 10 ? "0" : "") + std::to_string(d)] = {0, 1, 0, 2};
  // Index 1 of a day holds Korean fixes and index 3 English ones. The report's week is 03-04 to
  // 03-10, so the 10 on 03-03 falls in the week before, and the 100 on 02-25 is one day too old
  // for either.
  daily["2024-03-03"] = {0, 10, 0, 0};
  daily["2024-02-25"] = {0, 100, 0, 0};
  daily["2024-03-09"] = {0, 1};  // too short for English
  store({{"at", 100}, {"date", "2024-03-10"}, {"daily", daily}});
  ReportModel model = app();
  EXPECT_EQ(model.weekFixes(), (std::pair<int64_t, int64_t>{7, 10}));
  model.setEnglish(true);
  // Six full days of 2 make 12; 03-09 has no index 3 and adds nothing, though its Korean 1 was
  // counted above.
  EXPECT_EQ(model.weekFixes(), (std::pair<int64_t, int64_t>{12, 0}));

  store({{"at", 100}, {"daily", {{"2024-03-10", {0, 4, 0, 0}}, {"2024-03-04", {0, 1, 0, 0}}}}});
  model.reload();
  model.setEnglish(false);
  EXPECT_EQ(model.weekFixes().first, 5);  // no date: counts back from today
}

TEST_F(ReportModelTest, TopConfusionsPerLanguage) {
  // Keys read typed>meant, while Confusion puts the meant key first. A second ">" or a count of
  // zero drops the entry.
  store({{"at", 100}, {"conf", {{"ㅓ>ㅏ", 3}, {"ㅗ>ㅓ", 5}, {"j>k", 9}, {"a>b>c", 4}, {"ㅜ>ㅠ", 0}}}});
  ReportModel model = app();
  EXPECT_EQ(model.topConf(), (std::vector<Confusion>{{"ㅓ", "ㅗ", 5}, {"ㅏ", "ㅓ", 3}}));
  model.setEnglish(true);
  EXPECT_EQ(model.topConf(), (std::vector<Confusion>{{"k", "j", 9}}));

  nlohmann::json many = nlohmann::json::object();
  // Keys b to h get counts 1 to 7, so the top five run from 7 down to 3. English stays chosen
  // across reload().
  for (int i = 1; i <= 7; ++i) many[std::string(1, static_cast<char>('a' + i)) + ">z"] = i;
  store({{"at", 100}, {"conf", many}});
  model.reload();
  ASSERT_EQ(model.topConf().size(), 5u);
  EXPECT_EQ(model.topConf().front().count, 7);
  EXPECT_EQ(model.topConf().back().count, 3);
}

TEST_F(ReportModelTest, ArrowsShowTheDrift) {
  // Positive x points right and positive y down. The offset of "e" is only 0.05 long, too short
  // for an arrow, and malformed entries get the same dot.
  store({{"at", 100},
         {"off",
          {{"a", {0.1, 0, 5}},
           {"b", {0, 0.1, 5}},
           {"c", {0, -0.1, 5}},
           {"d", {-0.1, -0.1, 5}},
           {"e", {0.03, 0.04, 5}},
           {"f", {0.1}},
           {"g", "x"}}}});
  const ReportModel model = app();
  EXPECT_EQ(model.arrow("a"), "→");
  EXPECT_EQ(model.arrow("b"), "↓");
  EXPECT_EQ(model.arrow("c"), "↑");
  EXPECT_EQ(model.arrow("d"), "↖");
  EXPECT_EQ(model.arrow("e"), "·");
  EXPECT_EQ(model.arrow("f"), "·");
  EXPECT_EQ(model.arrow("g"), "·");
  EXPECT_EQ(model.arrow("missing"), "·");
}

TEST_F(ReportModelTest, AnniversariesNewestFirstAndTotals) {
  store({{"at", 200}, {"reached", {"c22", "d22", "c100", "d365", "x"}}, {"fixes", {120, 7}}, {"taps", {120}}});
  ReportModel model = app();
  // The stored order is oldest first, so the list comes out reversed, and the unknown "x" is
  // skipped.
  EXPECT_EQ(model.reached(), (std::vector<std::string>{"오타 0개", "몽돌이와 만난 지 1년", "오타 100개",
                                                       "몽돌이와 만난 지 22일", "오타 22개 (투투)"}));
  EXPECT_EQ(model.total("fixes"), 120);
  model.setEnglish(true);
  EXPECT_EQ(model.total("fixes"), 7);
  EXPECT_EQ(model.total("taps"), 0);
}

TEST_F(ReportModelTest, NoReportOrOneWithoutAtWaits) {
  EXPECT_FALSE(app().hasReport());
  store({{"date", "2024-03-10"}});
  EXPECT_FALSE(app().hasReport());
  ReportModel keyboard(themeStore, clock, days, true, "고친 오타 3개 · 다음 리포트 100개");
  EXPECT_EQ(keyboard.waitingText(),
            "펌블로가 오타를 100개 고칠 때마다 리포트가 여기에 올라와요.\n지금: 고친 오타 3개 · 다음 리포트 100개");
  // In the app it tells where the keyboards show the report, on this platform.
  EXPECT_EQ(app().waitingText(),
            "펌블로가 오타를 100개 고칠 때마다 리포트가 올라와요.\n"
            "키보드에서도 스페이스바 오른쪽 몽돌이를 꾹 누른 뒤 위쪽 📊를 누르면 리포트를 볼 수 있어요.");
}

TEST_F(ReportModelTest, TheKeyboardWipesOnTheSecondPress) {
  store({{"at", 100}});
  int resets = 0;
  ReportModel model(themeStore, clock, days, true, "", {}, [&] { ++resets; });
  model.pressWipe();
  EXPECT_EQ(model.wipeLabel(), "한 번 더 누르면 모두 지워져요");
  EXPECT_EQ(resets, 0);
  model.pressWipe();
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(model.hasReport());
  EXPECT_FALSE(model.wipeEnabled());
  EXPECT_EQ(model.wipeLabel(), "초기화했어요 · 처음부터 다시 배워요");
  // Once the wipe is done, further presses must not run the reset callback again.
  model.pressWipe();
  EXPECT_EQ(resets, 1);
}

TEST_F(ReportModelTest, TheAppAsksFirstAndRecordsTheRequest) {
  store({{"at", 100}});
  ReportModel model = app();
  model.pressWipe();
  EXPECT_TRUE(model.askReset());
  model.cancelReset();
  EXPECT_TRUE(model.hasReport());
  EXPECT_EQ(themeStore.resetStamp(), 0);
  model.pressWipe();
  model.confirmReset();
  // The app leaves a stamp in the store instead of calling back, and its label says the reset
  // applies when the keyboard opens.
  EXPECT_GT(themeStore.resetStamp(), 0);
  EXPECT_FALSE(model.hasReport());
  EXPECT_EQ(model.wipeLabel(), "초기화했어요 · 키보드를 열면 적용돼요");
}

TEST_F(ReportModelTest, TheBannerSwitchIsStored) {
  ReportModel model = app();
  EXPECT_TRUE(model.toastOn());
  model.setToastOn(false);
  // The flag is stored as "off", so an empty store means the banner is on.
  EXPECT_TRUE(themeStore.flag(ThemeStore::kToastOff));
  EXPECT_FALSE(app().toastOn());
}

}  // namespace
}  // namespace fumblo
