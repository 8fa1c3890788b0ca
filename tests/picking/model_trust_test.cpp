#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "input/controller_fixture.h"
#include "picking/key_prior_builder.h"
#include "picking/smart_picker.h"
#include "support/name_set_resources.h"
#include "surface/key_ids.h"
#include "surface/view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

const std::filesystem::path kModels = std::filesystem::path(FUMBLO_SOURCE_DIR) / "resources/models";

// A small Korean model: a few words, every context kept.
std::shared_ptr<const KeyPrior> smallKorean() {
  KeyPriorBuilder builder;
  for (int i = 0; i < 20; ++i) builder.addText("가방 나라 바다 하늘 사람 마음 구름 노래 아버지 어머니 나무 바람");
  return std::make_shared<const KeyPrior>(*KeyPrior::fromBytes(builder.build(1)));
}

// Feeds keys to a history as the view fires them on the Korean page.
void type(KeyHistory& history, const KeyPrior& model, const std::vector<std::string>& keys) {
  for (const auto& key : keys) history.fired(key, Page::hangul, &model);
}

// The chance of the least likely key next, as the history foresees it,
// against an even guess (1): far below 1 while the model has its say, near
// 1 when it has none.
double leastForeseen(const KeyHistory& history, const KeyPrior& model) {
  double least = 1;
  for (int symbol = 0; symbol < KeyPrior::kSymbols; ++symbol) {
    least = std::min(least, history.foreseen(model, static_cast<uint8_t>(symbol)) * KeyPrior::kSymbols);
  }
  return least;
}

std::vector<std::string> keysOf(const std::string& jamo) {
  // Space-separated jamo, "_" for the space bar.
  std::vector<std::string> out;
  for (size_t at = 0; at < jamo.size();) {
    if (jamo[at] == ' ') {
      ++at;
    } else if (jamo[at] == '_') {
      out.push_back(kSpace);
      ++at;
    } else {
      out.push_back(jamo.substr(at, 3));  // every compatibility jamo is three bytes
      at += 3;
    }
  }
  return out;
}

TEST(ModelTrustTest, GibberishThatMakesSyllablesLowersTheWeightAndWordsRestoreIt) {
  const auto model = smallKorean();
  KeyHistory history;
  // Words the model knows keep its full weight.
  type(history, *model, keysOf("ㄱㅏㅂㅏㅇ_ㅎㅏㄴㅡㄹ_ㅅㅏㄹㅏㅁ_ㄴㅏㅁㅜ_"));
  EXPECT_GT(history.modelTrust(KeyPrior::Alphabet::korean), 0.9);
  EXPECT_LT(leastForeseen(history, *model), 0.3);
  // Consonant and vowel by turns, so every second tap makes a syllable and
  // the rule of taps without a syllable never applies, but none of it is a
  // word the model knows: its weight falls within a few words.
  type(history, *model, keysOf("ㅌㅕ_ㅊㅛㅍ_ㅋㅠㅌㅑ_ㅍㅛㅊ_ㅌㅠ_ㅋㅕ_"));
  EXPECT_LT(history.tapsWithoutSyllable(), 2);
  EXPECT_LT(history.modelTrust(KeyPrior::Alphabet::korean), 0.2);
  EXPECT_GT(leastForeseen(history, *model), 0.8);
  // The English page's trust is its own.
  EXPECT_GT(history.modelTrust(KeyPrior::Alphabet::english), 0.9);
  // Ordinary words bring it back.
  type(history, *model, keysOf("ㅂㅏㄷㅏ_ㄱㅜㄹㅡㅁ_ㄴㅗㄹㅐ_ㅁㅏㅇㅡㅁ_"));
  EXPECT_GT(history.modelTrust(KeyPrior::Alphabet::korean), 0.9);
  EXPECT_LT(leastForeseen(history, *model), 0.3);
}

