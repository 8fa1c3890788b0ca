// The document over the input-method protocol, against a field that applies
// requests at once but keys later (as GTK does) and answers with its
// surrounding text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "surface/key_ids.h"
#include "lagging_field.h"
#include "wayland/answer_clock.h"
#include "wayland/field_pace.h"
#include "wayland/field_prediction.h"
#include "wayland/surrounding_text_document.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"

namespace fumblo {
namespace {

// A password field shows its text masked, but a preedit as it is: the
// syllable being typed is committed as it changes (rewritten with BackSpace
// once the field has shown, by its length, what the key deletes), never
// shown. One that answers late (a browser's) keeps it as preedit, where a
// BackSpace would come after the commits around it.
TEST(SurroundingTextDocument, APrivateFieldNeverShowsTheSyllableUnmasked) {
  ManualQueue queue;
  LaggingField field(queue);
  field.purpose = 8;  // password
  field.masks = true;
  field.document.reset({"", 0, 0, 0, field.purpose});
  for (const auto& [jamo, rewrites] :
       std::vector<std::pair<std::string, size_t>>{{"ㅂ", 0}, {"비", 1}, {"빔", 1}, {"비미", 1}, {"밀", 1}}) {
    if (rewrites == 0) {
      field.document.insertText(jamo);
    } else {
      field.document.replaceBackward(rewrites, jamo);
    }
    for (int i = 0; i < 10 && field.document.unanswered() > 0; ++i) {
      queue.advance(AnswerClock::kAskEvery);
      field.runKeys();
    }
    EXPECT_EQ(field.preedit, "") << jamo;
  }
  EXPECT_EQ(field.before, "비밀");
  EXPECT_EQ(field.document.contextBeforeInput(), "비밀");

  // A browser's password field.
  field.stale = true;
  field.before.clear();
  field.document.reset({"", 0, 0, 0, field.purpose});
  field.document.insertText(" ");  // answered with the text from before it
  ASSERT_TRUE(field.document.answersLate());
  field.document.insertText("ㅂ");
  EXPECT_EQ(field.preedit, "ㅂ");
}

// A field tells its state after each request (a preedit too) and when the
// user touches it: only what it says while it owes no answer is the user's.
TEST(SurroundingTextDocument, WhatAFieldSaysOwingNoAnswerIsItsOwnNews) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});  // a new field: the syllable is preedit
  EXPECT_FALSE(field.document.awaitsAnswer());
  field.holdsAnswers = true;
  field.document.insertText("ㄱ");  // a preedit: nothing predicted
  EXPECT_EQ(field.preedit, "ㄱ");
  EXPECT_TRUE(field.document.awaitsAnswer());
  field.releaseAnswers();
  EXPECT_FALSE(field.document.awaitsAnswer());
  // A commit (the syllable left alone) is awaited until its answer,
  // however long that takes.
  field.holdsAnswers = true;
  queue.advance(SurroundingTextDocument::kPreeditCommitAfter);
  EXPECT_EQ(field.before, "ㄱ");
  queue.advance(AnswerClock::kAnswerWait * 4);
  EXPECT_TRUE(field.document.awaitsAnswer());
  field.releaseAnswers();
  EXPECT_FALSE(field.document.awaitsAnswer());
  // A preedit the field never answers is given up on (here one taken back
  // before it would be committed).
  field.silent = true;
  field.document.insertText("ㄴ");
  field.document.deleteBackward();
  ASSERT_EQ(field.preedit, "");
  EXPECT_TRUE(field.document.awaitsAnswer());
  queue.advance(AnswerClock::kAnswerWait);
  EXPECT_FALSE(field.document.awaitsAnswer());
  // Its text told again is no change of its own; a cursor moved is one,
  // even while an answer is owed.
  EXPECT_FALSE(field.document.fieldSaid({"ㄱ", 3, 3}));
  field.document.insertText("ㄷ");
  EXPECT_TRUE(field.document.fieldSaid({"ㄱ", 0, 0}));
}

// A syllable left alone is committed only once the compositor has told all
// it had: a deactivation on its way means the commit would reach the next
// field, so it is not sent.
TEST(SurroundingTextDocument, ASyllableLeftAloneIsNeverCommittedIntoTheNextField) {
  for (const bool focusLeft : {false, true}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.document.reset({"", 0, 0});  // a new field: the syllable is preedit
    field.document.insertText("가");
    ASSERT_EQ(field.preedit, "가");
    field.compositorLags = true;
    queue.advance(SurroundingTextDocument::kPreeditCommitAfter);
    EXPECT_EQ(field.before, "") << focusLeft;
    if (focusLeft) field.document.leave();
    field.compositorCatchesUp();
    EXPECT_EQ(field.before, focusLeft ? "" : "가") << focusLeft;
  }
}

