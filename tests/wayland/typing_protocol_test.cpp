// How the Wayland keyboard reaches a field: the keymap its virtual keyboard
// types with, the ordered outbox of keys and requests, and the document over
// the input-method protocol, against a field that applies requests at once
// but keys later (as GTK does) and answers with its surrounding text.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>
#include <set>

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/graphemes.h"
#include "platform/memory_preferences.h"
#include "platform/resources.h"
#include "platform/utf8.h"
#include "surface/key_ids.h"
#include "platform/manual_queue.h"
#include "wayland/input_method_document.h"
#include "wayland/key_outbox.h"
#include "wayland/keymap.h"
#include "wayland/keys_document.h"

namespace fumblo {
namespace {

// The length in bytes of text's last code point.
size_t utf8LastCodePoint(const std::string& text) { return text.size() - previousCodePointStart(text, text.size()); }

// The keysym a program reads for a key of a keymap text.
class CompiledKeymap {
 public:
  explicit CompiledKeymap(const std::string& text)
      : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)),
        keymap_(xkb_keymap_new_from_string(context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                           XKB_KEYMAP_COMPILE_NO_FLAGS)),
        state_(keymap_ ? xkb_state_new(keymap_) : nullptr) {}
  ~CompiledKeymap() {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  bool ok() const { return state_ != nullptr; }
  char32_t character(uint32_t evdev) const { return xkb_state_key_get_utf32(state_, evdev + 8); }
  xkb_keysym_t keysym(uint32_t evdev) const { return xkb_state_key_get_one_sym(state_, evdev + 8); }

 private:
  xkb_context* context_;
  xkb_keymap* keymap_;
  xkb_state* state_;
};

TEST(Keymap, EveryKeyTypesItsCharacterInTheKeymapAProgramCompiles) {
  Keymap keymap;
  const std::u32string text = U"aZ ~가힣ㄱ€😀";
  std::vector<uint32_t> codes;
  for (char32_t c : text) codes.push_back(keymap.code(c));
  const CompiledKeymap compiled(keymap.text());
  ASSERT_TRUE(compiled.ok());
  for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(compiled.character(codes[i]), text[i]) << i;
  EXPECT_EQ(compiled.keysym(Keymap::code(NamedKey::backspace)), XKB_KEY_BackSpace);
  EXPECT_EQ(compiled.keysym(Keymap::code(NamedKey::enter)), XKB_KEY_Return);
  EXPECT_EQ(compiled.keysym(Keymap::code(NamedKey::left)), XKB_KEY_Left);
  EXPECT_EQ(compiled.keysym(keymap.code(U'\n')), XKB_KEY_Return);
}

TEST(Keymap, OnlyNewCharactersChangeTheKeymapAndTheOldestGivesWay) {
  Keymap keymap;
  keymap.code(U'a');
  EXPECT_EQ(keymap.generation(), 0u);  // ASCII always has a key
  keymap.code(U'가');
  keymap.code(U'가');
  EXPECT_EQ(keymap.generation(), 1u);
  // Fill every shared key, touching 가 again so it stays.
  const size_t shared = Keymap::sharedKeys();
  std::set<uint32_t> used;
  for (char32_t c = U'나'; c < U'나' + shared - 1; ++c) used.insert(keymap.code(c));
  const uint32_t ga = keymap.code(U'가');
  EXPECT_EQ(used.size(), shared - 1);
  const uint32_t newcomer = keymap.code(U'힣');  // no free key: the least recent (나) gives way
  EXPECT_NE(newcomer, ga);
  const CompiledKeymap compiled(keymap.text());
  ASSERT_TRUE(compiled.ok());
  EXPECT_EQ(compiled.character(newcomer), U'힣');
  EXPECT_EQ(compiled.character(ga), U'가');
}

// Every code the keyboard may press and what it means to a program that
// reads codes (browsers, X programs): a key that types the same character
// on a US keyboard, an editing key the keyboard means, or nothing at all.
TEST(Keymap, EveryCodeMeansOnlyWhatItTypes) {
  const std::string homes = " 1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
  // The US keyboard's code of each character above, in the same order.
  const std::vector<uint32_t> homeCodes{57, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17, 18,
                                        19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 36,
                                        37, 38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53};
  std::map<uint32_t, std::string> meaning;
  for (size_t i = 0; i < homes.size(); ++i) meaning[homeCodes[i]] = std::string(1, homes[i]);
  const std::map<uint32_t, std::string> named{{14, "BackSpace"}, {15, "Tab"}, {28, "Return"}, {103, "Up"},
                                              {105, "Left"},      {106, "Right"}, {108, "Down"}};
  meaning.insert(named.begin(), named.end());
  // Nothing: undefined codes, F13..F24, the ISO and Japanese writing keys.
  for (const uint32_t code : {84u, 86u, 89u, 124u, 195u, 196u, 197u, 198u, 199u, 240u}) meaning[code] = "";
  for (uint32_t code = 183; code <= 194; ++code) meaning[code] = "";
  std::vector<uint32_t> listed;
  for (const auto& [code, what] : meaning) listed.push_back(code);
  EXPECT_EQ(Keymap::codesInUse(), listed);

  // Codes that make programs act: Escape, modifiers, locks, F1..F12,
  // navigation and editing, the keypad, media, power and menus.
  std::set<uint32_t> acting{1, 29, 42, 54, 56, 58, 69, 70, 97, 99, 100, 102, 104, 107, 109, 110, 111,
                            113, 114, 115, 116, 119, 125, 126, 127, 139, 142, 143, 158, 159, 172};
  for (uint32_t code = 59; code <= 68; ++code) acting.insert(code);  // F1..F10
  acting.insert({87, 88});                                           // F11, F12
  for (uint32_t code = 71; code <= 83; ++code) acting.insert(code);  // keypad
  acting.insert({55, 96, 98, 117, 118, 121, 179, 180});              // keypad
  for (uint32_t code = 128; code <= 138; ++code) acting.insert(code);  // stop, undo, copy, paste, ...
  for (uint32_t code = 163; code <= 171; ++code) acting.insert(code);  // media
  for (const uint32_t code : Keymap::codesInUse()) EXPECT_FALSE(acting.count(code)) << code;

  // Compiled as a program compiles it, with every shared key taken: each
  // code types what the table says, and every code fits an X keycode.
  Keymap keymap;
  for (size_t i = 0; i < homes.size(); ++i) EXPECT_EQ(keymap.code(static_cast<char32_t>(homes[i])), homeCodes[i]);
  std::map<uint32_t, char32_t> shared;
  const std::u32string others = U"AZ!~가힣ㅋㅠ€😀";
  for (const char32_t c : others) shared[keymap.code(c)] = c;
  const CompiledKeymap compiled(keymap.text());
  ASSERT_TRUE(compiled.ok());
  for (const auto& [code, what] : meaning) {
    EXPECT_LE(code + 8, 255u);
    if (named.count(code)) {
      char name[32];
      xkb_keysym_get_name(compiled.keysym(code), name, sizeof name);
      EXPECT_EQ(name, what) << code;
    } else if (!what.empty()) {
      EXPECT_EQ(compiled.character(code), static_cast<char32_t>(what[0])) << code;
    } else if (shared.count(code)) {
      EXPECT_EQ(compiled.character(code), shared.at(code)) << code;
      EXPECT_EQ(meaning.at(code), "") << code;
    }
  }
  EXPECT_EQ(shared.size(), others.size());
}

// Compatibility jamo (ㅋㅋ, ㅠㅠ) go as Unicode keysyms: the legacy Hangul
// keysyms reach X programs as conjoining jamo, other characters.
TEST(Keymap, LoneJamoTypeThemselvesInXPrograms) {
  Keymap keymap;
  for (const char32_t jamo : {U'ㄱ', U'ㅋ', U'ㅠ', U'ㅣ', U'ㆎ'}) {
    EXPECT_EQ(keymap.keysym(keymap.code(jamo)), 0x1000000u + jamo) << static_cast<uint32_t>(jamo);
  }
}

// A virtual keyboard that records what it sent.
struct RecordingSink : KeySink {
  std::vector<std::string> sent;  // "keymap", or a key's evdev code
  std::vector<std::function<void()>> handled;
  std::string lastKeymap;
  void uploadKeymap(const std::string& text) override {
    sent.push_back("keymap");
    lastKeymap = text;
  }
  void tap(uint32_t code, uint32_t) override { sent.push_back(std::to_string(code)); }
  void whenHandled(std::function<void()> done) override { handled.push_back(std::move(done)); }
  void compositorCatchesUp() {
    auto callbacks = std::exchange(handled, {});
    for (auto& callback : callbacks) callback();
  }
};

TEST(KeyOutbox, KeysAfterANewKeymapWaitUntilItSettled) {
  ManualQueue queue;
  RecordingSink sink;
  KeyOutbox keys(sink, queue);
  keys.prepare();
  sink.compositorCatchesUp();
  queue.advance(KeyOutbox::kKeymapSettle);
  keys.type("a가b");
  // "a" goes at once; 가 needs a new keymap, and b waits behind it.
  const std::string a = std::to_string(Keymap().code(U'a'));
  ASSERT_EQ(sink.sent, (std::vector<std::string>{"keymap", a, "keymap"}));
  EXPECT_TRUE(keys.holding());
  queue.advance(1);  // the compositor has not handled it yet
  EXPECT_EQ(sink.sent.size(), 3u);
  sink.compositorCatchesUp();
  queue.advance(KeyOutbox::kKeymapSettle / 2);
  EXPECT_EQ(sink.sent.size(), 3u);
  queue.advance(KeyOutbox::kKeymapSettle / 2);
  ASSERT_EQ(sink.sent.size(), 5u);
  const CompiledKeymap compiled(sink.lastKeymap);
  EXPECT_EQ(compiled.character(std::stoul(sink.sent[3])), U'가');
  EXPECT_EQ(compiled.character(std::stoul(sink.sent[4])), U'b');
}

// An X program that fell behind reads old presses with the newest keymap: a
// key that changes meaning must not have been pressed for a while.
TEST(KeyOutbox, AKeyChangesMeaningOnlyLongAfterItsLastPress) {
  ManualQueue queue;
  RecordingSink sink;
  KeyOutbox keys(sink, queue);
  keys.prepare();
  // Types one character, the compositor and the program keeping up.
  const auto typeNow = [&](const std::string& text) {
    keys.type(text);
    sink.compositorCatchesUp();
    queue.advance(KeyOutbox::kKeymapSettle);
  };
  std::vector<std::string> characters;
  for (size_t i = 0; i < Keymap::sharedKeys(); ++i) characters.push_back(utf8Of(U'가' + static_cast<char32_t>(i)));
  sink.compositorCatchesUp();
  queue.advance(KeyOutbox::kKeymapSettle);
  // 가, the least recent, is pressed once its keymap settled.
  const double firstPress = queue.now() + KeyOutbox::kKeymapSettle;
  for (const std::string& c : characters) typeNow(c);  // every shared key, 0.05 s apart
  const size_t sent = sink.sent.size();
  keys.type("힣a");  // 힣 must take 가's key; a waits behind it, in order
  EXPECT_TRUE(keys.holding());
  EXPECT_EQ(sink.sent.size(), sent);
  queue.advance(firstPress + KeyOutbox::kReuseAge - queue.now() - 0.01);
  EXPECT_EQ(sink.sent.size(), sent);
  queue.advance(0.01);
  ASSERT_EQ(sink.sent.size(), sent + 1);
  EXPECT_EQ(sink.sent.back(), "keymap");
  sink.compositorCatchesUp();
  queue.advance(KeyOutbox::kKeymapSettle);
  ASSERT_EQ(sink.sent.size(), sent + 3);
  const CompiledKeymap compiled(sink.lastKeymap);
  EXPECT_EQ(compiled.character(std::stoul(sink.sent[sent + 1])), U'힣');
  EXPECT_EQ(compiled.character(std::stoul(sink.sent[sent + 2])), U'a');
  // At a typist's pace the least recent key is older than that: each
  // character takes one at once, after one keymap.
  for (const std::string& c : characters) {
    queue.advance(0.15);
    const size_t before = sink.sent.size();
    typeNow(c);
    EXPECT_EQ(sink.sent.size(), before + 2) << c;
  }
}

TEST(KeyOutbox, ABarrierHoldsRequestsUntilReleasedOrTimedOut) {
  ManualQueue queue;
  RecordingSink sink;
  KeyOutbox keys(sink, queue);
  keys.prepare();
  sink.compositorCatchesUp();
  queue.advance(KeyOutbox::kKeymapSettle);
  std::vector<std::string> order;
  keys.press(NamedKey::backspace);
  keys.barrier(1, 0.25);
  keys.run([&] { order.push_back("first"); });
  keys.barrier(2, 0.25);
  keys.run([&] { order.push_back("second"); });
  EXPECT_TRUE(order.empty());
  keys.release(2);  // one answer covering both
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  keys.barrier(3, 0.25);
  keys.run([&] { order.push_back("third"); });
  queue.advance(0.24);
  EXPECT_EQ(order.size(), 2u);
  queue.advance(0.01);  // a field that never answers still gets everything
  EXPECT_EQ(order.back(), "third");
}

// A field like GTK's: requests apply when committed, keys only when its event
// queue runs; it then tells its surrounding text.
class LaggingField : public InputMethodChannel, public KeySink {
 public:
  explicit LaggingField(ManualQueue& queue) : keys(*this, queue), document(*this, keys, queue) {
    keys.prepare();
    for (auto& callback : std::exchange(handled_, {})) callback();
    queue.advance(KeyOutbox::kKeymapSettle);
  }

