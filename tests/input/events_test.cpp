/*
 * Drives a controller through fixes, resets and appearances, and checks the banners, stored
 * report, report screen and keyboard height that result. Most count tests set the counter just
 * below a threshold and let one real fix cross it, so the controller's own counting is exercised.
 * countDone, dayDone and reportAt hold what was already celebrated or reported, and tests seed
 * them to keep earlier milestones quiet. Banners due on appearance come after a delay, so those
 * tests advance the virtual clock before looking.
 */
#include <gtest/gtest.h>

#include <limits>

#include "input/controller_fixture.h"
#include "learn/anniversary.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class EventsTest : public ControllerTest {
 protected:
  LearnData& data() { return controller.learner().data; }
  const ToastView& toast() { return controller.view().toast(); }
  // The picked key ㅈ differs from the nearest key ㅂ, so this counts as one fix.
  void fix() { controller.keyPressed("ㅈ", {0.1, 0.1}, "ㅂ"); }
  std::optional<nlohmann::json> report() { return controller.themeStore().loadReport(); }
};

TEST_F(EventsTest, TheMenuStatusCountsTowardTheNextReport) {
  EXPECT_EQ(controller.view().menuStatus(), "고친 오타 0 · 다음 리포트 100");
  data().fixes = 150;
  fix();
  EXPECT_EQ(controller.view().menuStatus(), "고친 오타 151 · 다음 리포트 200");
  // Near the largest count the next report saturates instead of wrapping.
  data().fixes = std::numeric_limits<int64_t>::max() - 5;
  fix();
  // Five below the maximum plus one fix ends in 803. The next hundred would end in 900, past the
  // maximum ending in 807, so the maximum itself is shown.
  EXPECT_EQ(controller.view().menuStatus(), "고친 오타 9223372036854775803 · 다음 리포트 9223372036854775807");
}

TEST_F(EventsTest, ACountMilestoneShowsItsBanner) {
  data().fixes = 21;
  fix();
  EXPECT_TRUE(toast().onScreen());
  EXPECT_EQ(toast().title(), "투투! 오타 22개 기념일");
  EXPECT_EQ(data().reached, (std::vector<std::string>{"c22"}));
  // The milestone was saved at once.
  EXPECT_EQ(decodeLearnData(*preferences.standard()->data(Learner::kStoreKey))->countDone, 22);
}

TEST_F(EventsTest, TheTwoHundredthFixShowsOneBannerWithTheReportSubtitle) {
  data().fixes = 199;
  data().countDone = 100;
  data().reportAt = 100;
  // Fix 200 is due both as a count milestone (the last was 100) and as a report (the last was at
  // 100). The milestone supplies the title and the report only the subtitle.
  fix();
  EXPECT_EQ(toast().title(), anniversary::countText("default", 200).title);
  EXPECT_EQ(toast().sub(), "몽돌이 꾹 → 📊에서 볼 수 있어요");
  EXPECT_EQ((*report())["at"], 200);
}

TEST_F(EventsTest, AHundredAloneShowsTheReportBannerOncePerHundred) {
  data().fixes = 399;
  // With 365 already done, 400 is no count milestone, which leaves the report banner alone.
  data().countDone = 365;
  data().reportAt = 300;
  // The third number decides what enters the report: ㅂ with 5 is kept, ㅈ with 4 is left out.
  controller.learner().data.off["ㅂ"] = {0.1, 0.2, 5};
  controller.learner().data.off["ㅈ"] = {0.1, 0.2, 4};
  fix();
  EXPECT_EQ(toast().title(), "📊 오타 400개 리포트 도착!");
  const auto stored = *report();
  EXPECT_EQ(stored.size(), 9u);
  EXPECT_EQ(stored["off"].size(), 1u);
  EXPECT_EQ(stored["off"]["ㅂ"][2], 5.0);
  EXPECT_EQ(stored["fixes"][0], 400);
  // A take-back and the same hundred again: no second report.
  touch({kBack, "ㅂ"});
  // Deleting the corrected letter and typing the key that was nearest takes the fix back, 400 to
  // 399.
  EXPECT_EQ(data().fixes, 399);
  // An empty object serves as a marker: if reaching 400 again stored a new report, its size would
  // no longer be 0.
  controller.themeStore().saveReport(Bytes{'{', '}'});
  queue.advance(5);
  fix();
  EXPECT_EQ(report()->size(), 0u);
}

TEST_F(EventsTest, SilencedBannersStillRecordMilestones) {
  controller.themeStore().setFlag(ThemeStore::kToastOff, true);
  data().fixes = 99;
  fix();
  EXPECT_FALSE(toast().onScreen());
  EXPECT_EQ(data().countDone, 100);
  EXPECT_EQ((*report())["at"], 100);
  controller.view().choose(ThemeMenuView::kReport);  // opening the report shows it all the same
  ASSERT_TRUE(controller.reportHost());
  EXPECT_EQ(controller.reportHost()->progress, "고친 오타 100개 · 다음 리포트 200개");
}