// A field's syllable is preedit until the field has shown that it applies
// commits at once; then every syllable is committed as it changes (GTK and
// foot drop a preedit when the focus moves on, and a program acts on its
// text without it). A field that answers a commit with the text from before
// it (a browser, which also applies keys late) turns the preedit on again:
// its answer is no news, and a key rewrites only text the field has shown it
// holds. Each field starts out unknown, whatever the one before it did.
TEST(SurroundingTextDocument, FieldsThatAnswerLateGetTheSyllableAsPreedit) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  EXPECT_FALSE(field.document.answersPromptly());
  field.document.insertText("가");
  EXPECT_EQ(field.preedit, "가");
  // Each commit answered at once, a few times in a row.
  for (int i = 0; i < FieldPace::kPromptAnswersToTrust; ++i) field.document.insertText(" ");
  EXPECT_TRUE(field.document.answersPromptly());
  field.document.insertText("다");
  EXPECT_EQ(field.before, "가" + std::string(FieldPace::kPromptAnswersToTrust, ' ') + "다");
  EXPECT_EQ(field.preedit, "");
  // A key's result told again after the next commit went out is no sign of
  // a late field.
  field.repeatsKeyAnswers = true;
  field.document.deleteBackward();
  field.runKeys();
  field.document.insertText("라");
  EXPECT_FALSE(field.document.answersLate());
  field.repeatsKeyAnswers = false;
  field.backspaces = 0;

  // A password field tells nothing about the fields after it.
  field.masks = true;
  field.document.reset({"", 0, 0, 0, 8});
  field.before.clear();
  field.document.insertText("ㅂ");
  field.document.insertText(" ");
  field.masks = false;
  EXPECT_FALSE(field.document.answersLate());

  // A browser's field.
  field.stale = true;
  field.document.reset({"", 0, 0});
  field.before.clear();
  field.document.insertText("ㄹ");
  EXPECT_EQ(field.preedit, "ㄹ");
  queue.advance(SurroundingTextDocument::kPreeditCommitAfter);  // left alone: committed
  EXPECT_TRUE(field.document.answersLate());
  EXPECT_EQ(field.document.contextBeforeInput(), "ㄹ");  // its answer still says ""
  field.document.replaceBackward(1, "라");
  EXPECT_EQ(field.backspaces, 0);         // not before the field shows the ㄹ
  queue.advance(AnswerClock::kAskEvery);  // asked again, it does
  EXPECT_EQ(field.backspaces, 1);
  field.runKeys();
  EXPECT_EQ(field.preedit, "라");
  field.document.replaceBackward(1, "람");
  field.document.replaceBackward(1, "라마");
  EXPECT_EQ(field.before, "라");
  EXPECT_EQ(field.preedit, "마");
  EXPECT_EQ(field.backspaces, 1);
  EXPECT_EQ(field.document.contextBeforeInput(), "라마");
  queue.advance(SurroundingTextDocument::kPreeditCommitAfter);
  EXPECT_EQ(field.before, "라마");
  EXPECT_EQ(field.document.contextBeforeInput(), "라마");
  // The browser catches up: prompt answers in a row turn the preedit off.
  field.stale = false;
  for (int i = 0; i < FieldPace::kPromptAnswersToTrust; ++i) field.document.insertText(" ");
  EXPECT_TRUE(field.document.answersPromptly());
  // A late field's ways are not taken for the next one.
  field.stale = true;
  field.document.insertText("ㄱ");
  ASSERT_TRUE(field.document.answersLate());
  field.stale = false;
  field.before.clear();
  field.document.reset({"", 0, 0});
  EXPECT_FALSE(field.document.answersLate());
  EXPECT_FALSE(field.document.answersPromptly());
}

