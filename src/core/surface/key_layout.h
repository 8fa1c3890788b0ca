#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "surface/geometry.h"
#include "surface/design_size.h"
#include "surface/field_purpose.h"
#include "surface/page.h"

namespace fumblo {

// One key in a row description. A fill key ignores its weight and shares
// whatever width the row has left.
struct Spec {
  std::string id;
  double weight = 1.0;
  bool fill = false;
  bool operator==(const Spec&) const = default;
};

using Row = std::vector<Spec>;

// Spacing of the key grid, in points.
struct LayoutMetrics {
  static constexpr double gap = 6;    // between keys in a row
  static constexpr double vgap = 11;  // between rows
  static constexpr double side = 3;   // left and right margin
  static constexpr double topPad = 8;
  static constexpr double bottomPad = 4;
  static constexpr double minRowHeight = 30;
  // The row height of a keyboard of the designed height: key
  // caps as short as a lower keyboard's draw their texts and pictures
  // smaller by their height's share of it.
  static constexpr double designedRowHeight = (kDesignHeight - topPad - bottomPad - 3 * vgap) / 4;
};

// What else decides a page's rows besides the page.
struct PageOptions {
  bool showGlobe = true;
  // An e-mail or web address field gets its marks beside the space bar, a
  // phone field its dialling keys on the number page.
  FieldPurpose purpose = FieldPurpose::unknown;
  size_t emojiSheet = 0;  // which page of emoji the emoji page shows
};

// The four rows of a page; the bottom row has the globe key only when asked.
std::vector<Row> rowsFor(Page page, const PageOptions& options);
inline std::vector<Row> rowsFor(Page page, bool showGlobe) { return rowsFor(page, PageOptions{showGlobe}); }

// The digit a held key of the letter pages' top row types, if it has one.
std::optional<std::string> heldDigit(const std::string& id);

// Key frames for rows laid out in a view of the given size, row-major.
std::vector<Rect> layoutFrames(const std::vector<Row>& rows, Size view);

// Whether a key id is a letter key on a page (letters are picked by distance).
bool isLetterKey(const std::string& id, Page page);

// Keys that carry the theme's sticker, and where its centre sits (fractions of the key).
const std::map<std::string, Point>& stickerSpots();

struct SprinkleSpot {
  Point at;
  int n = 0;  // picks the picture: the theme's prefix followed by this digit
};
// Keys that carry one of the theme's sprinkle pictures.
const std::map<std::string, SprinkleSpot>& sprinkleSpots();

}  // namespace fumblo
