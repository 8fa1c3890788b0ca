/*
 * Checks a model that scores which key follows the keys typed so far in a word, in Korean and in
 * English. Small models go the whole way round in memory: text is counted by the builder, turned
 * into bytes with a minimum count, read back by fromBytes and asked through logProb. The shipped
 * models are opened from the source tree through shared instead. Expectations mostly compare two
 * scores, so they hold without fixing exact probabilities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "picking/key_prior.h"
#include "picking/key_prior_builder.h"

namespace fumblo::testing {
namespace {

// The leading boundary marks the word's start, so {"ㄱ"} asks about ㄱ as a word's first key. Each
// key must have a symbol, since the result of symbolOf is used unchecked.
std::vector<uint8_t> symbols(std::initializer_list<const char*> keys) {
  std::vector<uint8_t> out{KeyPrior::kBoundary};
  for (const char* k : keys) out.push_back(*KeyPrior::symbolOf(k));
  return out;
}

uint8_t sym(const char* key) { return *KeyPrior::symbolOf(key); }

// With minCount left at 1 even a context seen once can stay, which these few words of training
// text need.
KeyPrior built(const std::vector<std::string>& lines, uint32_t minCount = 1) {
  KeyPriorBuilder builder;
  for (const auto& line : lines) builder.addText(line);
  std::string error;
  auto prior = KeyPrior::fromBytes(builder.build(minCount), &error);
  EXPECT_TRUE(prior) << error;
  return std::move(*prior);
}

TEST(KeyPriorTest, LearnsWhichKeysFollowInAWord) {
  // Every syllable of 가방 and 가게 is typed with keys; English and digits
  // between them only separate words.
  const KeyPrior prior = built({"가방 가게 abc 가방, 가방 123 가게", "가방"});
  // A null next asks how likely the word is to end here.
  const auto after = [&](std::initializer_list<const char*> keys, const char* next) {
    return prior.logProb(symbols(keys), next ? sym(next) : KeyPrior::kBoundary);
  };
  EXPECT_GT(after({"ㄱ"}, "ㅏ"), after({"ㄱ"}, "ㅓ"));
  // 가방 occurs four times and 가게 twice, so ㄱ ㅏ is followed by ㅂ four times and by ㄱ twice.
  EXPECT_GT(after({"ㄱ", "ㅏ"}, "ㅂ"), after({"ㄱ", "ㅏ"}, "ㄱ"));  // 가방 over 가게
  EXPECT_GT(after({"ㄱ", "ㅏ", "ㅂ", "ㅏ", "ㅇ"}, nullptr), after({"ㄱ", "ㅏ", "ㅂ", "ㅏ", "ㅇ"}, "ㅏ"));
  // Doubled consonants count as their key; a context never seen backs off
  // to a shorter one, and nothing is impossible.
  EXPECT_EQ(KeyPrior::symbolOf("ㄲ"), KeyPrior::symbolOf("ㄱ"));
  EXPECT_FALSE(KeyPrior::symbolOf("SPACE"));
  // No word holds ㅋ, so the answer rests on the keys' overall counts: ㅏ was typed ten times, ㅍ
  // never.
  EXPECT_GT(after({"ㅋ", "ㅋ"}, "ㅏ"), after({"ㅋ", "ㅋ"}, "ㅍ"));
  EXPECT_TRUE(std::isfinite(after({"ㅋ", "ㅋ"}, "ㅍ")));
  double total = 0;
  for (uint8_t s = 0; s < KeyPrior::kSymbols; ++s) total += std::exp(prior.logProb(symbols({"ㄱ"}), s));
  EXPECT_NEAR(total, 1.0, 0.05);  // rounding of the stored costs only
}

TEST(KeyPriorTest, SameWordsGiveTheSameBytesAndRareContextsArePruned) {
  KeyPriorBuilder a, b;
  for (auto* builder : {&a, &b}) builder->addText("하늘 바다 하늘 구름 하늘");
  EXPECT_EQ(a.build(1), b.build(1));
  // 하늘 occurs three times, 바다 and 구름 once each, so a minimum of 3 leaves less to store. Building
  // again from the same builder relies on build leaving its counts as they were.
  EXPECT_LT(a.build(3).size(), a.build(1).size());
  EXPECT_EQ(a.words(), 5u);
}

TEST(KeyPriorTest, RefusesWhatIsNotAModel) {
  KeyPriorBuilder builder;
  builder.addText("하늘");
  const std::string good = builder.build(1);
  std::string otherOrder = good, unsorted = good;
  // Index 4 is the first byte after the four-character tag.
  otherOrder[4] = 3;
  std::swap(unsorted[12], unsorted[16]);  // the first two context codes
  // In turn: nothing, the tag alone, a wrong tag, one byte too few, one too many, and the two
  // altered copies. The length must fit exactly, and each refusal must also give a reason.
  for (const std::string& bytes : {std::string(), std::string("FJP1"), "XJP1" + good.substr(4),
                                   good.substr(0, good.size() - 1), good + "x", otherOrder, unsorted}) {
    std::string error;
    EXPECT_FALSE(KeyPrior::fromBytes(bytes, &error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
  // The unaltered bytes still load, so the refusals above come from the changes; the error
  // argument may be left out.
  EXPECT_TRUE(KeyPrior::fromBytes(good));
}

TEST(KeyPriorTest, TheShippedModelIsSmallAndKnowsKorean) {
  const auto file = std::filesystem::path(FUMBLO_SOURCE_DIR) / "resources/models" / KeyPrior::kFileName;
  const auto prior = KeyPrior::shared(file, KeyPrior::Alphabet::korean);
  ASSERT_TRUE(prior);
  EXPECT_EQ(KeyPrior::shared(file, KeyPrior::Alphabet::korean), prior);  // read once, shared
  EXPECT_LT(std::filesystem::file_size(file), 1u << 20);
  EXPECT_LT(prior->memoryBytes(), 1u << 20);
  // A floor beside the size limits, so that a nearly empty model can't pass.
  EXPECT_GT(prior->contexts(), 1000u);
  const auto after = [&](std::initializer_list<const char*> keys, const char* next) {
    return prior->logProb(symbols(keys), sym(next));
  };
  EXPECT_GT(after({"ㅎ"}, "ㅏ"), after({"ㅎ"}, "ㅋ"));
  // Both sides ask for ㅅ and only the context differs. ㅆ counts as ㅅ, so 있습니다 begins ㅇ ㅣ ㅅ ㅅ.
  EXPECT_GT(after({"ㅇ", "ㅣ", "ㅆ"}, "ㅅ"), after({"ㅇ", "ㅣ"}, "ㅅ"));  // 있습니다
  // A file that can't be read gives null, not an exception.
  EXPECT_FALSE(KeyPrior::shared("/nonexistent/model", KeyPrior::Alphabet::korean));
}

TEST(KeyPriorTest, EnglishWordsAreCountedOnTheSameKeys) {
  KeyPriorBuilder builder(KeyPrior::Alphabet::english);
  // Capitals count as their letter; digits, apostrophes and Hangul end a word.
  builder.addText("The queen's THE quiet 42the 한글 quit");
  // The, queen, s, THE, quiet, the and quit: the apostrophe splits off the s, and 한글 adds no word.
  EXPECT_EQ(builder.words(), 7u);
  std::string error;
  const auto prior = KeyPrior::fromBytes(builder.build(1), &error);
  ASSERT_TRUE(prior) << error;
  EXPECT_EQ(prior->alphabet(), KeyPrior::Alphabet::english);
  const auto after = [&](std::initializer_list<const char*> keys, const char* next) {
    std::vector<uint8_t> context{KeyPrior::kBoundary};
    for (const char* k : keys) context.push_back(*KeyPrior::symbolOf(k));
    return prior->logProb(context, next ? *KeyPrior::symbolOf(next) : KeyPrior::kBoundary);
  };
  EXPECT_EQ(KeyPrior::symbolOf("q"), KeyPrior::symbolOf("ㅂ"));  // one key, both pages
  EXPECT_EQ(KeyPrior::symbolOf("Q"), KeyPrior::symbolOf("q"));
  EXPECT_GT(after({"q"}, "u"), after({"q"}, "y"));
  EXPECT_GT(after({"t", "h"}, "e"), after({"t", "h"}, "w"));
  // All three times "the" was counted, the word ended there.
  EXPECT_GT(after({"t", "h", "e"}, nullptr), after({"t", "h", "e"}, "q"));
  // The same words in another alphabet make another model.
  KeyPriorBuilder korean;
  // A builder made without an alphabet counts Korean, so Latin letters give it no words.
  korean.addText("The queen");
  EXPECT_EQ(korean.words(), 0u);
}

TEST(KeyPriorTest, TheShippedEnglishModelIsSmallAndKnowsEnglish) {
  const auto file = std::filesystem::path(FUMBLO_SOURCE_DIR) / "resources/models" / KeyPrior::kEnglishFileName;
  const auto prior = KeyPrior::shared(file, KeyPrior::Alphabet::english);
  ASSERT_TRUE(prior);
  EXPECT_EQ(KeyPrior::shared(file, KeyPrior::Alphabet::english), prior);  // read once, shared
  // The alphabet is checked even though this same file has just been loaded as English.
  EXPECT_FALSE(KeyPrior::shared(file, KeyPrior::Alphabet::korean));       // not a Korean model
  EXPECT_LT(std::filesystem::file_size(file), 300u * 1024);
  EXPECT_GT(prior->contexts(), 1000u);
  const auto after = [&](std::initializer_list<const char*> keys, const char* next) {
    std::vector<uint8_t> context{KeyPrior::kBoundary};
    for (const char* k : keys) context.push_back(*KeyPrior::symbolOf(k));
    return prior->logProb(context, *KeyPrior::symbolOf(next));
  };
  EXPECT_GT(after({"q"}, "u"), after({"q"}, "y"));
  EXPECT_GT(after({"w", "h"}, "e"), after({"w", "h"}, "r"));
  EXPECT_GT(after({"a", "n"}, "d"), after({"a", "n"}, "s"));
}

}  // namespace
}  // namespace fumblo::testing
