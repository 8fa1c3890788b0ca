/*
 * Checks the screen description that reportScreen builds from a ReportModel: sections of typed
 * rows, with their texts, inks, spacing and buttons. Tests store a snapshot, build a model, then
 * either flatten the whole screen to strings with outline or pick out single rows and sections. A
 * screen holds the values from the moment it was built, so the tests call reportScreen again after
 * each change to the model. The last test checks the light and dark palettes on their own.
 */
#include "report/report_screen.h"

#include <stdexcept>

#include "report/report_fixture.h"

namespace fumblo {
namespace {

class ReportScreenTest : public ReportFixture {
 protected:
  // The one Korean offset, the two Korean confusions and the days on both sides of the week
  // boundary give each section something to show. 03-10 falls in the report's week and 03-01 in
  // the week before, which makes the 4 and 2 in the outline below.
  void storeFullReport() {
    store({{"at", 100},
           {"date", "2024-03-10"},
           {"daily", {{"2024-03-10", {0, 4, 0, 1}}, {"2024-03-01", {0, 2, 0, 0}}}},
           {"fixes", {100, 3}},
           {"taps", {900, 40}},
           {"conf", {{"ㅗ>ㅓ", 5}, {"ㅏ>ㅓ", 2}}},
           {"off", {{"ㅂ", {0.1, 0}}}},
           {"reached", {"c22"}}});
  }
  // Each section as "header|texts of its rows", in order.
  static std::vector<std::string> outline(const ReportScreen& screen) {
    std::vector<std::string> out;
    for (const ReportSection& section : screen.sections) {
      // A section without a header starts with an empty string, so its line begins with " [card]"
      // or " | ". The expected strings depend on those leading spaces.
      std::string line = section.header ? section.header->text : "";
      line += section.card ? " [card]" : "";
      for (const ReportRow& row : section.rows) line += " | " + rowText(row);
      out.push_back(line);
    }
    return out;
  }
  static std::string rowText(const ReportRow& row) {
    // std::visit has to be able to call Text with whatever kind the row holds, so a new kind of
    // row needs its own overload here.
    struct Text {
      std::string operator()(const ReportText& t) const { return t.text; }
      std::string operator()(const ReportPair& p) const { return p.left.text + " <> " + p.right.text; }
      std::string operator()(const ReportChoice& c) const {
        return c.names[0] + "/" + c.names[1] + " " + std::to_string(c.chosen);
      }
      std::string operator()(const ReportKeyRow& k) const { return "keys " + std::to_string(k.cells.size()); }
      std::string operator()(const ReportSwitch& s) const { return s.label.text + (s.on ? " on" : " off"); }
      std::string operator()(const ReportButton& b) const { return "[" + b.label.text + "]"; }
    };
    return std::visit(Text{}, row);
  }
  // The first row of kind Row on the screen.
  template <typename Row>
  static Row first(const ReportScreen& screen) {
    for (const ReportSection& section : screen.sections) {
      for (const ReportRow& row : section.rows) {
        if (const auto* found = std::get_if<Row>(&row)) return *found;
      }
    }
    throw std::runtime_error("no such row");
  }
  // Returns a reference into the screen passed in, so the caller must keep that screen alive or
  // copy the section at once.
  static const ReportSection& under(const ReportScreen& screen, const std::string& header) {
    for (const ReportSection& section : screen.sections) {
      if (section.header && section.header->text == header) return section;
    }
    throw std::runtime_error("no section " + header);
  }
};

TEST_F(ReportScreenTest, AReportShowsItsSectionsInOrder) {
  storeFullReport();
  // The title, the order of sections and every row text are compared in one go, so adding, moving
  // or rewording a section means updating this list and the section indexes used after it.
  const ReportScreen screen = reportScreen(app());
  EXPECT_EQ(screen.title.text, "내 엄지 리포트");
  EXPECT_FALSE(screen.close);  // the app closes with its own back button
  EXPECT_EQ(
      outline(screen),
      (std::vector<std::string>{
          " | 오타 100개 리포트 · 2024-03-10 | 다음 리포트는 오타 200개 때 올라와요",
          " | 한글/영어 0",
          "리포트 직전 7일 동안 고친 오타 [card] | 4개 <> 그 전 7일 2개 | 전체 고친 오타 100개 · 전체 타수 900",
          "자주 헷갈리는 키 [card] | ㅓ 치려다 ㅗ <> 5번 | ㅓ 치려다 ㅏ <> 2번",
          "내 엄지 지도 [card] | keys 10 | keys 9 | keys 7 | 화살표는 그 키를 누를 때 엄지가 대략 쏠리는 쪽이에요.",
          "받은 기념일 [card] | 오타 22개 (투투)",
          " [card] | 기념일 알림 on",
          " | 이 기록은 폰 안에만 있고, 친 글은 저장하지 않아요.",
          " [card] | [데이터 초기화]",
          " | 엄지 습관, 고친 오타 수, 리포트, 기념일이 모두 지워지고 처음부터 다시 배워요. 테마와 설정은 그대로예요.",
      }));
  // The spacing above the first block, the switch's card and the wipe's card.
  EXPECT_EQ(screen.sections[0].topMargin, 8);
  EXPECT_EQ(screen.sections[6].topMargin, 16);
  EXPECT_EQ(screen.sections[8].topMargin, 12);
  // std::get throws if the first row is no longer a ReportText, so a change of row kind fails here
  // too.
  const auto& headline = std::get<ReportText>(screen.sections[0].rows[0]);
  EXPECT_EQ(headline.ink, ReportInk::headline);
  EXPECT_EQ(headline.font, (ReportFont{16, ReportWeight::bold}));
  EXPECT_TRUE(under(screen, "받은 기념일").header->font.display);
}

TEST_F(ReportScreenTest, TheThumbMapAndTheChoiceFollowTheLanguage) {
  storeFullReport();
  ReportModel model = app();
  // Copied by value, since the screen it comes from is a temporary. It keeps showing the Korean
  // map after the model switches to English below.
  const ReportSection map = under(reportScreen(model), "내 엄지 지도");
  const auto& firstRow = std::get<ReportKeyRow>(map.rows[0]);
  EXPECT_EQ(firstRow.cells[0].key.text, "ㅂ");
  EXPECT_EQ(firstRow.cells[0].arrow.text, "→");
  // Only "ㅂ" has a stored offset, so its neighbour shows the dot.
  EXPECT_EQ(firstRow.cells[1].arrow.text, "·");
  EXPECT_EQ(firstRow.cells[0].key.ink, ReportInk::secondary);
  // The middle row is inset at both sides.
  EXPECT_EQ(std::get<ReportKeyRow>(map.rows[0]).inset, 0);
  // This row has nine keys against ten in the row above.
  EXPECT_EQ(std::get<ReportKeyRow>(map.rows[1]).inset, 14);
  EXPECT_EQ(std::get<ReportKeyRow>(map.rows[2]).inset, 0);

  model.setEnglish(true);
  const ReportScreen english = reportScreen(model);
  // The choice is an index into its two names, Korean 0 and English 1.
  EXPECT_EQ(first<ReportChoice>(english).chosen, 1);
  EXPECT_EQ(std::get<ReportKeyRow>(under(english, "내 엄지 지도").rows[0]).cells[0].key.text, "q");
  // Nothing English was confused yet: one quiet line instead of the rows.
  const std::vector<ReportRow>& none = under(english, "자주 헷갈리는 키").rows;
  // Both stored confusions are between Korean keys, so English has none to list.
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(std::get<ReportText>(none[0]).text, "조금 더 써보면 보여요");
  EXPECT_EQ(std::get<ReportText>(none[0]).ink, ReportInk::secondary);
}

TEST_F(ReportScreenTest, TheKeyboardWaitsWithItsProgressAndItsCloseButton) {
  // Nothing is stored, so the screen shows the waiting card. The last argument is the progress
  // text, which appears after "지금: " in that card.
  ReportModel keyboard(themeStore, clock, days, true, "고친 오타 3개 · 다음 리포트 100개");
  const ReportScreen screen = reportScreen(keyboard);
  ASSERT_TRUE(screen.close);
  EXPECT_EQ(screen.close->text, "닫기");
  EXPECT_EQ(screen.close->ink, ReportInk::accent);
  const std::vector<std::string> lines = outline(screen);
  // The waiting card stands in for the report's own blocks, leaving five sections where the full
  // report has ten.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            " [card] | 첫 리포트를 기다리는 중이에요 | 펌블로가 오타를 100개 고칠 때마다 리포트가 여기에 올라와요.\n"
            "지금: 고친 오타 3개 · 다음 리포트 100개");
  EXPECT_EQ(screen.sections[0].topMargin, 12);
  EXPECT_EQ(lines[1], " [card] | 기념일 알림 on");
}

TEST_F(ReportScreenTest, TheWipeButtonGreysOnceDoneAndTheAppAsksFirst) {
  store({{"at", 100}});
  ReportModel keyboard(themeStore, clock, days, true);
  // Builds a new screen on each call, so every check sees the button as it is after the latest
  // press.
  const auto button = [&] { return first<ReportButton>(reportScreen(keyboard)); };
  EXPECT_TRUE(button().enabled);
  EXPECT_EQ(button().label.ink, ReportInk::destructive);
  keyboard.pressWipe();
  EXPECT_EQ(button().label.text, "한 번 더 누르면 모두 지워져요");
  // The second press finishes the wipe even though this model was given no reset callback.
  keyboard.pressWipe();
  EXPECT_FALSE(button().enabled);
  EXPECT_EQ(button().label.ink, ReportInk::secondary);
  EXPECT_EQ(button().label.text, "초기화했어요 · 처음부터 다시 배워요");

  // A separate model in app mode, where one press opens the question instead of arming a second
  // press.
  ReportModel model = app();
  model.setToastOn(false);
  EXPECT_FALSE(reportScreen(model).question.open);
  EXPECT_FALSE(first<ReportSwitch>(reportScreen(model)).on);
  model.pressWipe();
  const ReportQuestion question = reportScreen(model).question;
  EXPECT_TRUE(question.open);
  EXPECT_EQ(question.title, "데이터를 초기화할까요?");
  EXPECT_EQ(question.confirm, "초기화");
  EXPECT_EQ(question.cancel, "취소");
}

TEST_F(ReportScreenTest, EachLookHasItsColours) {
  const ReportPalette& light = reportPalette(false);
  const ReportPalette& dark = reportPalette(true);
  EXPECT_EQ(light.ink(ReportInk::text), "#000000");
  EXPECT_EQ(dark.ink(ReportInk::text), "#ffffff");
  EXPECT_EQ(light.ink(ReportInk::destructive), "#ff3b30");
  EXPECT_EQ(dark.ink(ReportInk::destructive), "#ff453a");
  // Secondary ink is shared by both looks, so changing it in one palette alone breaks this check.
  EXPECT_EQ(dark.ink(ReportInk::secondary), light.ink(ReportInk::secondary));
  EXPECT_NE(dark.background, light.background);
}

}  // namespace
}  // namespace fumblo