  void commitString(const std::string& text) override {
    requests.push_back("commit " + text);
    pendingText_ += text;
    if (eachRequest) commit();
  }
  void setPreedit(const std::string& text) override {
    if (eachRequest && text == preedit) return;
    requests.push_back("preedit " + text);
    pendingPreedit_ = text;
    if (eachRequest) {
      preedit = text;
      answer();
    }
  }
  bool appliesEachRequest() const override { return eachRequest; }
  void commit() override {
    if (eachRequest && pendingText_.empty()) return;
    // A key's answer told again, late (GTK does this now and then).
    if (auto again = std::exchange(repeated_, std::nullopt)) answerWith(*again);
    const std::string was = before;
    if (Graphemes().boundaries(before + pendingText_).size() - 1 <= maxCharacters) before += pendingText_;
    pendingText_.clear();
    preedit = pendingPreedit_;
    if (stale) {
      // A browser: the first answer shows the text from before the commit.
      answerWith(was);
      stalePending_ = true;
    } else {
      answer();
    }
  }
  void uploadKeymap(const std::string&) override {}
  // The compositor handles each request at once, unless it lags.
  void whenHandled(std::function<void()> done) override {
    if (compositorLags) {
      handled_.push_back(std::move(done));
    } else {
      done();
    }
  }
  void compositorCatchesUp() {
    for (auto& callback : std::exchange(handled_, {})) callback();
  }
  void tap(uint32_t code, uint32_t) override {
    queuedKeys_.push_back(code);
    if (code == Keymap::code(NamedKey::backspace)) ++backspaces;
  }

