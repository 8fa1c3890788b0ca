/*
 * Describes the keys of each page and places them. rowsFor turns a page and its options into rows
 * of Specs, and layoutFrames turns such rows and a view size into one flat list of frames. The
 * frames follow the order of the Specs, so a caller can match the two by counting. The remaining
 * functions answer questions about a key by its id: the digit it types when held, whether it is a
 * letter, and which decoration it carries.
 */
#include "surface/key_layout.h"

#include <algorithm>

#include "hangul/hangul.h"
#include "platform/graphemes.h"
#include "surface/emoji_catalogue.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

// Shared by rowsFor and heldDigit. Both top rows need exactly ten keys, because heldDigit pairs
// them by position with ten numerals.
constexpr std::string_view kHangulTop = "ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ";
constexpr std::string_view kEnglishTop = "qwertyuiop";

Row characters(std::string_view text, double weight = 1.0) {
  Row row;
  // Splitting by grapheme rather than by byte keeps a multi-byte jamo whole as one key, whose id
  // is the character itself.
  for (const auto ch : Graphemes().split(text)) row.push_back({std::string(ch), weight, false});
  return row;
}

Row letterBottom(std::string_view letters) {
  // Shift and backspace are fill keys, so they split what the letters leave. In a view 390 wide a
  // unit is 33: seven letters take 231 and eight gaps 48, leaving 105 of 384, or 52.5 for each.
  Row row{{keyid::kShift, 1.0, true}};
  const Row middle = characters(letters);
  row.insert(row.end(), middle.begin(), middle.end());
  row.push_back({keyid::kBack, 1.0, true});
  return row;
}

Row punctuationBottom() {
  Row row{{keyid::kSym, 1.0, true}};
  // Five marks of weight 1.4 take the same 7 units as the seven letters of a letter page.
  for (const char* p : {".", ",", "?", "!", "'"}) row.push_back({p, 1.4, false});
  row.push_back({keyid::kBack, 1.0, true});
  return row;
}

// The bottom row; the number and symbol pages reach the emoji page from it,
// and an address field has its marks on each side of the space bar.
Row functionRow(Page page, const PageOptions& options) {
  // Space is the one fill key here and absorbs every optional key. On a letter page 390 wide it
  // gets 152.1 points with the globe key and 201 without.
  Row row{{keyid::kMode, 1.3, false}};
  if (options.showGlobe) row.push_back({keyid::kGlobe, 1.3, false});
  row.push_back({keyid::kLang, 1.3, false});
  if (!isLetterPage(page)) row.push_back({keyid::kEmoji, 1.3, false});
  const bool email = options.purpose == FieldPurpose::email;
  const bool url = options.purpose == FieldPurpose::url;
  if (isLetterPage(page) && (email || url)) row.push_back({email ? "@" : "/", 1.0, false});
  row.push_back({keyid::kSpace, 1.0, true});
  if (isLetterPage(page) && (email || url)) row.push_back({".", 1.0, false});
  row.push_back({keyid::kReturn, 2.4, false});
  return row;
}

// A page of emoji: two full rows, a row between the paging keys, and the
// group tabs between the letter-page key and backspace.
std::vector<Row> emojiRows(size_t sheetIndex) {
  const auto& sheets = EmojiCatalogue::sheets();
  // The favourites give at least one sheet, so size() - 1 cannot wrap, and a number past the end
  // shows the last sheet.
  const EmojiSheet& sheet = sheets.at(std::min(sheetIndex, sheets.size() - 1));
  constexpr double kEmojiWeight = 1.25;
  std::vector<Row> rows(4);
  for (size_t i = 0; i < sheet.emoji.size(); ++i) {
    // Emoji 0 to 7 go to row 0, 8 to 15 to row 1 and 16 to 21 to row 2.
    const size_t r = std::min(i / EmojiCatalogue::kRowWidth, size_t{2});
    if (r == 2 && rows[2].empty()) rows[2].push_back({keyid::kEmojiPrev, 1.0, true});
    rows[r].push_back({sheet.emoji[i], kEmojiWeight, false});
  }
  // With 16 emoji or fewer the loop never reaches row 2, so its left paging key is added here.
  // Both paging keys are then present on every sheet and share the free width.
  if (rows[2].empty()) rows[2].push_back({keyid::kEmojiPrev, 1.0, true});
  rows[2].push_back({keyid::kEmojiNext, 1.0, true});
  rows[3].push_back({keyid::kMode, 1.3, false});
  // Ten tabs fit between the two keys on a phone 320 points wide or more.
  constexpr double kTabWeight = 0.68;
  // At 320 points a unit is 26: ten tabs and the two 1.3 keys make 9.4 units, or 244.4, and eleven
  // gaps add 66. The total of 310.4 fits the usable 314.
  for (size_t g = 0; g < EmojiCatalogue::groupCount(); ++g) rows[3].push_back({keyid::emojiTab(g), kTabWeight, false});
  rows[3].push_back({keyid::kBack, 1.3, false});
  return rows;
}

Row fromList(std::initializer_list<const char*> ids) {
  Row row;
  for (const char* id : ids) row.push_back({id, 1.0, false});
  return row;
}

}  // namespace