// A full field refuses a jamo. The keyboard, which took the jamo as typed,
// would rewrite it with BackSpace and delete the field's own text: the key
// waits until the field has shown it holds the jamo, and its refusal drops it.
TEST(SurroundingTextDocument, AFieldThatRefusesAnEditKeepsItsText) {
  ManualQueue queue;
  LaggingField field(queue);
  field.maxCharacters = 6;
  field.document.reset({"", 0, 0});
  for (const char* letter : {"a", "b", "c", "d", "e", "f"}) field.document.insertText(letter);
  ASSERT_FALSE(field.document.answersLate());
  field.holdsAnswers = true;  // the refusal is on its way while the next jamo comes
  field.document.insertText("ㄱ");
  field.document.replaceBackward(1, "가");
  EXPECT_EQ(field.backspaces, 0);
  field.releaseAnswers();
  queue.advance(1);
  field.runKeys();
  EXPECT_EQ(field.shown(), "abcdef");
  EXPECT_EQ(field.backspaces, 0);
  EXPECT_EQ(field.document.contextBeforeInput(), "abcdef");
}

// A browser under load (its password field here) answers a commit with its
// text from before it, then says nothing for a while: that is no refusal.
// A field that refuses says so each time it is asked; the BackSpace behind
// the commit waits until the field shows it, and the word comes out whole.
TEST(SurroundingTextDocument, ABrowserThatAnswersStaleThenFallsSilentHasNotRefused) {
  ManualQueue queue;
  LaggingField field(queue);
  field.purpose = 8;  // password
  field.masks = true;
  field.document.reset({"", 0, 0, 0, field.purpose});
  const auto settle = [&] {
    for (int i = 0; i < 100 && field.document.unanswered() > 0; ++i) {
      queue.advance(AnswerClock::kAskEvery);
      field.runKeys();
      field.catchUp();
    }
  };
  field.document.insertText("ㅂ");
  field.document.replaceBackward(1, "비");
  settle();
  ASSERT_EQ(field.before, "비");
  // Taps that came in a burst: the next two rewrites are made before the
  // field has answered any of them.
  field.stale = true;
  field.holdsAnswers = true;
  field.document.replaceBackward(1, "빔");
  field.document.replaceBackward(1, "비미");
  field.runKeys();
  field.releaseAnswersInTurn();  // the commit of 빔 goes, answered stale
  field.silent = true;           // and the browser is busy a while
  queue.advance(SurroundingTextDocument::kConfirmWait + 0.1);
  field.silent = false;
  settle();
  field.document.replaceBackward(1, "밀");
  settle();
  EXPECT_EQ(field.before, "비밀");
}

// A browser tells the keyboard's own text in ways of its own; none of them
// is the user's edit, which would end the word being composed.
TEST(SurroundingTextDocument, ABrowsersWaysOfTellingItsTextAreNotTheUsersEdits) {
  struct Case {
    const char* name;
    std::string text;
    uint32_t cursor;
    size_t unanswered;
  };
  for (const Case& c :
       {Case{"the text from before", "", 0, 1}, Case{"a no-break space", "가\u00A0", 5, 0},
        Case{"the cursor from before", "가 ", 0, 0}, Case{"the preedit as text", "가 나", 7, 0},
        Case{"an older preedit as text", "가 ㄴ", 7, 0}, Case{"the preedit after the cursor", "가 나", 4, 0}}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.silent = true;
    field.document.reset({"", 0, 0});
    field.document.insertText("가 ");
    field.document.fieldSaid({"", 0, 0});  // the browser answers late
    field.document.insertText("ㄴ");
    field.document.replaceBackward(1, "나");
    field.document.fieldSaid({c.text, c.cursor, c.cursor});
    EXPECT_EQ(field.document.contextBeforeInput(), "가 나") << c.name;
    EXPECT_EQ(field.document.contextAfterInput(), "") << c.name;
    EXPECT_EQ(field.document.unanswered(), c.unanswered) << c.name;
  }
}

// A browser that falls behind, taps coming back to back, tells a preedit
// it showed many jamo ago as its text: still no edit of the user's.
TEST(SurroundingTextDocument, APreeditShownLongAgoToldAsTextIsNotTheUsersEdit) {
  ManualQueue queue;
  LaggingField field(queue);
  field.silent = true;
  field.document.reset({"", 0, 0});
  field.document.insertText("가 ");
  field.document.fieldSaid({"", 0, 0});  // the browser answers late
  field.document.insertText("ㅇ");
  field.document.replaceBackward(1, "아");
  field.document.replaceBackward(1, "안");
  field.document.replaceBackward(1, "안ㄴ");
  field.document.replaceBackward(1, "녀");
  field.document.replaceBackward(1, "녕");
  field.document.fieldSaid({"가 ㅇ", 7, 7});
  EXPECT_EQ(field.document.contextBeforeInput(), "가 안녕");
  field.document.insertText(" ");
  EXPECT_EQ(field.document.contextBeforeInput(), "가 안녕 ");
}

