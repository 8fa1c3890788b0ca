/*
 * Exercises an in-memory text field through its editing calls and through the context it reports
 * before the cursor. Edits and cursor moves count user-perceived characters, not bytes. The
 * reported context can be cut short, absent or late while the text itself is intact, so the tests
 * compare the two separately.
 */
#include "support/memory_text_document.h"

#include <gtest/gtest.h>

#include "support/manual_queue.h"

namespace fumblo {
namespace {

TEST(MemoryTextDocument, DeletesOneUserPerceivedCharacter) {
  struct Case {
    const char* text;
    const char* after;
  };
  for (const Case& c : {Case{"ab가", "ab"}, Case{"가ㄱ", "가"}, Case{"x👍🏽", "x"},  // emoji + skin tone
                        Case{"x👩‍👩‍👧", "x"},                                // joiner sequence
                        Case{"a\r\n", "a"},                                              // CRLF
                        Case{"e\xCC\x81", ""},                                           // e + combining accent
                        Case{"ok\xFF", "ok"},                                            // a stray byte
                        Case{"", ""}}) {
    // Setting the text leaves the cursor at its end, so one backward delete takes the last
    // character, however many code points it spans.
    MemoryTextDocument doc;
    doc.setText(c.text);
    doc.deleteBackward();
    EXPECT_EQ(doc.text(), c.after) << c.text;
  }
}

TEST(MemoryTextDocument, EditsAtTheCursorAndMovesByCharacters) {
  MemoryTextDocument doc;
  doc.setText("가나다");
  doc.adjustTextPosition(-1);
  doc.insertText("X");
  EXPECT_EQ(doc.text(), "가나X다");
  // Moves beyond either end stop there: -100 lands on 0, and the later +100 lands on 4, the length
  // of the text.
  doc.adjustTextPosition(-100);
  EXPECT_EQ(doc.cursorCharacters(), 0u);
  doc.deleteBackward();  // nothing before the cursor
  EXPECT_EQ(doc.text(), "가나X다");
  doc.adjustTextPosition(100);
  EXPECT_EQ(doc.cursorCharacters(), 4u);
  doc.setCursorCharacters(1);
  EXPECT_EQ(doc.contextBeforeInput(), "가");
}

TEST(MemoryTextDocument, ContextCanBeAbsentOrCutShort) {
  MemoryTextDocument doc;
  doc.setText("안녕하세요");
  // The limit keeps the characters nearest the cursor, here the last two of five.
  doc.setContextLimit(2);
  EXPECT_EQ(doc.contextBeforeInput(), "세요");
  doc.setContextAbsent(true);
  EXPECT_FALSE(doc.contextBeforeInput().has_value());
  EXPECT_TRUE(doc.hasText());
}

TEST(MemoryTextDocument, ContextLagsBehindEdits) {
  ManualQueue clock(0);
  MemoryTextDocument doc(&clock);
  doc.setContextLag(0.2);
  doc.insertText("a");
  clock.advance(0.1);
  // With a lag of 0.2, "a" written at 0 shows from 0.2 and "b" written at 0.1 from 0.3. The reads
  // at 0.1, 0.25 and 0.35 therefore see nothing, then "a", then both.
  doc.insertText("b");
  EXPECT_EQ(doc.contextBeforeInput(), "");
  clock.advance(0.15);
  EXPECT_EQ(doc.contextBeforeInput(), "a");
  clock.advance(0.1);
  EXPECT_EQ(doc.contextBeforeInput(), "ab");
}

TEST(MemoryTextDocument, RecordsKeyboardSwitches) {
  MemoryTextDocument doc;
  EXPECT_FALSE(doc.needsInputModeSwitchKey());
  doc.setNeedsInputModeSwitchKey(true);
  doc.advanceToNextInputMode();
  EXPECT_TRUE(doc.needsInputModeSwitchKey());
  EXPECT_EQ(doc.inputModeSwitches(), 1);
}

}  // namespace
}  // namespace fumblo
