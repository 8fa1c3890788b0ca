#include <gtest/gtest.h>

#include <variant>

#include "input/controller_fixture.h"
#include "platform/graphemes.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

// Every stored value of a suite, as text that a fragment could hide in.
std::vector<std::string> storedTexts(const PreferenceSuite& suite) {
  std::vector<std::string> out;
  for (const auto& key : suite.keys()) {
    out.push_back(key);
    const auto value = suite.object(key);
    if (!value) continue;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) {
            out.push_back(v);
          } else if constexpr (std::is_same_v<T, Bytes>) {
            out.emplace_back(v.begin(), v.end());
          } else if constexpr (std::is_same_v<T, BoolMap> || std::is_same_v<T, IntMap>) {
            for (const auto& [k, _] : v) out.push_back(k);
          }
        },
        *value);
  }
  return out;
}

TEST_F(ControllerTest, NothingTypedIsStored) {
  // A sentence with a repaired ending, a rejected ending and a hand correction.
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ", kBack, kSpace});
  press({"ㅅ", "ㅣ", "ㄹ", "ㅛ", "ㄹ", "ㅡ", "ㄹ", kSpace});
  press({"ㄱ", "ㅗ", "ㅁ", "ㅏ", "ㄴ", kBack, "ㅇ", "ㅛ", kSpace});
  for (int i = 0; i < 120; ++i) controller.keyPressed("ㅈ", {0.1, 0.1}, "ㅂ");  // reach a report
  controller.viewWillDisappear();
  queue.advance(2);
  ASSERT_TRUE(controller.themeStore().loadReport());

  const std::string typed = "해료 시료를 고마요 ";
  const Graphemes graphemes;
  std::vector<std::string> fragments;
  for (const auto& word : {"해료", "시료를", "고마요", "시료", "료를", "고마", "마요", "해ㄹ", "시ㄹ", "고마ㄴ"}) {
    fragments.emplace_back(word);
  }
  size_t checked = 0;
  for (const auto& suite : preferences.opened()) {
    for (const std::string& text : storedTexts(*suite)) {
      ++checked;
      for (const auto& fragment : fragments) {
        EXPECT_EQ(text.find(fragment), std::string::npos) << fragment << " in " << text;
      }
    }
  }
  EXPECT_GT(checked, 5u);
  EXPECT_FALSE(controller.learner().endNo().empty());  // the rejections are kept, hashed
}

TEST_F(ControllerTest, TypingEmojiStoresNoneOfThem) {
  // The emoji page keeps no row of recent emoji: it is the same after typing.
  touch({kMode, kEmoji});
  const auto before = controller.view().keys();
  touch({"😂", "🥹", "😂"});
  touch({kEmojiNext, kEmojiPrev});
  controller.viewWillDisappear();
  controller.viewWillAppear();
  queue.advance(2);
  ASSERT_EQ(host(), "😂🥹😂");
  EXPECT_EQ(controller.view().page(), Page::emoji);
  ASSERT_EQ(controller.view().keys().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(controller.view().keys()[i].id, before[i].id);
  size_t checked = 0;
  for (const auto& suite : preferences.opened()) {
    for (const std::string& text : storedTexts(*suite)) {
      ++checked;
      for (const char* emoji : {"😂", "🥹", "\xF0\x9F"}) {
        EXPECT_EQ(text.find(emoji), std::string::npos) << emoji << " in " << text;
      }
    }
  }
  EXPECT_GT(checked, 0u);
  EXPECT_EQ(controller.learner().data.taps, 0);  // an emoji is no letter tap
}

TEST_F(ControllerTest, APrivateFieldIsTypedIntoButTeachesAndCountsNothing) {
  // The thumb has been seen landing left of ㅅ, so a touch on ㄱ's right edge
  // is picked as ㅅ in an ordinary field.
  controller.learner().data.off["ㅅ"] = KeyOffset{-0.35, 0, 40};
  controller.learner().saveNow();
  const Rect g = frameOf("ㄱ");
  const Point edge{g.midX() + 0.45 * g.width, g.midY()};
  const auto picked = [&] { return controller.view().keys()[controller.view().pick(edge)->index].id; };
  ASSERT_EQ(picked(), "ㅅ");
  const auto stored = [&] { return preferences.standard()->data(Learner::kStoreKey); };
  const auto before = stored();
  const LearnData learned = controller.learner().data;

  document.setPrivate(true);
  controller.textDidChange();
  EXPECT_TRUE(controller.privateField());
  EXPECT_EQ(picked(), "ㄱ");
  // The finger's own key, no ending repair, no retype lesson, no counts.
  touchAt(edge);
  touch({"ㅏ", kBack, kBack, "ㅅ", "ㅏ", kSpace, "ㅎ", "ㅐ", "ㄹ", "ㅛ", kSpace});
  controller.keyPressed("ㅈ", {0.1, 0.1}, "ㅂ");  // a pick that differs from the finger's key
  press({kLang, "p", "w", kSpace});
  queue.advance(30);
  EXPECT_EQ(host(), "사 해료 ㅈpw ");
  EXPECT_TRUE(controller.history().empty());
  EXPECT_TRUE(controller.delBuf().empty());
  EXPECT_EQ(controller.learner().data, learned);
  EXPECT_EQ(stored(), before);

  // Back in an ordinary field the keyboard learns and repairs again.
  document.setPrivate(false);
  controller.fieldDidChange();
  EXPECT_FALSE(controller.privateField());
  press({kLang});
  EXPECT_EQ(picked(), "ㅅ");
  press({"ㅎ", "ㅐ", "ㄹ", "ㅛ"});
  EXPECT_EQ(host(), "사 해료 ㅈpw 해요");
  EXPECT_GT(controller.learner().data.fixes, learned.fixes);
}

// A GTK 3 entry that only masks its text shows it is private once it holds
// some: what its first taps taught is forgotten, and nothing is stored.
TEST_F(ControllerTest, AFieldThatTurnsPrivateForgetsItsFirstTaps) {
  press({"ㄱ", "ㅏ", kSpace});
  controller.fieldDidChange();  // the password field takes the focus
  const LearnData before = controller.learner().data;
  const auto stored = preferences.standard()->data(Learner::kStoreKey);
  press({"ㅂ", "ㅣ"});
  ASSERT_NE(controller.learner().data, before);
  document.setPrivate(true);  // its masked text arrives
  controller.textDidChange();
  EXPECT_EQ(controller.learner().data, before);
  press({"ㅁ", "ㅣ", "ㄹ"});
  queue.advance(30);
  EXPECT_EQ(controller.learner().data, before);
  EXPECT_EQ(preferences.standard()->data(Learner::kStoreKey), stored);
}

}  // namespace
}  // namespace fumblo::testing