// Firefox's BackSpace takes a sequence of emoji joined into one character
// apart, a member at a time: the keyboard presses it again until the whole
// character is gone, before anything typed after it.
TEST(SurroundingTextDocument, BackDeletesAJoinedEmojiWholeWhereTheFieldTakesItApart) {
  ManualQueue queue;
  LaggingField field(queue);
  field.takesApart = true;
  field.document.reset({"", 0, 0});
  field.document.insertText("가👨‍👩‍👧‍👦");
  field.document.deleteBackward();
  field.document.insertText("나");
  for (int i = 0; i < 8; ++i) {
    field.runKeys();
    queue.advance(0.05);
  }
  EXPECT_EQ(field.before, "가나");
  EXPECT_EQ(field.backspaces, 4);
  // A field that deletes the whole character gets one BackSpace.
  field.takesApart = false;
  field.document.insertText("👨‍👩‍👧‍👦");
  field.document.deleteBackward();
  for (int i = 0; i < 8; ++i) {
    field.runKeys();
    queue.advance(0.05);
  }
  EXPECT_EQ(field.before, "가나");
  EXPECT_EQ(field.backspaces, 5);
}

// Fields tell parts of their text as they lay it out: a browser's editable
// element leaves out a space after the cursor at the end of a block, and a
// text area (or LibreOffice) tells only the line (or sentence) the cursor is
// in. Neither is the user's edit: the word goes on being composed.
TEST(SurroundingTextDocument, AFieldThatTellsPartOfItsTextIsNotTheUser) {
  ManualQueue queue;
  LaggingField field(queue);
  field.silent = true;
  field.document.reset({"굵게 ", 6, 6});
  field.document.insertText("안");
  EXPECT_FALSE(field.document.fieldSaid({"굵게안", 9, 9}));
  EXPECT_EQ(field.document.contextBeforeInput(), "굵게안");
  EXPECT_EQ(field.document.contextAfterInput(), " ");
  field.document.insertText(" ");  // committed: 안 and the space
  EXPECT_FALSE(field.document.fieldSaid({"굵게안 ", 10, 10}));
  EXPECT_EQ(field.document.unanswered(), 0u);
  EXPECT_EQ(field.document.contextAfterInput(), " ");
  // Typing after a space at the end of a block, the browser drops the space.
  field.document.reset({"굵게 ", 7, 7});
  field.document.insertText("ㅇ");
  EXPECT_FALSE(field.document.fieldSaid({"굵게ㅇ", 9, 9}));
  field.document.replaceBackward(1, "아");
  EXPECT_FALSE(field.document.fieldSaid({"굵게아", 9, 9}));
  EXPECT_EQ(field.document.contextBeforeInput(), "굵게 아");
  // A space at the cursor still counts: it is what a BackSpace deletes.
  EXPECT_TRUE(field.document.fieldSaid({"굵게", 6, 6}));

  field.document.reset({"가\n", 4, 4});
  field.document.insertText("ㄴ");
  queue.advance(SurroundingTextDocument::kPreeditCommitAfter);  // left alone: committed
  ASSERT_EQ(field.document.unanswered(), 1u);
  EXPECT_FALSE(field.document.fieldSaid({"ㄴ", 3, 3}));  // its line only
  EXPECT_EQ(field.document.unanswered(), 0u);
  EXPECT_EQ(field.document.contextBeforeInput(), "가\nㄴ");
  // LibreOffice: the sentence being typed, with the preedit in it; a
  // window that could begin inside a word is no window.
  field.document.reset({"안녕.", 7, 7});
  field.document.insertText(" ");
  EXPECT_FALSE(field.document.fieldSaid({"안녕. ", 8, 8}));
  field.document.insertText("ㅂ");
  EXPECT_FALSE(field.document.fieldSaid({"ㅂ", 3, 3}));
  field.document.replaceBackward(1, "바");
  EXPECT_FALSE(field.document.fieldSaid({"바", 3, 3}));
  EXPECT_EQ(field.document.contextBeforeInput(), "안녕. 바");
  EXPECT_TRUE(field.document.fieldSaid({"녕. 바", 8, 8}));
  // A line that ends short of the text after the cursor is an edit.
  field.document.reset({"ab", 1, 1});
  field.document.insertText("c");
  EXPECT_TRUE(field.document.fieldSaid({"ac", 2, 2}));
  EXPECT_EQ(field.document.contextAfterInput(), "");
}