  // The field's event queue runs.
  void runKeys() {
    for (uint32_t code : std::exchange(queuedKeys_, {})) {
      if (code == Keymap::code(NamedKey::backspace) && !before.empty() && takesApart) {
        // Firefox: the last code point, and a joiner before it.
        before.resize(before.size() - utf8LastCodePoint(before));
        if (before.ends_with("\u200D")) before.resize(before.size() - 3);
      } else if (code == Keymap::code(NamedKey::backspace) && !before.empty()) {
        before.resize(before.size() - graphemes_.last(before).size());
      } else if (code == Keymap::code(NamedKey::left) && !before.empty()) {
        const auto last = graphemes_.last(before);
        after.insert(0, last);
        before.resize(before.size() - last.size());
      }
      answer();
      if (repeatsKeyAnswers) repeated_ = before;
    }
  }
  void answer() { answerWith(before); }
  // A stale field's later, true answer.
  void catchUp() {
    if (std::exchange(stalePending_, false)) answer();
  }
  void answerWith(const std::string& shownBefore) {
    if (silent) return;
    if (holdsAnswers) {
      heldAnswers_.push_back(shownBefore);
      return;
    }
    tell(shownBefore);
  }
  void tell(const std::string& shownBefore) {
    std::string text = shownBefore + after;
    if (masks) {
      const size_t characters = Graphemes().boundaries(text).size() - 1;
      text.clear();
      for (size_t i = 0; i < characters; ++i) text += "●";
    }
    const auto cursor = static_cast<uint32_t>(masks ? text.size() : shownBefore.size());
    document.fieldSaid({text, cursor, cursor, hint, purpose});
  }
  std::string shown() const { return before + preedit + after; }
  void releaseAnswers() {
    holdsAnswers = false;
    for (const auto& shownBefore : std::exchange(heldAnswers_, {})) answerWith(shownBefore);
  }
  // The held answers told one by one, as a field's queue does: what the
  // keyboard sends meanwhile is answered after them.
  void releaseAnswersInTurn() {
    while (!heldAnswers_.empty()) {
      const std::string next = heldAnswers_.front();
      heldAnswers_.erase(heldAnswers_.begin());
      tell(next);
    }
    holdsAnswers = false;
  }

