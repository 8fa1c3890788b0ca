#include <gtest/gtest.h>

#include <cmath>

#include "input/controller_fixture.h"
#include "picking/smart_picker.h"
#include "support/name_set_resources.h"
#include "surface/key_ids.h"
#include "surface/view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

const std::filesystem::path kModel =
    std::filesystem::path(FUMBLO_SOURCE_DIR) / "resources/models" / KeyPrior::kFileName;

class SmartPickerTest : public ViewTest {
 protected:
  SmartPickerTest() {
    view.setPicker(PickerChoice::smart);
    view.setPriors(KeyPrior::shared(kModel, KeyPrior::Alphabet::korean), nullptr);
  }
  // The keys typed before the touch, as the view saw them fire.
  void typed(std::initializer_list<std::string> ids) {
    for (const auto& id : ids) tap(id);
    delegate.take();
  }
  std::string picked(Point p) const { return view.keys()[view.pick(p)->index].id; }
  // The point a share of the way from one key's centre to another's.
  Point between(const std::string& a, const std::string& b, double share = 0.5) const {
    const Point p = centre(a), q = centre(b);
    return {p.x + (q.x - p.x) * share, p.y + (q.y - p.y) * share};
  }
};

TEST_F(SmartPickerTest, TheWordSoFarDecidesTouchesBetweenTwoLetters) {
  struct Case {
    std::vector<std::string> before;
    std::string a, b, expected;
  };
  const std::vector<Case> cases{
      {{"ㅎ"}, "ㅓ", "ㅏ", "ㅏ"},        // 하 over 허
      {{"ㅎ"}, "ㅏ", "ㅣ", "ㅏ"},        // 하 over 히
      {{"ㅇ", "ㅣ"}, "ㅇ", "ㄹ", "ㄹ"},  // 일 over 잉
      {{"ㄱ", "ㅓ"}, "ㄱ", "ㅅ", "ㅅ"},  // 것 over 걱
      {{kSpace}, "ㄴ", "ㅇ", "ㅇ"},      // words start with ㅇ more than ㄴ
  };
  for (const Case& c : cases) {
    view.restartWord();
    for (const auto& id : c.before) tap(id);
    EXPECT_EQ(picked(between(c.a, c.b)), c.expected) << c.a << "|" << c.b << " after " << c.before.back();
    // The designed picker knows nothing of Korean: the earlier key wins a tie.
    view.setPicker(PickerChoice::designed);
    EXPECT_EQ(picked(between(c.a, c.b)), c.a);
    view.setPicker(PickerChoice::smart);
  }
}

TEST_F(SmartPickerTest, ATouchWellInsideAKeyKeepsItWhateverTheWordSays) {
  const Page page = view.page();
  for (const std::vector<std::string>& before : {std::vector<std::string>{"ㅎ"}, {"ㄱ", "ㅓ"}, {"ㅇ", "ㅣ", "ㅅ"}}) {
    view.restartWord();
    for (const auto& id : before) tap(id);
    for (const Key& key : view.keys()) {
      if (!key.isLetter) continue;
      // A quarter of the key from its centre, in every direction.
      for (const auto& [dx, dy] : {std::pair{0.25, 0.0}, {-0.25, 0.0}, {0.0, 0.25}, {0.0, -0.25}}) {
        const Point p{key.frame.midX() + dx * key.frame.width, key.frame.midY() + dy * key.frame.height};
        EXPECT_EQ(view.keys()[pickKeySmart(view.keys(), page, p, &learner, view.prior(), view.keyHistory())->index].id,
                  key.id);
      }
    }
  }
}

TEST_F(SmartPickerTest, FunctionKeysLoseOnlyTheirEdgesToLetters) {
  const Rect back = frameOf(kBack), spaceBar = frameOf(kSpace), shift = frameOf(kShift);
  typed({"ㄱ"});
  EXPECT_EQ(picked({back.midX(), back.midY()}), kBack);
  EXPECT_EQ(picked({spaceBar.midX(), spaceBar.midY()}), kSpace);
  EXPECT_EQ(picked({shift.midX(), shift.midY()}), kShift);
  // Just inside the gap the designed picker gives the function key to a
  // thumb meaning the letter beside it (ㄱ then ㅡ or ㅜ, words of Korean).
  const Rect eu = frameOf("ㅡ"), u = frameOf("ㅜ");
  struct Case {
    Point p;
    std::string designed, smart;
  };
  for (const Case& c :
       {Case{{back.minX() - 2.5, eu.midY()}, kBack, "ㅡ"}, Case{{u.midX(), spaceBar.minY() - 4}, kSpace, "ㅜ"}}) {
    EXPECT_EQ(picked(c.p), c.smart);
    view.setPicker(PickerChoice::designed);
    EXPECT_EQ(picked(c.p), c.designed);
    view.setPicker(PickerChoice::smart);
  }
  // The raw key stays the designed picker's plain nearest key.
  EXPECT_EQ(view.pick({back.minX() - 2.5, eu.midY()})->raw, kBack);
}

