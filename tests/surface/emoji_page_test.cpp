/*
 * Checks the emoji catalogue and the keyboard page that shows it. The catalogue is a list of
 * groups, cut into sheets of limited size, and the page shows one sheet at a time, with keys to
 * page through them and a tab for each group. The plain tests look at the data and the layout on
 * their own. The fixture tests tap keys on a shown keyboard and follow the page, the sheet number
 * and the text that reaches the host.
 */
#include <gtest/gtest.h>

#include <set>

#include "input/controller_fixture.h"
#include "platform/graphemes.h"
#include "surface/design_size.h"
#include "surface/emoji_catalogue.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

TEST(EmojiCatalogue, EveryEmojiIsOneCharacterInTheUnicodeOrder) {
  const auto& groups = EmojiCatalogue::groups();
  ASSERT_EQ(groups.size(), 10u);  // the favourites and nine Unicode groups
  EXPECT_EQ(EmojiCatalogue::groupCount(), groups.size());
  EXPECT_EQ(groups[1].name, "Smileys & Emotion");
  EXPECT_EQ(groups.back().name, "Flags");
  for (const auto& group : groups) EXPECT_NE(group.name, "Component");
  EXPECT_EQ(groups[1].emoji.front(), "😀");
  const Graphemes graphemes;
  // Collects the emoji of every group but the favourites, which repeat emoji from the others and
  // would fail the check for duplicates.
  std::set<std::string> unicode;
  size_t total = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    EXPECT_FALSE(groups[g].emoji.empty()) << groups[g].name;
    for (const auto& emoji : groups[g].emoji) {
      // One grapheme per entry matters because an emoji is typed, and deleted by BACK, as a single
      // character.
      EXPECT_EQ(graphemes.count(emoji), 1u) << emoji;
      // Skin tones are not offered one by one.
      for (const char* tone : {"🏻", "🏼", "🏽", "🏾", "🏿"})
        EXPECT_EQ(emoji.find(tone), std::string::npos) << emoji;
      if (g > 0) {
        EXPECT_TRUE(unicode.insert(emoji).second) << emoji << " twice";
      }
    }
    total += groups[g].emoji.size();
  }
  EXPECT_GT(total, 1800u);
  // Sequences joined by ZWJ, keycaps, flags and emoji that need U+FE0F.
  for (const char* emoji : {"👨‍👩‍👧‍👦", "🏳️‍🌈", "#️⃣", "🇰🇷", "❤️", "🙇‍♀️"})
    EXPECT_TRUE(unicode.count(emoji)) << emoji;
  // The favourites come first, and each is an emoji of the Unicode list.
  EXPECT_EQ(groups[0].emoji.front(), "😂");
  // Has to come after the loop, since the set is complete only once all groups have been read.
  for (const auto& emoji : groups[0].emoji) EXPECT_TRUE(unicode.count(emoji)) << emoji;
}

TEST(EmojiCatalogue, SheetsCutEachGroupInOrder) {
  const auto& sheets = EmojiCatalogue::sheets();
  const auto& groups = EmojiCatalogue::groups();
  // Gathers the sheets of the group being walked. When the group number changes, the gathered list
  // must equal the finished group, which shows that no emoji was lost, repeated or moved by the
  // cutting.
  std::vector<std::string> joined;
  size_t lastGroup = 0;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const EmojiSheet& sheet = sheets[i];
    ASSERT_FALSE(sheet.emoji.empty());
    EXPECT_LE(sheet.emoji.size(), EmojiCatalogue::kPerSheet);
    EXPECT_GE(sheet.group, lastGroup);
    if (sheet.group != lastGroup || i == 0) {
      EXPECT_EQ(EmojiCatalogue::firstSheetOf(sheet.group), i);
      if (i > 0) {
        EXPECT_EQ(joined, groups[lastGroup].emoji) << groups[lastGroup].name;
      }
      joined.clear();
    } else {
      // A further sheet in the same group means that the one before it must have been full.
      EXPECT_EQ(sheets[i - 1].emoji.size(), EmojiCatalogue::kPerSheet);  // only a group's last sheet is short
    }
    joined.insert(joined.end(), sheet.emoji.begin(), sheet.emoji.end());
    lastGroup = sheet.group;
  }
  // No group change follows the last group, so it is compared here instead.
  EXPECT_EQ(joined, groups.back().emoji);
  EXPECT_EQ(sheets.front().emoji, groups.front().emoji);  // the favourites fill one page
}

// The emoji page of a shown keyboard, reached as a person does.
class EmojiPageTest : public ControllerTest {
 protected:
  // Returns the ids in the order the view lists its keys, so the checks on a row cover its order
  // as well as its content.
  std::vector<std::string> rowIds(int row) const {
    std::vector<std::string> out;
    for (const Key& key : controller.view().keys()) {
      if (key.row == row) out.push_back(key.id);
    }
    return out;
  }
  std::vector<std::string> emojiOf(size_t sheet) const { return EmojiCatalogue::sheets().at(sheet).emoji; }
};