// Firefox under load: a preedit in the middle of the text is answered with
// the text from before it, less as many characters after the cursor.
TEST(SurroundingTextDocument, ABrowserThatCutsThePreeditOutOfItsOldTextIsNotTheUser) {
  ManualQueue queue;
  LaggingField field(queue);
  field.silent = true;
  field.document.reset({"hi", 1, 1});
  field.document.insertText(" ");
  field.document.fieldSaid({"hi", 1, 1});  // the text from before: a late field
  field.document.fieldSaid({"h i", 2, 2});
  field.document.insertText("ㄴ");
  ASSERT_EQ(field.preedit, "ㄴ");
  field.document.fieldSaid({"h ", 2, 2});
  field.document.replaceBackward(1, "나");
  EXPECT_EQ(field.preedit, "나");
  EXPECT_EQ(field.document.contextBeforeInput(), "h 나");
  EXPECT_EQ(field.document.contextAfterInput(), "i");
  // Once the syllable is committed, a character gone from after the cursor
  // is the user's edit.
  queue.advance(SurroundingTextDocument::kPreeditCommitAfter);
  ASSERT_EQ(field.preedit, "");
  field.document.fieldSaid({"h 나", 5, 5});
  EXPECT_EQ(field.document.contextBeforeInput(), "h 나");
  EXPECT_EQ(field.document.contextAfterInput(), "");
}

// Firefox under load may tell a text it held before its last answer (here:
// from before an arrow key) while edits are on their way: no news.
TEST(SurroundingTextDocument, AFormerTextToldAgainIsNotTheUsersEdit) {
  ManualQueue queue;
  LaggingField field(queue);
  field.silent = true;
  field.document.reset({"hi", 2, 2});
  field.document.adjustTextPosition(-1);
  field.document.fieldSaid({"hi", 1, 1});
  ASSERT_EQ(field.document.unanswered(), 0u);
  field.document.insertText(" ");
  field.document.fieldSaid({"hi", 2, 2});
  EXPECT_EQ(field.document.contextBeforeInput(), "h ");
  EXPECT_EQ(field.document.contextAfterInput(), "i");
  EXPECT_EQ(field.document.unanswered(), 1u);
  // With nothing on its way, it is the user's.
  field.document.fieldSaid({"h i", 2, 2});
  field.document.fieldSaid({"hi", 2, 2});
  EXPECT_EQ(field.document.contextBeforeInput(), "hi");
}

// Committed text is rewritten with the field's own BackSpace, and what
// follows waits until the field applied the key.
TEST(SurroundingTextDocument, ARewriteOfCommittedTextWaitsForTheFieldToApplyTheKey) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  field.document.insertText("a");
  EXPECT_EQ(field.before, "a");
  field.document.deleteBackward();
  field.document.insertText("b");
  EXPECT_EQ(field.before, "a");                         // the commit waits behind the key
  EXPECT_EQ(field.document.contextBeforeInput(), "b");  // what the field will hold
  field.runKeys();
  EXPECT_EQ(field.before, "b");
  EXPECT_EQ(field.document.unanswered(), 0u);
}

// The keyboard itself typing into fields that answer each commit with the
// text from before it (browsers) or that mask their text (password fields):
// Korean composes exactly, BACK inside a syllable too, and a jamo after a
// pause still joins the syllable before it.
TEST(SurroundingTextDocument, KoreanComposesInFieldsThatAnswerStaleOrMasked) {
  struct Case {
    const char* name;
    bool stale, masks;
  };
  for (const Case& c : {Case{"prompt", false, false}, Case{"stale", true, false}, Case{"masked", false, true},
                        Case{"stale and masked", true, true}}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.stale = c.stale;
    field.masks = c.masks;
    MemoryPreferences preferences;
    RecordingFeedback feedback;
    NameSetResources resources;
    KeyboardViewController controller({queue, field.document, preferences, feedback, resources});
    controller.viewDidLoad();
    controller.viewWillAppear();
    field.document.reset({"", 0, 0});
    controller.fieldDidChange();
    int n = 0;
    for (const char* key : {"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ", "SPACE", "ㅂ", "ㅣ", "ㅁ", "ㅣ", "ㄹ", "SPACE", "ㄱ",
                            "ㅏ", "PAUSE", "ㅇ", "BACK"}) {
      if (std::string(key) == "PAUSE") {  // the syllable is committed meanwhile
        queue.advance(SurroundingTextDocument::kPreeditCommitAfter + 0.5);
        field.runKeys();
        field.catchUp();
        continue;
      }
      const std::string id = std::string(key) == "SPACE"  ? keyid::kSpace
                             : std::string(key) == "BACK" ? keyid::kBack
                                                          : key;
      controller.keyPressed(id, {0.5, 0.5}, id);
      controller.keyReleased(id);
      field.runKeys();
      controller.textDidChange();
      if (++n % 2 == 0) field.catchUp();  // the true answer comes now and then
      controller.textDidChange();
      queue.advance(0.15);
    }
    for (int i = 0; i < 10; ++i) {  // what waits for answers that never come goes in time
      queue.advance(SurroundingTextDocument::kKeyAnswerWait);
      field.runKeys();
    }
    EXPECT_EQ(field.shown(), "한글 비밀 가") << c.name;
  }
}