  std::string before, after, preedit;
  uint32_t hint = 0, purpose = 0;
  bool silent = false;
  bool stale = false;  // answers each commit first with the text before it
  bool masks = false;  // answers with its text masked (a password field)
  int backspaces = 0;  // BackSpace keys sent
  size_t maxCharacters = SIZE_MAX;  // a commit that would go beyond is refused
  bool holdsAnswers = false;  // answers wait for releaseAnswers()
  bool repeatsKeyAnswers = false;  // tells a key's result again at the next commit
  bool compositorLags = false;  // round trips wait for compositorCatchesUp()
  bool takesApart = false;  // BackSpace deletes one code point, not a character
  bool eachRequest = false;  // applies and answers each request as it comes (KWin)
  std::vector<std::string> requests;  // "commit TEXT", "preedit TEXT"
  KeyOutbox keys;
  InputMethodDocument document;

 private:
  std::string pendingText_, pendingPreedit_;
  std::vector<std::string> heldAnswers_;
  std::optional<std::string> repeated_;
  bool stalePending_ = false;
  std::vector<uint32_t> queuedKeys_;
  std::vector<std::function<void()>> handled_;
  Graphemes graphemes_;
};

// A password field shows its text masked, but a preedit as it is: the
// syllable being typed is committed as it changes (rewritten with BackSpace
// once the field has shown, by its length, what the key deletes), never
// shown. One that answers late (a browser's) keeps it as preedit, where a
// BackSpace would come after the commits around it.
TEST(InputMethodDocument, APrivateFieldNeverShowsTheSyllableUnmasked) {
  ManualQueue queue;
  LaggingField field(queue);
  field.purpose = 8;  // password
  field.masks = true;
  field.document.reset({"", 0, 0, 0, field.purpose});
  for (const auto& [jamo, rewrites] : std::vector<std::pair<std::string, size_t>>{
           {"ㅂ", 0}, {"비", 1}, {"빔", 1}, {"비미", 1}, {"밀", 1}}) {
    if (rewrites == 0) {
      field.document.insertText(jamo);
    } else {
      field.document.replaceBackward(rewrites, jamo);
    }
    for (int i = 0; i < 10 && field.document.unanswered() > 0; ++i) {
      queue.advance(InputMethodDocument::kAskEvery);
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
TEST(InputMethodDocument, WhatAFieldSaysOwingNoAnswerIsItsOwnNews) {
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
  queue.advance(InputMethodDocument::kPreeditCommitAfter);
  EXPECT_EQ(field.before, "ㄱ");
  queue.advance(InputMethodDocument::kAnswerWait * 4);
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
  queue.advance(InputMethodDocument::kAnswerWait);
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
TEST(InputMethodDocument, ASyllableLeftAloneIsNeverCommittedIntoTheNextField) {
  for (const bool focusLeft : {false, true}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.document.reset({"", 0, 0});  // a new field: the syllable is preedit
    field.document.insertText("가");
    ASSERT_EQ(field.preedit, "가");
    field.compositorLags = true;
    queue.advance(InputMethodDocument::kPreeditCommitAfter);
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
TEST(InputMethodDocument, FieldsThatAnswerLateGetTheSyllableAsPreedit) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  EXPECT_FALSE(field.document.answersPromptly());
  field.document.insertText("가");
  EXPECT_EQ(field.preedit, "가");
  // Each commit answered at once, a few times in a row.
  for (int i = 0; i < InputMethodDocument::kPromptAnswersToTrust; ++i) field.document.insertText(" ");
  EXPECT_TRUE(field.document.answersPromptly());
  field.document.insertText("다");
  EXPECT_EQ(field.before, "가" + std::string(InputMethodDocument::kPromptAnswersToTrust, ' ') + "다");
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
  queue.advance(InputMethodDocument::kPreeditCommitAfter);  // left alone: committed
  EXPECT_TRUE(field.document.answersLate());
  EXPECT_EQ(field.document.contextBeforeInput(), "ㄹ");  // its answer still says ""
  field.document.replaceBackward(1, "라");
  EXPECT_EQ(field.backspaces, 0);  // not before the field shows the ㄹ
  queue.advance(InputMethodDocument::kAskEvery);  // asked again, it does
  EXPECT_EQ(field.backspaces, 1);
  field.runKeys();
  EXPECT_EQ(field.preedit, "라");
  field.document.replaceBackward(1, "람");
  field.document.replaceBackward(1, "라마");
  EXPECT_EQ(field.before, "라");
  EXPECT_EQ(field.preedit, "마");
  EXPECT_EQ(field.backspaces, 1);
  EXPECT_EQ(field.document.contextBeforeInput(), "라마");
  queue.advance(InputMethodDocument::kPreeditCommitAfter);
  EXPECT_EQ(field.before, "라마");
  EXPECT_EQ(field.document.contextBeforeInput(), "라마");
  // The browser catches up: prompt answers in a row turn the preedit off.
  field.stale = false;
  for (int i = 0; i < InputMethodDocument::kPromptAnswersToTrust; ++i) field.document.insertText(" ");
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
TEST(InputMethodDocument, AFieldThatRefusesAnEditKeepsItsText) {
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

// A browser tells the keyboard's own text in ways of its own; none of them
// is the user's edit, which would end the word being composed.
TEST(InputMethodDocument, ABrowsersWaysOfTellingItsTextAreNotTheUsersEdits) {
  struct Case {
    const char* name;
    std::string text;
    uint32_t cursor;
    size_t unanswered;
  };
  for (const Case& c : {Case{"the text from before", "", 0, 1}, Case{"a no-break space", "가\u00A0", 5, 0},
                        Case{"the cursor from before", "가 ", 0, 0}, Case{"the preedit as text", "가 나", 7, 0},
                        Case{"an older preedit as text", "가 ㄴ", 7, 0},
                        Case{"the preedit after the cursor", "가 나", 4, 0}}) {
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
TEST(InputMethodDocument, APreeditShownLongAgoToldAsTextIsNotTheUsersEdit) {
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
TEST(InputMethodDocument, BackDeletesAJoinedEmojiWholeWhereTheFieldTakesItApart) {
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
TEST(InputMethodDocument, AFieldThatTellsPartOfItsTextIsNotTheUser) {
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
  queue.advance(InputMethodDocument::kPreeditCommitAfter);  // left alone: committed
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
TEST(InputMethodDocument, ABrowserThatCutsThePreeditOutOfItsOldTextIsNotTheUser) {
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
  queue.advance(InputMethodDocument::kPreeditCommitAfter);
  ASSERT_EQ(field.preedit, "");
  field.document.fieldSaid({"h 나", 5, 5});
  EXPECT_EQ(field.document.contextBeforeInput(), "h 나");
  EXPECT_EQ(field.document.contextAfterInput(), "");
}

// Firefox under load may tell a text it held before its last answer (here:
// from before an arrow key) while edits are on their way: no news.
TEST(InputMethodDocument, AFormerTextToldAgainIsNotTheUsersEdit) {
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
TEST(InputMethodDocument, ARewriteOfCommittedTextWaitsForTheFieldToApplyTheKey) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  field.document.insertText("a");
  EXPECT_EQ(field.before, "a");
  field.document.deleteBackward();
  field.document.insertText("b");
  EXPECT_EQ(field.before, "a");  // the commit waits behind the key
  EXPECT_EQ(field.document.contextBeforeInput(), "b");  // what the field will hold
  field.runKeys();
  EXPECT_EQ(field.before, "b");
  EXPECT_EQ(field.document.unanswered(), 0u);
}

// The keyboard itself typing into fields that answer each commit with the
// text from before it (browsers) or that mask their text (password fields):
// Korean composes exactly, BACK inside a syllable too, and a jamo after a
// pause still joins the syllable before it.
TEST(InputMethodDocument, KoreanComposesInFieldsThatAnswerStaleOrMasked) {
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
        queue.advance(InputMethodDocument::kPreeditCommitAfter + 0.5);
        field.runKeys();
        field.catchUp();
        continue;
      }
      const std::string id = std::string(key) == "SPACE" ? keyid::kSpace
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
      queue.advance(InputMethodDocument::kKeyAnswerWait);
      field.runKeys();
    }
    EXPECT_EQ(field.shown(), "한글 비밀 가") << c.name;
  }
}

// A tap moved the cursor, and the field tells so only with its answer to
// the next commit, typed where it was tapped (GTK on KWin): the word goes
// on being composed there, and only the keyboard's own jamo are in it.
TEST(InputMethodDocument, ACommitTypedWhereTheFieldWasTappedKeepsComposing) {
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
TEST(InputMethodDocument, APreeditGoesBeforeACommitWhereEachRequestApplies) {
  ManualQueue queue;
  LaggingField field(queue);
  field.eachRequest = true;
  field.document.reset({"", 0, 0});
  field.document.insertText("ㄱ");
  field.document.replaceBackward(1, "가");
  field.document.insertText("ㄴ");
  EXPECT_EQ(field.requests, (std::vector<std::string>{"preedit ㄱ", "preedit 가", "preedit ", "commit 가",
                                                        "preedit ㄴ"}));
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

TEST(InputMethodDocument, ATextTheKeyboardDidNotPredictIsTheFieldsOwn) {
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

TEST(InputMethodDocument, AFieldThatNeverAnswersStillGetsEveryEditInOrder) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  field.silent = true;
  for (int i = 0; i < 100; ++i) {
    field.document.insertText("가");
    field.document.deleteBackward();
    field.runKeys();  // applied in turn, never told
    field.document.insertText("각");
    queue.advance(InputMethodDocument::kKeyAnswerWait);
  }
  // Each BackSpace waits a while for the field to show what it deletes.
  for (int i = 0; i < 2000; ++i) {
    queue.advance(InputMethodDocument::kAskEvery);
    field.runKeys();
  }
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "각";
  EXPECT_EQ(field.shown(), expected);
  EXPECT_LE(field.document.unanswered(), InputMethodDocument::kMaxUnanswered);
  EXPECT_EQ(field.document.contextBeforeInput(), std::string(utf8Tail(expected)));
}

// A program that stops for a while (busy, or stopped by the system) applies
// the protocol's requests as soon as it runs again and keys only after them:
// what waits behind a key waits for the program however long it stops, so
// nothing overtakes the key, and the text comes out exactly as typed.
TEST(InputMethodDocument, AFieldThatStopsAWhileGetsEveryEditInOrder) {
  for (const double stop : {0.5, 2.0, InputMethodDocument::kStalledFieldWait - 0.5}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.document.reset({"", 0, 0});
    std::string expected;
    for (int i = 0; i < InputMethodDocument::kPromptAnswersToTrust; ++i) {
      field.document.insertText("a");  // answered at once: a field that answers
      expected += "a";
    }
    ASSERT_TRUE(field.document.answersPromptly());
    for (int i = 0; i < 3; ++i) {
      field.document.insertText("ㄱ");
      field.document.replaceBackward(1, "가");
      queue.advance(InputMethodDocument::kAskEvery);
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
      queue.advance(InputMethodDocument::kAskEvery);
    }
    EXPECT_EQ(field.shown(), expected) << stop;
    EXPECT_EQ(field.document.contextBeforeInput(), expected) << stop;
  }
}

// A silence means a field is busy or stopped only where it has answered
// every edit in time: one that answers late or now and then (a browser) is
// not waited for longer than before.
TEST(InputMethodDocument, OnlyAFieldThatAnswersInTimeIsWaitedForWhenSilent) {
  for (const bool late : {false, true}) {
    ManualQueue queue;
    LaggingField field(queue);
    field.stale = late;
    field.document.reset({"", 0, 0});
    for (int i = 0; i < InputMethodDocument::kPromptAnswersToTrust; ++i) {
      field.document.insertText(" ");
      field.catchUp();
    }
    ASSERT_EQ(field.document.answersPromptly(), !late);
    field.document.insertText("ㄱ");
    queue.advance(InputMethodDocument::kPreeditCommitAfter);  // committed
    field.catchUp();
    field.holdsAnswers = true;  // from here on the field says nothing
    field.document.replaceBackward(1, "가");
    queue.advance(InputMethodDocument::kConfirmWait + InputMethodDocument::kKeyAnswerWait + 0.01);
    EXPECT_EQ(field.keys.holding(), !late) << late;
  }
}

// Taps far faster than the field answers: the rewrites wait behind each
// BackSpace until the field applied it, and none of the many edits still
// waiting to be sent is taken as the field's text (the field has not had
// them yet); the text comes out exactly as typed.
TEST(InputMethodDocument, EditsWaitingToBeSentAreNeverTakenAsTheFieldsText) {
  ManualQueue queue;
  LaggingField field(queue);
  field.document.reset({"", 0, 0});
  for (int i = 0; i < InputMethodDocument::kPromptAnswersToTrust; ++i) field.document.insertText(" ");
  constexpr int kSyllables = static_cast<int>(InputMethodDocument::kMaxUnanswered);
  for (int i = 0; i < kSyllables; ++i) {
    field.document.insertText("ㄱ");
    field.document.replaceBackward(1, "가");
  }
  for (int i = 0; i < 4 * kSyllables && field.document.unanswered() > 0; ++i) {
    field.runKeys();
    queue.advance(InputMethodDocument::kAskEvery);
  }
  std::string expected(InputMethodDocument::kPromptAnswersToTrust, ' ');
  for (int i = 0; i < kSyllables; ++i) expected += "가";
  EXPECT_EQ(field.shown(), expected);
  EXPECT_EQ(field.document.unanswered(), 0u);
}

// A keyboard slower than its taps sends a burst of commits before it reads
// any of the field's answers: the answers, read late and in order, are
// answers to those commits, never the field's own edits.
TEST(InputMethodDocument, AnswersReadLongAfterTheirCommitsAreStillAnswers) {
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
TEST(InputMethodDocument, EditsForAFieldThatLostTheFocusReachNoOtherField) {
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

TEST(InputMethodDocument, SelectionsAndArrowsArePredictedAsTheFieldMovesThem) {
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

TEST(InputMethodDocument, ContentTypesMakeFieldsPrivateOrLowercase) {
  ManualQueue queue;
  LaggingField field(queue);
  struct Case {
    uint32_t hint, purpose;
    bool isPrivate, capitals;
  };
  // hints: 0x8 lowercase, 0x40 hidden text, 0x80 sensitive data;
  // purposes: 6 email, 8 password, 9 pin.
  for (const Case& c : {Case{0, 0, false, true}, Case{0, 8, true, false}, Case{0, 9, true, false},
                        Case{0x40, 0, true, false}, Case{0x80, 0, true, false}, Case{0x8, 0, false, false},
                        Case{0, 6, false, false}}) {
    field.document.reset({"", 0, 0, c.hint, c.purpose});
    EXPECT_EQ(field.document.isPrivate(), c.isPrivate) << c.hint << " " << c.purpose;
    EXPECT_EQ(field.document.capitalizesSentences(), c.capitals) << c.hint << " " << c.purpose;
  }
}

TEST(KeysDocument, AFieldWithoutAProtocolIsUnknownAndGetsKeys) {
  ManualQueue queue;
  RecordingSink sink;
  KeyOutbox keys(sink, queue);
  KeysDocument document(keys, queue);
  EXPECT_FALSE(document.contextBeforeInput().has_value());
  document.deleteBackward();
  document.adjustTextPosition(-2);
  sink.compositorCatchesUp();
  queue.advance(KeyOutbox::kKeymapSettle);
  const auto code = [](NamedKey key) { return std::to_string(Keymap::code(key)); };
  EXPECT_EQ(sink.sent, (std::vector<std::string>{"keymap", code(NamedKey::backspace), code(NamedKey::left),
                                                 code(NamedKey::left)}));
}

// A program without a protocol: it types what the keys mean, up to its
// length limit (a full field refuses the rest), and tells nothing.
struct BlindField : KeySink {
  void uploadKeymap(const std::string&) override {}
  void tap(uint32_t, uint32_t keysym) override {
    if (keysym == 0xff08) {  // BackSpace
      ++backspaces;
      if (!text.empty()) text.resize(text.size() - Graphemes().last(text).size());
      return;
    }
    if (Graphemes().boundaries(text).size() - 1 >= maxCharacters) return;
    appendUtf8(text, static_cast<char32_t>(keysym >= 0x01000000 ? keysym - 0x01000000 : keysym));
  }
  void whenHandled(std::function<void()> done) override { done(); }
  std::string text;
  size_t maxCharacters = SIZE_MAX;
  int backspaces = 0;
};

// Composing on plain keys takes no BackSpace: the syllable being typed is
// held back until it can change no more, so a full field that refuses it
// never loses a character of its own to the rewrite. A syllable left alone
// reaches the field in a moment (a jamo after that rewrites it with a
// BackSpace), and BACK inside a held syllable stays there.
TEST(KeysDocument, KoreanComposesWithoutDeletingWhatTheFieldHolds) {
  struct Case {
    const char* name;
    size_t maxCharacters;
    std::vector<const char*> keys;
    std::string text;
    int backspaces;
  };
  for (const Case& c : {Case{"a full field", 5, {"ㅇ", "ㅏ", "ㄴ", "ㄴ", "ㅕ", "ㅇ", "ㅎ", "ㅏ", "ㅅ", "ㅔ", "ㅇ", "ㅛ",
                                                   "ㄱ", "ㅏ", "ㅂ"}, "안녕하세요", 0},
                        Case{"BACK inside the syllable", SIZE_MAX, {"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ", "SPACE", "ㄱ",
                                                                      "ㅏ", "ㅇ", "BACK"}, "한글 가", 0},
                        Case{"a pause", SIZE_MAX, {"ㄱ", "ㅏ", "PAUSE", "ㄴ", "ㅏ"}, "가나", 1}}) {
    ManualQueue queue;
    BlindField field;
    field.maxCharacters = c.maxCharacters;
    KeyOutbox keys(field, queue);
    KeysDocument document(keys, queue);
    MemoryPreferences preferences;
    RecordingFeedback feedback;
    NameSetResources resources;
    KeyboardViewController controller({queue, document, preferences, feedback, resources});
    controller.viewDidLoad();
    controller.viewWillAppear();
    for (const char* key : c.keys) {
      if (std::string(key) == "PAUSE") {
        queue.advance(KeysDocument::kHoldAlone);
        EXPECT_EQ(field.text, "가") << c.name << ": a syllable left alone is typed";
        continue;
      }
      const std::string id = std::string(key) == "SPACE" ? keyid::kSpace
                             : std::string(key) == "BACK" ? keyid::kBack
                                                          : key;
      controller.keyPressed(id, {0.5, 0.5}, id);
      controller.keyReleased(id);
      queue.advance(0.15);
    }
    queue.advance(KeysDocument::kHoldAlone);
    EXPECT_EQ(field.text, c.text) << c.name;
    EXPECT_EQ(field.backspaces, c.backspaces) << c.name;
    EXPECT_EQ(document.held(), "") << c.name;
  }
}

}  // namespace
}  // namespace fumblo
