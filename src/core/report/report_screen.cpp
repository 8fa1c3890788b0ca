/*
 * Builds the whole report screen as a fresh tree of values from the model's current state. Small
 * helpers fix the font and ink of each kind of text, the row builders turn the model's lists into
 * rows, and reportScreen() puts the sections in order. Nothing here reacts to input or keeps state
 * between calls, so after a change to the model a shell has to call reportScreen() again to see
 * it.
 */
#include "report/report_screen.h"

#include "platform/graphemes.h"
#include "report/report_model.h"

namespace fumblo {
namespace {

constexpr ReportFont kFootnote{13};
// The last value sets the body flag, which lets the app use its toolkit's own text size for this
// font alone.
constexpr ReportFont kBody{15, ReportWeight::normal, false, true};
constexpr ReportFont kLabel{17};

ReportText text(std::string text, ReportFont font) { return {std::move(text), font, ReportInk::text}; }
ReportText footnote(std::string text) { return {std::move(text), kFootnote, ReportInk::secondary}; }
ReportText body(std::string text, ReportInk ink = ReportInk::text) { return {std::move(text), kBody, ink}; }
ReportText display(std::string text, int points) { return {std::move(text), {points, ReportWeight::normal, true}}; }

// Rows built in place: a list of them copied out of braces trips a false
// warning of GCC's on the variant.
template <typename... Row>
std::vector<ReportRow> rowsOf(Row&&... row) {
  std::vector<ReportRow> rows;
  // Reserving the exact count avoids moving rows while they are added; the comma fold adds them
  // left to right, so the arguments' order is the order on screen.
  rows.reserve(sizeof...(row));
  (rows.emplace_back(std::forward<Row>(row)), ...);
  return rows;
}

ReportSection card(std::string header, std::vector<ReportRow> rows) {
  return {display(std::move(header), 15), true, 0, std::move(rows)};
}

std::vector<ReportRow> confusionRows(const ReportModel& model) {
  std::vector<ReportRow> rows;
  for (const Confusion& c : model.topConf()) {
    // Builds the pair directly inside the variant from its two texts. ReportPair has no
    // constructor, so this relies on C++20's parenthesized aggregate initialization.
    rows.emplace_back(std::in_place_type<ReportPair>, text(ReportModel::confusionLabel(c), {17, ReportWeight::medium}),
                      body(ReportModel::confusionCount(c), ReportInk::secondary));
  }
  // Also reached when pairs exist but none belong to the chosen language.
  if (rows.empty()) rows.push_back(body("조금 더 써보면 보여요", ReportInk::secondary));
  return rows;
}

// Three rows of cells, the middle one inset by 14 at each side.
std::vector<ReportRow> thumbMapRows(const ReportModel& model) {
  std::vector<ReportRow> rows;
  const Graphemes graphemes;
  const auto& keyRows = model.keyRows();
  for (std::size_t r = 0; r < keyRows.size(); ++r) {
    ReportKeyRow row{{}, r == 1 ? 14.0 : 0.0};
    // A Hangul letter takes three bytes in UTF-8, so the row is split by grapheme and not by char.
    for (const auto key : graphemes.split(keyRows[r])) {
      const std::string name(key);
      // The same string is the cell's label and the key arrow() looks up, so changing the letters
      // in keyRows() would also change which stored leans are found.
      row.cells.push_back({footnote(name), {model.arrow(name), {17, ReportWeight::bold}}});
    }
    rows.push_back(std::move(row));
  }
  rows.push_back(footnote("화살표는 그 키를 누를 때 엄지가 대략 쏠리는 쪽이에요."));
  return rows;
}

std::vector<ReportRow> anniversaryRows(const ReportModel& model) {
  std::vector<ReportRow> rows;
  for (const auto& line : model.reached()) rows.push_back(body(line));
  // Keeps the card from being empty before the first anniversary.
  if (rows.empty()) rows.push_back(body("첫 기념일은 오타 22개 (투투)!", ReportInk::secondary));
  return rows;
}

}  // namespace

// Returns a reference into this palette, which must outlive it. The text ink breaks out to the
// final return, so a value outside the enumerators gets the text colour as well.
const std::string& ReportPalette::ink(ReportInk ink) const {
  switch (ink) {
    case ReportInk::secondary:
      return secondary;
    case ReportInk::headline:
      return headline;
    case ReportInk::accent:
      return accent;
    case ReportInk::destructive:
      return destructive;
    case ReportInk::text:
      break;
  }
  return text;
}

const ReportPalette& reportPalette(bool dark) {
  // Values go by position in the order ReportPalette declares its fields. They are all strings, so
  // a reordered field would still compile but swap colours. Being static, both palettes stay valid
  // for callers that keep the reference.
  static const ReportPalette light{"#f2f2f7", "#ffffff", "#000000", "#8a8a8e", "#e5e5ea",
                                   "#007aff", "#2e5a28", "#ff3b30", "#34c759", "#ffffff"};
  static const ReportPalette night{"#1c1c1e", "#2c2c2e", "#ffffff", "#8a8a8e", "#3a3a3c",
                                   "#0a84ff", "#7fd27a", "#ff453a", "#30d158", "#ffffff"};
  return dark ? night : light;
}

ReportScreen reportScreen(const ReportModel& model) {
  ReportScreen screen;
  screen.title = display("내 엄지 리포트", 30);
  // Only the keyboard gets a close button; in the app the field stays empty.
  if (model.inKeyboard()) screen.close = ReportText{"닫기", {17, ReportWeight::semibold}, ReportInk::accent};
  auto& sections = screen.sections;
  // A wipe drops the model's report, so the next build takes the waiting branch without a separate
  // case for it.
  if (model.hasReport()) {
    // The positional values are header, card, extra top margin and rows.
    sections.push_back({std::nullopt, false, 8,
                        rowsOf(ReportText{model.headline(), {16, ReportWeight::bold}, ReportInk::headline},
                               footnote(model.nextLine()))});
    // The chosen index follows the order of the names: 0 is Korean, 1 is English. The cards below
    // already show numbers for that language.
    sections.push_back({std::nullopt, false, 0, rowsOf(ReportChoice{{"한글", "영어"}, model.english() ? 1 : 0})});
    sections.push_back(
        card("리포트 직전 7일 동안 고친 오타",
             rowsOf(ReportPair{display(model.weekThisText(), 34), body(model.weekBeforeText(), ReportInk::secondary)},
                    footnote(model.totalsLine()))));
    sections.push_back(card("자주 헷갈리는 키", confusionRows(model)));
    sections.push_back(card("내 엄지 지도", thumbMapRows(model)));
    sections.push_back(card("받은 기념일", anniversaryRows(model)));
  } else {
    sections.push_back(
        {std::nullopt, true, 12, rowsOf(display("첫 리포트를 기다리는 중이에요", 18), footnote(model.waitingText()))});
  }
  // Always: the banner switch and the wipe button, each with its footer.
  sections.push_back({std::nullopt, true, 16, rowsOf(ReportSwitch{{"기념일 알림", kLabel}, model.toastOn()})});
  sections.push_back({std::nullopt, false, 0, rowsOf(footnote("이 기록은 폰 안에만 있고, 친 글은 저장하지 않아요."))});
  // After a wipe the button goes gray and disabled while its label tells that the wipe is done.
  const ReportInk wipeInk = model.wipeEnabled() ? ReportInk::destructive : ReportInk::secondary;
  sections.push_back(
      {std::nullopt, true, 12, rowsOf(ReportButton{{model.wipeLabel(), kLabel, wipeInk}, model.wipeEnabled()})});
  sections.push_back({std::nullopt, false, 0,
                      rowsOf(footnote("엄지 습관, 고친 오타 수, 리포트, 기념일이 모두 지워지고 처음부터 다시 배워요. "
                                      "테마와 설정은 그대로예요."))});
  // The texts are filled in either way and only the last value opens the question. The keyboard's
  // wipe never sets askReset, so there it stays closed.
  screen.question = {"데이터를 초기화할까요?", "지금까지 배운 엄지 습관과 리포트가 모두 지워져요. 되돌릴 수 없어요.",
                     "초기화", "취소", model.askReset()};
  return screen;
}

}  // namespace fumblo
