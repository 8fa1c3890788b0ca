// The ordered outbox of keys and requests of the virtual keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8.h"
#include "support/manual_queue.h"
#include "compiled_keymap.h"
#include "recording_sink.h"
#include "wayland/key_outbox.h"
#include "wayland/keymap.h"

namespace fumblo {
namespace {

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

}  // namespace
}  // namespace fumblo
