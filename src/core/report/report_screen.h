#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fumblo {

class ReportModel;

// What the report screen shows, top to bottom, as plain values: the
// keyboard's painter and the app's QML both draw exactly this and decide
// nothing of their own beyond how their toolkit draws a control.

// The colours a text or a surface is drawn in.
enum class ReportInk { text, secondary, headline, accent, destructive };

// The screen's colours in one appearance, as "#rrggbb".
struct ReportPalette {
  std::string background, card, text, secondary, cell, accent, headline, destructive, toggleOn, knob;
  const std::string& ink(ReportInk ink) const;
};
const ReportPalette& reportPalette(bool dark);

enum class ReportWeight { normal = 400, medium = 500, semibold = 600, bold = 700 };

// A text's font: its size in points and weight, or the display font (the
// bold system font without it). Body text the app may draw at its toolkit's
// own text size; the keyboard draws it at its size here.
struct ReportFont {
  int points = 15;
  ReportWeight weight = ReportWeight::normal;
  bool display = false;
  bool body = false;
  bool operator==(const ReportFont&) const = default;
};

struct ReportText {
  std::string text;
  ReportFont font;
  ReportInk ink = ReportInk::text;
  bool operator==(const ReportText&) const = default;
};

// Two texts on one line: one at the left, one at the right.
struct ReportPair {
  ReportText left, right;
};

// Segments of which one is chosen: the report's language.
struct ReportChoice {
  std::vector<std::string> names;
  int chosen = 0;
};

// One row of the thumb map: each key with the way the thumb leans on it,
// the row inset at both sides by inset points.
struct ReportKeyCell {
  ReportText key, arrow;
};
struct ReportKeyRow {
  std::vector<ReportKeyCell> cells;
  double inset = 0;
};

// A labelled switch: the banners.
struct ReportSwitch {
  ReportText label;
  bool on = false;
};

// A button the width of its card: the wipe.
struct ReportButton {
  ReportText label;
  bool enabled = true;
};

using ReportRow = std::variant<ReportText, ReportPair, ReportChoice, ReportKeyRow, ReportSwitch, ReportButton>;

// A group of rows, on a rounded card or straight on the form, under a header
// when it has one, after topMargin points more than the usual spacing.
struct ReportSection {
  std::optional<ReportText> header;
  bool card = true;
  double topMargin = 0;
  std::vector<ReportRow> rows;
};

// The app asks before it wipes (the keyboard asks by a second press).
struct ReportQuestion {
  std::string title, message, confirm, cancel;
  bool open = false;
};

struct ReportScreen {
  ReportText title;                 // the keyboard's title row, the app's bar
  std::optional<ReportText> close;  // the keyboard's close button
  std::vector<ReportSection> sections;
  ReportQuestion question;
};

ReportScreen reportScreen(const ReportModel& model);

// The form's spacing in points, the same in both shells.
struct ReportMetrics {
  static constexpr double formInset = 16;  // the form's left and right margin
  static constexpr double formSpacing = 4;
  static constexpr double lineSpacing = 3;  // between rows off a card
  static constexpr double cardPadding = 10;
  static constexpr double cardSpacing = 6;
  static constexpr double cardRadius = 10;
  static constexpr double headerAbove = 14;
  static constexpr double headerBelow = 4;
  static constexpr double keyHeight = 40;  // a cell of the thumb map
  static constexpr double keyRadius = 6;
  static constexpr double keyGap = 4;
  static constexpr double endSpace = 24;      // below the form's last row
  static constexpr double pullToReload = 60;  // pulled past the top, the report is read again
};

}  // namespace fumblo