TEST_F(EmojiPageTest, LaysOutTwoRowsOfEightSixBetweenThePagingKeysAndTheGroupTabs) {
  touch({kMode, kEmoji});
  const KeyboardView& view = controller.view();
  ASSERT_EQ(view.page(), Page::emoji);
  const auto sheet = emojiOf(0);
  // 22 emoji fill two rows of 8 and leave 6 for the third, where the two paging keys bring the row
  // back to 8.
  ASSERT_EQ(sheet.size(), 22u);
  EXPECT_EQ(rowIds(0), std::vector<std::string>(sheet.begin(), sheet.begin() + 8));
  EXPECT_EQ(rowIds(1), std::vector<std::string>(sheet.begin() + 8, sheet.begin() + 16));
  std::vector<std::string> middle{kEmojiPrev};
  middle.insert(middle.end(), sheet.begin() + 16, sheet.end());
  middle.push_back(kEmojiNext);
  EXPECT_EQ(rowIds(2), middle);
  std::vector<std::string> bottom{kMode};
  // With ten groups, the bottom row holds twelve keys: the page key, ten tabs and BACK.
  for (size_t g = 0; g < EmojiCatalogue::groups().size(); ++g) bottom.push_back(emojiTab(g));
  bottom.push_back(kBack);
  EXPECT_EQ(rowIds(3), bottom);
  for (size_t i = 0; i < view.keys().size(); ++i) {
    const Key& key = view.keys()[i];
    EXPECT_FALSE(key.isLetter) << key.id;
    EXPECT_GE(key.frame.x, 0) << key.id;
    EXPECT_LE(key.frame.maxX(), kDesignWidth + 1e-9) << key.id;
    EXPECT_GT(key.frame.width, 20) << key.id;
    // Only the emoji keys show a bubble when pressed. Paging keys, tabs, the page key and BACK do
    // not.
    const bool emoji = std::find(sheet.begin(), sheet.end(), key.id) != sheet.end();
    EXPECT_EQ(view.caps()[i].pops, emoji) << key.id;
    if (emoji) {
      EXPECT_EQ(view.caps()[i].label, key.id);
    }
  }
  // The tab of the group shown takes the letter-key colours, the others not.
  EXPECT_FALSE(view.caps()[*view.indexOf(emojiTab(0))].isSpecial);
  EXPECT_TRUE(view.caps()[*view.indexOf(emojiTab(1))].isSpecial);
  EXPECT_EQ(view.label(emojiTab(1)), "😀");
  EXPECT_EQ(view.label(kMode), "가");
}

TEST(EmojiPageLayout, FitsEveryPhoneWidthOnEveryPage) {
  for (const double width : {320.0, 360.0, 390.0, 430.0}) {
    for (size_t sheet = 0; sheet < EmojiCatalogue::sheets().size(); ++sheet) {
      // Rows and frames are computed without a view, which makes it cheap to try every sheet at
      // each width.
      const auto rows = rowsFor(Page::emoji, PageOptions{true, FieldPurpose::unknown, sheet});
      ASSERT_EQ(rows.size(), 4u);
      for (const Rect& f : layoutFrames(rows, {width, kDesignHeight})) {
        EXPECT_GE(f.x, LayoutMetrics::side - 1e-9) << width << " page " << sheet;
        // The small tolerance absorbs rounding from adding up key widths, so a row that fills the
        // width exactly still passes.
        EXPECT_LE(f.maxX(), width - LayoutMetrics::side + 1e-9) << width << " page " << sheet;
      }
    }
  }
}

TEST_F(EmojiPageTest, PagesForwardAndBackAcrossGroupsAndJumpsByTab) {
  const size_t count = EmojiCatalogue::sheets().size();
  touch({kMode, kEmoji});
  touch({kEmojiNext});
  EXPECT_EQ(controller.view().emojiSheet(), 1u);
  EXPECT_EQ(rowIds(0).front(), emojiOf(1).front());
  // The favourites take up one sheet, so sheet 1 already belongs to group 1 and its tab must be
  // the highlighted one.
  EXPECT_FALSE(controller.view().caps()[*controller.view().indexOf(emojiTab(1))].isSpecial);
  // The first tap goes from sheet 1 to sheet 0, and the second passes the start and lands on the
  // last sheet.
  touch({kEmojiPrev, kEmojiPrev});
  EXPECT_EQ(controller.view().emojiSheet(), count - 1);  // wraps to the flags' last page
  touch({kEmojiNext});
  EXPECT_EQ(controller.view().emojiSheet(), 0u);
  touch({emojiTab(4)});
  EXPECT_EQ(controller.view().emojiSheet(), EmojiCatalogue::firstSheetOf(4));
  EXPECT_EQ(rowIds(0).front(), EmojiCatalogue::groups()[4].emoji.front());
  // The page shown last is where the emoji page opens next time.
  touch({kMode});
  EXPECT_EQ(controller.view().page(), Page::hangul);
  touch({kMode, kEmoji});
  EXPECT_EQ(controller.view().emojiSheet(), EmojiCatalogue::firstSheetOf(4));
  // Paging, tabs and page changes must leave the field empty.
  EXPECT_EQ(host(), "");
}