// A tap moved the cursor, and the field tells so only with its answer to
// the next commit, typed where it was tapped (GTK on KWin): the word goes
// on being composed there, and only the keyboard's own jamo are in it.
TEST(SurroundingTextDocument, ACommitTypedWhereTheFieldWasTappedKeepsComposing) {
  ManualQueue queue;
  LaggingField field(queue);
  MemoryPreferences preferences;
  RecordingFeedback feedback;
  NameSetResources resources;
  KeyboardViewController controller({queue, field.document, preferences, feedback, resources});
  controller.viewDidLoad();
  controller.viewWillAppear();
  field.document.reset({"", 0, 0});
  controller.fieldDidChange();
  const auto type = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      const std::string id = std::string(key) == "SPACE" ? keyid::kSpace : key;
      field.holdsAnswers = true;  // the field answers after the key
      controller.keyPressed(id, {0.5, 0.5}, id);
      controller.keyReleased(id);
      field.runKeys();
      field.releaseAnswers();
      controller.textDidChange();
      queue.advance(0.15);
    }
    queue.advance(1);
  };
  type({"ㄱ", "ㅏ", "ㄴ", "ㅏ", "ㄷ", "ㅏ", "ㄹ", "ㅏ", "ㅁ"});
  ASSERT_EQ(field.shown(), "가나다람");
  ASSERT_TRUE(field.document.answersPromptly());
  field.after = field.before;  // tapped before the text, not told
  field.before.clear();
  type({"ㅎ", "ㅏ", "ㄴ", "SPACE"});
  EXPECT_EQ(field.shown(), "한 가나다람");
  EXPECT_EQ(field.document.contextBeforeInput(), "한 ");
}

// Where each request applies as it comes (input-method-v1), a commit while
// a preedit shows is preceded by the preedit taken away: some fields would
// begin the next preedit over the committed text. The field's answer to that
// shows the text unchanged, which is no sign of a late field.
TEST(SurroundingTextDocument, APreeditGoesBeforeACommitWhereEachRequestApplies) {
  ManualQueue queue;
  LaggingField field(queue);
  field.eachRequest = true;
  field.document.reset({"", 0, 0});
  field.document.insertText("ㄱ");
  field.document.replaceBackward(1, "가");
  field.document.insertText("ㄴ");
  EXPECT_EQ(field.requests,
            (std::vector<std::string>{"preedit ㄱ", "preedit 가", "preedit ", "commit 가", "preedit ㄴ"}));
  EXPECT_EQ(field.before, "가");
  EXPECT_FALSE(field.document.answersLate());
  field.document.replaceBackward(1, "나");
  for (const auto& [consonant, syllable] : {std::pair{"ㄷ", "다"}, {"ㄹ", "라"}, {"ㅁ", "마"}, {"ㅂ", "바"}}) {
    field.document.insertText(consonant);
    if (field.document.preedit().empty()) break;  // committed as typed from here on
    field.document.replaceBackward(1, syllable);
  }
  EXPECT_FALSE(field.document.answersLate());
  EXPECT_TRUE(field.document.answersPromptly());
}

TEST(SurroundingTextDocument, ATextTheKeyboardDidNotPredictIsTheFieldsOwn) {
  ManualQueue queue;
  LaggingField field(queue);
  field.before = "abc";
  field.document.reset({"abc", 3, 3});
  field.silent = true;
  field.document.insertText("d");
  EXPECT_EQ(field.document.contextBeforeInput(), "abcd");
  // The program replaced the text meanwhile: its word counts.
  field.document.fieldSaid({"xyz", 1, 1});
  EXPECT_EQ(field.document.contextBeforeInput(), "x");
  EXPECT_EQ(field.document.contextAfterInput(), "yz");
  EXPECT_EQ(field.document.unanswered(), 0u);
}