std::vector<Row> rowsFor(Page page, const PageOptions& options) {
  switch (page) {
    case Page::hangul:
      return {characters(kHangulTop), characters("ㅁㄴㅇㄹㅎㅗㅓㅏㅣ"), letterBottom("ㅋㅌㅊㅍㅠㅜㅡ"),
              functionRow(page, options)};
    case Page::english:
      return {characters(kEnglishTop), characters("asdfghjkl"), letterBottom("zxcvbnm"), functionRow(page, options)};
    case Page::number:
      // A phone field dials: its number page has + * # where the won sign,
      // the ampersand and the at sign are.
      return {characters("1234567890"),
              options.purpose == FieldPurpose::phone ? fromList({"-", "/", ":", ";", "(", ")", "+", "*", "#", "\""})
                                                     : fromList({"-", "/", ":", ";", "(", ")", "₩", "&", "@", "\""}),
              punctuationBottom(), functionRow(page, options)};
    case Page::symbol:
      return {characters("[]{}#%^*+="), fromList({"_", "\\", "|", "~", "<", ">", "$", "£", "¥", "•"}),
              punctuationBottom(), functionRow(page, options)};
    case Page::emoji:
      return emojiRows(options.emojiSheet);
  }
  return {};
}

std::optional<std::string> heldDigit(const std::string& id) {
  static const std::map<std::string, std::string> digits = [] {
    std::map<std::string, std::string> out;
    const std::string_view numerals = "1234567890";
    for (const std::string_view top : {kHangulTop, kEnglishTop}) {
      const auto keys = characters(top);
      // The position gives the digit, so ㅂ and q both map to 1, and ㅔ and p to 0.
      for (size_t i = 0; i < keys.size(); ++i) out.emplace(keys[i].id, std::string(1, numerals[i]));
    }
    return out;
  }();
  if (const auto found = digits.find(id); found != digits.end()) return found->second;
  return std::nullopt;
}

std::vector<Rect> layoutFrames(const std::vector<Row>& rows, Size view) {
  using M = LayoutMetrics;
  std::vector<Rect> frames;
  if (rows.empty()) return frames;
  const double usable = view.width - 2 * M::side;
  // The width of a key in a row of ten equal keys with nine gaps; weights are multiples of it. A
  // view 390 wide gives (384 - 54) / 10 = 33.
  const double unit = (usable - 9 * M::gap) / 10;
  const double count = static_cast<double>(rows.size());
  // At the designed height of 236 this is (236 - 12 - 33) / 4 = 47.75. Four rows stop shrinking
  // below a height of 165, and from there they run past the bottom edge.
  const double rowHeight =
      std::max((view.height - M::topPad - M::bottomPad - (count - 1) * M::vgap) / count, M::minRowHeight);
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    const double y = M::topPad + static_cast<double>(r) * (rowHeight + M::vgap);
    double fixed = 0;
    int fills = 0;
    for (const Spec& spec : row) {
      if (spec.fill) {
        ++fills;
      } else {
        fixed += unit * spec.weight;
      }
    }
    const double gaps = M::gap * static_cast<double>(row.size() - 1);
    // A fill key never gets narrower than one unit, even when the row is already full.
    const double fillWidth = fills > 0 ? std::max(unit, (usable - fixed - gaps) / fills) : 0;
    const double total = fixed + gaps + fillWidth * fills;
    // Centres a row that leaves width over: nine letters at 390 take 345 of 384 and start 19.5
    // further in. A row that is too wide starts at the margin and runs over on the right.
    double x = M::side + std::max(0.0, (usable - total) / 2);
    for (const Spec& spec : row) {
      const double w = spec.fill ? fillWidth : unit * spec.weight;
      frames.push_back({x, y, w, rowHeight});
      x += w + M::gap;
    }
  }
  return frames;
}

bool isLetterKey(const std::string& id, Page page) {
  // Ids do not change with shift, so the lowercase keys of en2ko are enough for the English page.
  if (page == Page::hangul) return hangul::isConsonant(id) || hangul::isSimpleVowel(id);
  if (page == Page::english) return keyid::en2ko().count(id) > 0;
  return false;
}

const std::map<std::string, Point>& stickerSpots() {
  // The two letters are jamo, so on the English page only shift, backspace and space can carry the
  // sticker.
  static const std::map<std::string, Point> spots{{"ㅂ", {0.08, 0.12}},
                                                  {"ㅔ", {0.92, 0.12}},
                                                  {keyid::kShift, {0.10, 0.15}},
                                                  {keyid::kBack, {0.90, 0.15}},
                                                  {keyid::kSpace, {0.96, 0.20}}};
  return spots;
}

const std::map<std::string, SprinkleSpot>& sprinkleSpots() {
  // None of these keys is in stickerSpots, so a key never gets both pictures. The numbers run from
  // 0 to 2.
  static const std::map<std::string, SprinkleSpot> spots{
      {"ㅈ", {{0.86, 0.84}, 0}}, {"ㄱ", {{0.14, 0.16}, 1}}, {"ㅛ", {{0.86, 0.16}, 2}}, {"ㅑ", {{0.14, 0.84}, 0}},
      {"ㅐ", {{0.86, 0.84}, 1}}, {"ㄴ", {{0.86, 0.16}, 2}}, {"ㄹ", {{0.14, 0.84}, 0}}, {"ㅗ", {{0.86, 0.84}, 1}},
      {"ㅏ", {{0.14, 0.16}, 2}}, {"ㅋ", {{0.14, 0.84}, 1}}, {"ㅊ", {{0.86, 0.16}, 0}}, {"ㅠ", {{0.14, 0.16}, 2}},
      {"ㅡ", {{0.86, 0.84}, 0}}, {"ㅇ", {{0.14, 0.84}, 2}}};
  return spots;
}

}  // namespace fumblo