TEST_F(EmojiPageTest, IsTwoTapsFromEveryPageAndOneBackToTheLetterPage) {
  struct Case {
    std::vector<std::string> toPage;  // how the user came to the page
    Page page;
    std::vector<std::string> toEmoji;
    Page back;  // where the letter-page key goes
    const char* backLabel;
  };
  // The letter pages need the page key first and so take two taps, while the number and symbol
  // pages have the emoji key themselves. Going back leads to the letter page last used, Hangul or
  // English.
  const std::vector<Case> cases{
      {{}, Page::hangul, {kMode, kEmoji}, Page::hangul, "가"},
      {{kLang}, Page::english, {kMode, kEmoji}, Page::english, "ABC"},
      {{kMode}, Page::number, {kEmoji}, Page::hangul, "가"},
      {{kMode, kSym}, Page::symbol, {kEmoji}, Page::hangul, "가"},
      {{kLang, kMode, kSym}, Page::symbol, {kEmoji}, Page::english, "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backLabel);
    for (const auto& id : c.toPage) touch({id});
    ASSERT_EQ(controller.view().page(), c.page);
    EXPECT_LE(c.toEmoji.size(), 2u);
    for (const auto& id : c.toEmoji) touch({id});
    ASSERT_EQ(controller.view().page(), Page::emoji);
    EXPECT_EQ(controller.view().label(kMode), c.backLabel);
    touch({kMode});
    EXPECT_EQ(controller.view().page(), c.back);
    // The cases share one keyboard, so each has to end on the Hangul page, where the next one's
    // taps begin.
    if (c.back == Page::english) touch({kLang});
    ASSERT_EQ(controller.view().page(), Page::hangul);
  }
  EXPECT_EQ(host(), "");
}

TEST_F(EmojiPageTest, TypesEmojiAfterKoreanAndBackspaceTakesEachWhole) {
  touch({"ㅇ", "ㅏ", "ㄴ", "ㄴ", "ㅕ", "ㅇ", kSpace, kMode, kEmoji, "😂"});
  EXPECT_EQ(host(), "안녕 😂");
  EXPECT_EQ(controller.view().page(), Page::emoji);  // the page stays for the next emoji
  // A family joined by ZWJ, a flag and a rainbow flag: one BACK each.
  for (const char* emoji : {"👨‍👩‍👧‍👦", "🇰🇷", "🏳️‍🌈", "🙇‍♀️"}) {
    // The search skips the favourites, so 0 is free to mean that the emoji was not found.
    size_t group = 0;
    const auto& groups = EmojiCatalogue::groups();
    for (size_t g = 1; g < groups.size(); ++g) {
      if (std::find(groups[g].emoji.begin(), groups[g].emoji.end(), emoji) != groups[g].emoji.end()) group = g;
    }
    ASSERT_GT(group, 0u) << emoji;
    // The tab opens the group's first sheet, and paging goes on until the emoji has a key. The
    // loop ends because paging wraps round all the sheets and the check above proved that the
    // emoji is on one of them.
    touch({emojiTab(group)});
    while (!controller.view().indexOf(emoji)) touch({kEmojiNext});
    touch({emoji});
    EXPECT_EQ(host(), std::string("안녕 😂") + emoji);
    controller.view().touchesBegan({{1, {frameOf(kBack).midX(), frameOf(kBack).midY()}}});
    controller.view().touchesEnded({{1, {frameOf(kBack).midX(), frameOf(kBack).midY()}}});
    // Read right after the finger lifts, before the clock moves, so one BACK must already have
    // removed the whole sequence and left the 😂 before it alone.
    EXPECT_EQ(host(), "안녕 😂") << emoji;
    queue.advance(0.5);
  }
  touch({kBack});
  EXPECT_EQ(host(), "안녕 ");
  // The page key returns to the Hangul page, and the new letter lands after the space that the
  // last BACK left in place.
  touch({kMode, "ㅎ"});
  EXPECT_EQ(host(), "안녕 ㅎ");
}

}  // namespace
}  // namespace fumblo::testing