TEST(SurroundingTextDocument, AFieldThatNeverAnswersStillGetsEveryEditInOrder) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  field.silent = true;
  for (int i = 0; i < 100; ++i) {
    field.document.insertText("가");
    field.document.deleteBackward();
    field.runKeys();  // applied in turn, never told
    field.document.insertText("각");
    queue.advance(SurroundingTextDocument::kKeyAnswerWait);
  }
  // Each BackSpace waits a while for the field to show what it deletes.
  for (int i = 0; i < 2000; ++i) {
    queue.advance(AnswerClock::kAskEvery);
    field.runKeys();
  }
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "각";
  EXPECT_EQ(field.shown(), expected);
  EXPECT_LE(field.document.unanswered(), FieldPrediction::kMaxUnanswered);
  EXPECT_EQ(field.document.contextBeforeInput(), std::string(utf8Tail(expected)));
}

// A program that stops for a while (busy, or stopped by the system) applies
// the protocol's requests as soon as it runs again and keys only after them:
// what waits behind a key waits for the program however long it stops, so
// nothing overtakes the key, and the text comes out exactly as typed.
TEST(SurroundingTextDocument, AFieldThatStopsAWhileGetsEveryEditInOrder) {
  for (const double stop : {0.5, 2.0, AnswerClock::kStalledFieldWait - 0.5}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.document.reset({"", 0, 0});
    std::string expected;
    for (int i = 0; i < FieldPace::kPromptAnswersToTrust; ++i) {
      field.document.insertText("a");  // answered at once: a field that answers
      expected += "a";
    }
    ASSERT_TRUE(field.document.answersPromptly());
    for (int i = 0; i < 3; ++i) {
      field.document.insertText("ㄱ");
      field.document.replaceBackward(1, "가");
      queue.advance(AnswerClock::kAskEvery);
      field.runKeys();
      expected += "가";
    }
    ASSERT_EQ(field.document.contextBeforeInput(), expected);
    const std::string beforeStop = expected;
    field.holdsAnswers = true;  // stopped: it tells nothing and runs no keys
    for (double at = 0; at < stop; at += 0.18) {
      field.document.insertText("ㄱ");
      queue.advance(0.06);
      field.document.replaceBackward(1, "가");
      queue.advance(0.06);
      field.document.replaceBackward(1, "각");
      queue.advance(0.06);
      expected += "각";
    }
    queue.advance(stop - queue.now() + 1);
    EXPECT_EQ(field.before, beforeStop + "ㄱ") << stop;  // nothing went past the first BackSpace
    field.holdsAnswers = false;
    field.releaseAnswersInTurn();
    for (int i = 0; i < 200 && field.document.unanswered() > 0; ++i) {
      field.runKeys();
      queue.advance(AnswerClock::kAskEvery);
    }
    EXPECT_EQ(field.shown(), expected) << stop;
    EXPECT_EQ(field.document.contextBeforeInput(), expected) << stop;
  }
}

// A silence means a field is busy or stopped only where it has answered
// every edit in time: one that answers late or now and then (a browser) is
// not waited for longer than before.
TEST(SurroundingTextDocument, OnlyAFieldThatAnswersInTimeIsWaitedForWhenSilent) {
  for (const bool late : {false, true}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.stale = late;
    field.document.reset({"", 0, 0});
    for (int i = 0; i < FieldPace::kPromptAnswersToTrust; ++i) {
      field.document.insertText(" ");
      field.catchUp();
    }
    ASSERT_EQ(field.document.answersPromptly(), !late);
    field.document.insertText("ㄱ");
    queue.advance(SurroundingTextDocument::kPreeditCommitAfter);  // committed
    field.catchUp();
    field.holdsAnswers = true;  // from here on the field says nothing
    field.document.replaceBackward(1, "가");
    queue.advance(SurroundingTextDocument::kConfirmWait + SurroundingTextDocument::kKeyAnswerWait + 0.01);
    EXPECT_EQ(field.keys.holding(), !late) << late;
  }
}