TEST_F(SmartPickerTest, RunsWithoutSyllablesWeakenThePrior) {
  // A touch a little nearer ㅓ, after ㅎ: a word of Korean makes it ㅏ
  // (하), but after ㅋㅋㅋㅋ the touch counts for more than the words.
  const Point p = between("ㅓ", "ㅏ", 0.45);
  typed({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ", kSpace, "ㅎ"});
  EXPECT_EQ(picked(p), "ㅏ");
  typed({kSpace, "ㅋ", "ㅋ", "ㅋ", "ㅋ", kSpace, "ㅎ"});
  EXPECT_EQ(view.keyHistory().tapsWithoutSyllable(), 7);
  EXPECT_EQ(picked(p), "ㅓ");
  // Without a model the touch alone decides.
  view.setPriors(nullptr, nullptr);
  typed({"ㅏ", kSpace, "ㅎ"});
  EXPECT_EQ(picked(p), "ㅓ");
}

TEST_F(SmartPickerTest, GibberishThatMakesSyllablesHandsTheTouchBack) {
  const Point p = between("ㅓ", "ㅏ", 0.45);
  typed({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ", kSpace, "ㅎ"});
  EXPECT_EQ(picked(p), "ㅏ");
  // Consonant and vowel by turns: syllables, but no words of Korean.
  typed({kSpace, "ㅌ",   "ㅕ", kSpace, "ㅊ", "ㅛ",   "ㅍ", kSpace, "ㅋ",   "ㅠ", "ㅌ",
         "ㅑ",   kSpace, "ㅍ", "ㅛ",   "ㅊ", kSpace, "ㅌ", "ㅠ",   kSpace, "ㅎ"});
  ASSERT_LT(view.keyHistory().tapsWithoutSyllable(), 4);
  EXPECT_EQ(picked(p), "ㅓ");
  // Words bring the model's say back.
  typed({"ㅏ", "ㄴ", "ㅡ", "ㄹ",   kSpace, "ㅂ", "ㅏ", "ㄷ", "ㅏ", kSpace, "ㄴ",
         "ㅏ", "ㅁ", "ㅜ", kSpace, "ㅅ",   "ㅏ", "ㄹ", "ㅏ", "ㅁ", kSpace, "ㅎ"});
  EXPECT_EQ(picked(p), "ㅏ");
}

TEST_F(SmartPickerTest, AKeyTouchedAFewTimesIsTakenToBeMissedAsTheOthersAre) {
  // The thumb lands a third of a key right of and below every key; ㅓ's
  // offset is where two touches took it from its centre.
  view.setPriors(nullptr, nullptr);
  learner.data.fixOn = true;
  for (const Key& key : view.keys()) {
    if (key.isLetter) learner.data.off[key.id] = KeyOffset{0.3, 0.3, 300};
  }
  const double twoSteps = 0.3 * (1 - std::pow(1 - Learner::kConfirmRate, 2));
  const Rect eo = frameOf("ㅓ");
  // Three quarters of the way to ㅏ, at the height the thumb lands.
  const Point p{eo.midX() + 0.73 * eo.width, eo.midY() + 0.3 * eo.height};
  struct Case {
    int64_t touches;
    std::string smart;
  };
  // After two touches the rest of the way is taken as the others'; after
  // three hundred the same offset is ㅓ's own: it is hit near its centre.
  for (const Case& c : {Case{2, "ㅓ"}, Case{300, "ㅏ"}}) {
    learner.data.off["ㅓ"] = KeyOffset{twoSteps, twoSteps, c.touches};
    EXPECT_EQ(picked(p), c.smart) << c.touches;
    // The designed picker reads the learned offset as it stands.
    view.setPicker(PickerChoice::designed);
    EXPECT_EQ(picked(p), "ㅏ") << c.touches;
    view.setPicker(PickerChoice::smart);
  }
}

TEST(KeyHistoryTest, FollowsTheWordBeingTyped) {
  struct Case {
    std::vector<std::string> fired;
    bool korean;
    std::vector<std::string> context;  // " " is the word's start
    int withoutSyllable;
  };
  const std::vector<Case> cases{
      {{"ㅎ", "ㅏ", "ㄴ"}, true, {" ", "ㅎ", "ㅏ", "ㄴ"}, 1},
      {{"ㅎ", "ㅏ", kSpace}, true, {" "}, 0},
      {{"ㄱ", "ㅏ", "ㅂ", "ㅅ", "ㅡ", "ㅂ"}, true, {"ㅏ", "ㅂ", "ㅅ", "ㅡ", "ㅂ"}, 1},  // the last five
      {{"ㅎ", "ㅏ", kBack, "ㅓ"}, true, {" ", "ㅎ", "ㅓ"}, 0},
      {{"ㅎ", kBack, kBack, "ㅏ"}, true, {"ㅏ"}, 2},  // backed past the start
      {{"ㄲ", "ㅒ"}, true, {" ", "ㄱ", "ㅐ"}, 0},
      {{"ㅋ", "ㅋ", kSpace, "ㅠ", "ㅠ"}, true, {" ", "ㅠ", "ㅠ"}, 4},
      {{"ㅎ", "ㅏ", "1", "ㄴ"}, true, {" ", "ㄴ"}, 1},
      {{"h", "a"}, false, {" ", "ㅗ", "ㅁ"}, 0},   // the English page's letters on the same keys
      {{"ㅎ", "ㅏ", "h"}, false, {" ", "ㅗ"}, 0},  // another page: a new word
      {{"ㅎ", "ㅏ", "h", "a", kSpace}, false, {" "}, 0},
      {{"ㅎ", kShift, "ㅏ"}, true, {" ", "ㅎ", "ㅏ"}, 0},
  };
  for (const Case& c : cases) {
    KeyHistory history;
    for (const auto& id : c.fired) {
      const bool latin = id.size() == 1 && id[0] >= 'a' && id[0] <= 'z';
      history.fired(id, c.korean || !latin ? Page::hangul : Page::english, nullptr);
    }
    std::vector<std::string> context;
    for (const uint8_t s : history.context()) context.push_back(KeyPrior::keyOf(s));
    EXPECT_EQ(context, c.context) << c.fired.front() << " ... " << c.fired.back();
    EXPECT_EQ(history.tapsWithoutSyllable(), c.withoutSyllable) << c.fired.front() << " ... " << c.fired.back();
  }
}

class SmartSettingTest : public ControllerTest {
 protected:
  SmartSettingTest() { resources.addModel(KeyPrior::kFileName, kModel); }
  ThemeStore store{preferences, queue};
};

TEST_F(SmartSettingTest, TheSharedSettingChoosesThePickerAndPrivateFieldsGetNoPrior) {
  EXPECT_EQ(controller.view().picker(), PickerChoice::designed);  // off unless chosen
  store.setFlag(ThemeStore::kSmartPick, true);
  controller.viewWillDisappear();
  controller.viewWillAppear();
  EXPECT_EQ(controller.view().picker(), PickerChoice::smart);
  EXPECT_TRUE(controller.view().prior());

  document.setPrivate(true);
  controller.fieldDidChange();
  EXPECT_EQ(controller.view().picker(), PickerChoice::smart);
  EXPECT_FALSE(controller.view().prior());
  document.setPrivate(false);
  controller.fieldDidChange();
  EXPECT_TRUE(controller.view().prior());

  // Typing goes on exactly with the smart picker: the centre of each key.
  touch({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"});
  EXPECT_EQ(host(), "한글");

  store.setFlag(ThemeStore::kSmartPick, false);
  controller.viewWillDisappear();
  controller.viewWillAppear();
  EXPECT_EQ(controller.view().picker(), PickerChoice::designed);
}

TEST_F(SmartSettingTest, AMissingModelLeavesTheTouchToDecide) {
  NameSetResources none;
  KeyboardViewController other{{queue, document, preferences, feedback, none}};
  store.setFlag(ThemeStore::kSmartPick, true);
  other.viewDidLoad();
  other.view().layoutSubviews(kDesignSize);
  other.viewWillAppear();
  EXPECT_EQ(other.view().picker(), PickerChoice::smart);
  EXPECT_FALSE(other.view().prior());
}

}  // namespace
}  // namespace fumblo::testing
