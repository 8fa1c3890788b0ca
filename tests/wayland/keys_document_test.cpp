// The document of a field without an input-method protocol: keys only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/utf8.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "platform/resources.h"
#include "surface/key_ids.h"
#include "recording_sink.h"
#include "wayland/key_outbox.h"
#include "wayland/keymap.h"
#include "wayland/keys_document.h"

namespace fumblo {
namespace {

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
  for (const Case& c : {Case{"a full field",
                             5,
                             {"ㅇ", "ㅏ", "ㄴ", "ㄴ", "ㅕ", "ㅇ", "ㅎ", "ㅏ", "ㅅ", "ㅔ", "ㅇ", "ㅛ", "ㄱ", "ㅏ", "ㅂ"},
                             "안녕하세요",
                             0},
                        Case{"BACK inside the syllable",
                             SIZE_MAX,
                             {"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ", "SPACE", "ㄱ", "ㅏ", "ㅇ", "BACK"},
                             "한글 가",
                             0},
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
      const std::string id = std::string(key) == "SPACE"  ? keyid::kSpace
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