// Taps far faster than the field answers: the rewrites wait behind each
// BackSpace until the field applied it, and none of the many edits still
// waiting to be sent is taken as the field's text (the field has not had
// them yet); the text comes out exactly as typed.
TEST(SurroundingTextDocument, EditsWaitingToBeSentAreNeverTakenAsTheFieldsText) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  for (int i = 0; i < FieldPace::kPromptAnswersToTrust; ++i) field.document.insertText(" ");
  constexpr int kSyllables = static_cast<int>(FieldPrediction::kMaxUnanswered);
  for (int i = 0; i < kSyllables; ++i) {
    field.document.insertText("ㄱ");
    field.document.replaceBackward(1, "가");
  }
  for (int i = 0; i < 4 * kSyllables && field.document.unanswered() > 0; ++i) {
    field.runKeys();
    queue.advance(AnswerClock::kAskEvery);
  }
  std::string expected(FieldPace::kPromptAnswersToTrust, ' ');
  for (int i = 0; i < kSyllables; ++i) expected += "가";
  EXPECT_EQ(field.shown(), expected);
  EXPECT_EQ(field.document.unanswered(), 0u);
}

// A keyboard slower than its taps sends a burst of commits before it reads
// any of the field's answers: the answers, read late and in order, are
// answers to those commits, never the field's own edits.
TEST(SurroundingTextDocument, AnswersReadLongAfterTheirCommitsAreStillAnswers) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  field.holdsAnswers = true;
  constexpr int kSyllables = 300;
  std::string expected;
  for (int i = 0; i < kSyllables; ++i) {
    field.document.insertText(i % 2 ? "나" : "가");
    expected += i % 2 ? "나" : "가";
  }
  field.releaseAnswersInTurn();
  EXPECT_EQ(field.document.unanswered(), 0u);
  EXPECT_EQ(field.shown(), expected);
  EXPECT_EQ(field.document.contextBeforeInput(), std::string(utf8Tail(expected)));
}

// Edits waiting for a field that does not answer are dropped when it loses
// the focus: none reaches the field that has it next.
TEST(SurroundingTextDocument, EditsForAFieldThatLostTheFocusReachNoOtherField) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  field.silent = true;
  field.document.insertText("a");
  field.document.deleteBackward();  // waits for the field to show the a
  for (int i = 0; i < 20; ++i) field.document.insertText("b");
  EXPECT_EQ(field.before, "a");  // the rest waits behind the BackSpace
  EXPECT_TRUE(field.keys.holding());
  field.document.leave();
  field.runKeys();
  EXPECT_EQ(field.before, "a");
  // The next field: nothing of the old one arrives, now or later.
  field.silent = false;
  field.before.clear();
  field.document.reset({"", 0, 0});
  queue.advance(10);
  field.runKeys();
  EXPECT_EQ(field.shown(), "");
  field.document.insertText("c");
  EXPECT_EQ(field.shown(), "c");
}

TEST(SurroundingTextDocument, SelectionsAndArrowsArePredictedAsTheFieldMovesThem) {
  ManualQueue queue;
  LaggingField field(queue);
  field.silent = true;
  field.document.reset({"가나다", 3, 6});  // 나 selected
  EXPECT_TRUE(field.document.hasSelection());
  field.document.adjustTextPosition(-1);  // collapses to the selection's start
  EXPECT_EQ(field.document.contextBeforeInput(), "가");
  EXPECT_EQ(field.document.contextAfterInput(), "나다");
  field.document.adjustTextPosition(2);
  EXPECT_EQ(field.document.contextBeforeInput(), "가나다");
  EXPECT_FALSE(field.document.hasSelection());
}

TEST(SurroundingTextDocument, ContentTypesMakeFieldsPrivateOrLowercase) {
  ManualQueue queue;
  LaggingField field(queue);
  struct Case {
    uint32_t hint, purpose;
    bool isPrivate, capitals;
  };
  // hints: 0x8 lowercase, 0x40 hidden text, 0x80 sensitive data;
  // purposes: 6 email, 8 password, 9 pin.
  for (const Case& c :
       {Case{0, 0, false, true}, Case{0, 8, true, false}, Case{0, 9, true, false}, Case{0x40, 0, true, false},
        Case{0x80, 0, true, false}, Case{0x8, 0, false, false}, Case{0, 6, false, false}}) {
    field.document.reset({"", 0, 0, c.hint, c.purpose});
    EXPECT_EQ(field.document.isPrivate(), c.isPrivate) << c.hint << " " << c.purpose;
    EXPECT_EQ(field.document.capitalizesSentences(), c.capitals) << c.hint << " " << c.purpose;
  }
}

}  // namespace
}  // namespace fumblo