TEST(ModelTrustTest, OneSurprisingKeyAmongWordsOnlyDentsTheTrust) {
  const auto model = smallKorean();
  KeyHistory history;
  type(history, *model, keysOf("ㄱㅏㅂㅏㅇ_ㅎㅏㄴㅡㄹ_"));
  const double before = history.modelTrust(KeyPrior::Alphabet::korean);
  type(history, *model, keysOf("ㅍ"));  // no word of the model starts so
  const double after = history.modelTrust(KeyPrior::Alphabet::korean);
  EXPECT_LT(after, before);
  EXPECT_GT(after, 0.5);
  // Backspace, BACK and keys without a model change nothing.
  history.fired(kBack, Page::hangul, model.get());
  history.fired("ㅍ", Page::hangul, nullptr);
  EXPECT_EQ(history.modelTrust(KeyPrior::Alphabet::korean), after);
}

TEST(ModelTrustTest, TheShippedModelTrustsKoreanAndDistrustsWhatIsNot) {
  const auto model = KeyPrior::shared(kModels / KeyPrior::kFileName, KeyPrior::Alphabet::korean);
  ASSERT_TRUE(model);
  struct Case {
    std::string name, jamo;
    bool trusted;
  };
  const std::vector<Case> cases{
      {"Korean", "ㅇㅗㄴㅡㄹㅇㅡㄴ_ㄴㅏㄹㅆㅣㄱㅏ_ㅈㅓㅇㅁㅏㄹ_ㅈㅗㅎㄴㅔㅇㅛ_", true},
      {"Korean", "ㅇㅜㄹㅣ_ㄱㅏㅌㅇㅣ_ㅅㅏㄴㅊㅐㄱㅎㅏㄹㅓ_ㄱㅏㄹㄲㅏㅇㅛ_", true},
      // "the weather is lovely today" on the Korean page's keys
      {"English", "ㅅㅗㄷ_ㅈㄷㅁㅅㅗㄷㄱ_ㅑㄴ_ㅣㅐㅍㄷㅣㅛ_ㅅㅐㅇㅁㅛ_", false},
      {"random jamo", "ㅌㅕㅊ_ㅋㅛㅍㅠ_ㅊㅑㅋ_ㅍㅕㅌㅛ_ㅋㅠㅊ_", false},
  };
  for (const Case& c : cases) {
    KeyHistory history;
    type(history, *model, keysOf(c.jamo));
    if (c.trusted) {
      EXPECT_LT(leastForeseen(history, *model), 0.3) << c.name << " " << c.jamo;
    } else {
      EXPECT_GT(leastForeseen(history, *model), 0.8) << c.name << " " << c.jamo;
    }
  }
}

class EnglishPickerTest : public ViewTest {
 protected:
  EnglishPickerTest() {
    view.setPicker(PickerChoice::smart);
    view.setPriors(nullptr, KeyPrior::shared(kModels / KeyPrior::kEnglishFileName, KeyPrior::Alphabet::english));
    view.setPage(Page::english);
    view.rebuild();
    view.layoutSubviews(kDesignSize);
  }
  std::string picked(Point p) const { return view.keys()[view.pick(p)->index].id; }
  Point between(const std::string& a, const std::string& b) const {
    const Point p = centre(a), q = centre(b);
    return {(p.x + q.x) / 2, (p.y + q.y) / 2};
  }
};

TEST_F(EnglishPickerTest, TheWordSoFarDecidesTouchesBetweenTwoLetters) {
  ASSERT_TRUE(view.prior());
  EXPECT_EQ(view.prior()->alphabet(), KeyPrior::Alphabet::english);
  struct Case {
    std::vector<std::string> before;
    std::string a, b, expected;
  };
  const std::vector<Case> cases{
      {{"q"}, "y", "u", "u"},       // qu
      {{"t", "h"}, "w", "e", "e"},  // the
      {{"a", "n"}, "s", "d", "d"},  // and
  };
  for (const Case& c : cases) {
    view.restartWord();
    for (const auto& id : c.before) tap(id);
    EXPECT_EQ(picked(between(c.a, c.b)), c.expected) << c.a << "|" << c.b;
    view.setPicker(PickerChoice::designed);
    EXPECT_EQ(picked(between(c.a, c.b)), c.a);  // the earlier key wins a tie
    view.setPicker(PickerChoice::smart);
  }
}