TEST_F(EventsTest, AShortScreenGetsALowerKeyboardAndReport) {
  controller.setScreenHeight(360);  // a phone on its side
  // Half of 360, and with the report open three quarters, 270. At 720 half would be 360, so the
  // designed 236 applies instead.
  EXPECT_EQ(controller.keyboardHeight(), 180);
  controller.showReport();
  EXPECT_EQ(controller.keyboardHeight(), 270);
  controller.reportHost()->onClose();
  EXPECT_EQ(controller.keyboardHeight(), 180);
  controller.setScreenHeight(720);  // upright again: as designed
  EXPECT_EQ(controller.keyboardHeight(), 236);
}

TEST_F(EventsTest, TheReportOpensOnceAndClosesBackTo236) {
  press({"ㄱ", "ㅏ"});
  controller.showReport();
  EXPECT_TRUE(controller.tokens().empty());
  EXPECT_EQ(controller.keyboardHeight(), 330);
  const ReportHost* host = controller.reportHost();
  controller.showReport();
  // The same pointer shows that the second call kept the open screen rather than building another.
  EXPECT_EQ(controller.reportHost(), host);
  controller.reportHost()->onClose();
  EXPECT_FALSE(controller.reportHost());
  EXPECT_EQ(controller.keyboardHeight(), 236);
  controller.showReport();
  controller.viewWillDisappear();
  EXPECT_FALSE(controller.reportHost());
}

TEST_F(EventsTest, AResetFromTheAppIsCarriedOutOnceOnTheNextAppearance) {
  data().fixes = 42;
  controller.viewWillDisappear();
  queue.advance(5);
  controller.themeStore().requestReset();  // as the app would, through the shared suite
  queue.advance(5);
  controller.viewWillAppear();
  EXPECT_EQ(data().fixes, 0);
  EXPECT_FALSE(toast().onScreen());
  queue.advance(0.6);
  EXPECT_EQ(toast().title(), "기록을 비웠어요");
  // A new count after the reset shows whether the request was used up: were it still pending, the
  // next appearance would clear the 7.
  data().fixes = 7;
  controller.viewWillDisappear();
  controller.viewWillAppear();
  EXPECT_EQ(data().fixes, 7);
}

TEST_F(EventsTest, AResetFromTheKeyboardIsNotRepeated) {
  data().fixes = 42;
  // Typing and deleting first gives the history and the delete buffer something to lose.
  touch({"ㄱ", "ㅏ", kBack});
  controller.showReport();
  controller.reportHost()->onReset();
  EXPECT_EQ(data().fixes, 0);
  EXPECT_TRUE(controller.history().empty());
  EXPECT_TRUE(controller.delBuf().empty());
  EXPECT_TRUE(controller.reportHost());  // the screen stays open
  EXPECT_FALSE(report());
  data().fixes = 3;
  controller.viewWillDisappear();
  controller.viewWillAppear();
  EXPECT_EQ(data().fixes, 3);
}

TEST_F(EventsTest, DayMilestonesShowWhenTheKeyboardAppears) {
  // The install day counts as day 1, so 21 days ago makes today day 22.
  data().installDay = controller.learner().days().dayKey(queue.now() - 21 * 86400.0);
  controller.viewWillAppear();
  queue.advance(0.6);
  EXPECT_EQ(toast().title(), "몽돌이와 만난 지 22일");
  EXPECT_EQ(data().dayDone, 22);
}

TEST(Anniversary, Texts) {
  using anniversary::countText;
  EXPECT_EQ(countText("default", 22), (BannerText{"투투! 오타 22개 기념일", "몽돌이랑 같이 고쳤어요"}));
  EXPECT_EQ(countText("coral", 100), (BannerText{"100일! 밤 100톨 모았다", "오타 100개 고쳤어요"}));
  EXPECT_EQ(countText("red", 1000), (BannerText{"천일! 메리 오타마스", "오타 1000개 고쳤어요"}));
  EXPECT_EQ(countText("oled", 2000), (BannerText{"2000개. 오타 2000개", "조용히, 확실하게 고쳤어요"}));
  EXPECT_EQ(countText("lavender", 365), (BannerText{"1주년♡ 오타 365개", "향기롭게 고쳐줬어요"}));
  EXPECT_EQ(countText("holly", 200), (BannerText{"200일! 오타 200개 기념일", "몽돌이랑 같이 고쳤어요"}));
  EXPECT_EQ(anniversary::reportText(300),
            (BannerText{"📊 오타 300개 리포트 도착!", "몽돌이를 꾹 누르고 위쪽 📊를 눌러 보세요"}));
  EXPECT_EQ(anniversary::dayText(22), (BannerText{"몽돌이와 만난 지 22일", "오늘도 네 엄지 편이야"}));
  // A full year is worded as 1년, not as 365 days.
  EXPECT_EQ(anniversary::dayText(365), (BannerText{"몽돌이와 만난 지 1년", "오늘도 네 엄지 편이야"}));
}

}  // namespace
}  // namespace fumblo::testing