class EnglishModelSettingTest : public ControllerTest {
 protected:
  EnglishModelSettingTest() {
    store.setFlag(ThemeStore::kSmartPick, true);
    dir = std::filesystem::temp_directory_path() / ("fumblo-english-model-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~EnglishModelSettingTest() override { std::filesystem::remove_all(dir); }

  // A controller whose models are these files (an empty path: none).
  const KeyPrior* englishPriorWith(const std::filesystem::path& english) {
    NameSetResources models;
    models.addModel(KeyPrior::kFileName, kModels / KeyPrior::kFileName);
    if (!english.empty()) models.addModel(KeyPrior::kEnglishFileName, english);
    other = std::make_unique<KeyboardViewController>(KeyboardServices{queue, document, preferences, feedback, models});
    other->viewDidLoad();
    other->view().layoutSubviews(kDesignSize);
    other->viewWillAppear();
    EXPECT_TRUE(other->view().prior());  // the Korean page keeps its model
    other->view().setPage(Page::english);
    other->view().rebuild();
    other->view().layoutSubviews(kDesignSize);
    return other->view().prior();
  }
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const auto file = dir / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  ThemeStore store{preferences, queue};
  std::filesystem::path dir;
  std::unique_ptr<KeyboardViewController> other;
};

TEST_F(EnglishModelSettingTest, TheEnglishPageGetsItsModelAndADamagedOneIsRefused) {
  const auto* shipped = englishPriorWith(kModels / KeyPrior::kEnglishFileName);
  ASSERT_TRUE(shipped);
  EXPECT_EQ(shipped->alphabet(), KeyPrior::Alphabet::english);

  std::ifstream in(kModels / KeyPrior::kEnglishFileName, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string flipped = good;
  flipped[6] = 7;  // an alphabet no model has
  std::ifstream korean(kModels / KeyPrior::kFileName, std::ios::binary);
  const std::string koreanBytes((std::istreambuf_iterator<char>(korean)), std::istreambuf_iterator<char>());
  const std::vector<std::pair<std::string, std::string>> damaged{
      {"cut", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"alphabet", flipped},
      {"korean", koreanBytes},  // a sound model, of the other page
  };
  for (const auto& [name, bytes] : damaged) {
    EXPECT_FALSE(englishPriorWith(write(name + ".fjp", bytes))) << name;
  }
  EXPECT_FALSE(englishPriorWith({}));  // absent
}

TEST_F(EnglishModelSettingTest, WithoutAModelTheTouchAloneDecides) {
  ASSERT_FALSE(englishPriorWith({}));
  KeyboardView& view = other->view();
  ASSERT_EQ(view.page(), Page::english);
  ASSERT_EQ(view.picker(), PickerChoice::smart);
  // After "q", every touch along the row from y to u picks what the
  // spatial score alone picks, the same as with no history at all.
  const Rect q = view.keys()[*view.indexOf("q")].frame;
  view.touchesBegan({{1, {q.midX(), q.midY()}}});
  view.touchesEnded({{1, {q.midX(), q.midY()}}});
  ASSERT_EQ(view.keyHistory().context().size(), 2u);
  const Rect y = view.keys()[*view.indexOf("y")].frame, u = view.keys()[*view.indexOf("u")].frame;
  for (int step = 1; step < 20; ++step) {
    if (step == 10) continue;  // the tie, which the earlier key wins
    const double share = step / 20.0;
    const Point p{y.midX() + (u.midX() - y.midX()) * share, y.midY()};
    const auto withHistory =
        pickKeySmart(view.keys(), Page::english, p, view.learner(), view.prior(), view.keyHistory());
    const auto alone = pickKeySmart(view.keys(), Page::english, p, view.learner(), nullptr, KeyHistory{});
    ASSERT_TRUE(withHistory && alone);
    EXPECT_EQ(withHistory->index, alone->index) << share;
    EXPECT_EQ(view.keys()[withHistory->index].id, share < 0.5 ? "y" : "u") << share;
  }
}

}  // namespace
}  // namespace fumblo::testing
