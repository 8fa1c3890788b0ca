/*
 * Checks a model of which Korean key follows which, from counting text to loading the packed
 * bytes. Small texts go through JamoPriorBuilder's addText and build and come back through
 * fromBytes, so writer and reader are tested together. Most questions put to logProb compare two
 * continuations, which keeps them independent of exact probabilities. The last test loads the
 * model in the resources folder through shared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "picking/jamo_prior.h"
#include "picking/jamo_prior_builder.h"

namespace fumblo::testing {
namespace {

std::vector<uint8_t> symbols(std::initializer_list<const char*> keys) {
  // The context opens with the boundary, so the keys are read as the start of a word.
  std::vector<uint8_t> out{JamoPrior::kBoundary};
  for (const char* k : keys) out.push_back(*JamoPrior::symbolOf(k));
  return out;
}

uint8_t sym(const char* key) { return *JamoPrior::symbolOf(key); }

JamoPrior built(const std::vector<std::string>& lines, uint32_t minCount = 1) {
  JamoPriorBuilder builder;
  for (const auto& line : lines) builder.addText(line);
  std::string error;
  auto prior = JamoPrior::fromBytes(builder.build(minCount), &error);
  EXPECT_TRUE(prior) << error;
  return std::move(*prior);
}

TEST(JamoPriorTest, LearnsWhichKeysFollowInAWord) {
  // Every syllable of 가방 and 가게 is typed with keys; English and digits
  // between them only separate words.
  const JamoPrior prior = built({"가방 가게 abc 가방, 가방 123 가게", "가방"});
  // A null next asks how likely the word is to end after these keys.
  const auto after = [&](std::initializer_list<const char*> keys, const char* next) {
    return prior.logProb(symbols(keys), next ? sym(next) : JamoPrior::kBoundary);
  };
  EXPECT_GT(after({"ㄱ"}, "ㅏ"), after({"ㄱ"}, "ㅓ"));
  // 가방 occurs four times and 가게 twice, so after ㄱㅏ the counts are four for ㅂ against two for ㄱ.
  EXPECT_GT(after({"ㄱ", "ㅏ"}, "ㅂ"), after({"ㄱ", "ㅏ"}, "ㄱ"));  // 가방 over 가게
  EXPECT_GT(after({"ㄱ", "ㅏ", "ㅂ", "ㅏ", "ㅇ"}, nullptr), after({"ㄱ", "ㅏ", "ㅂ", "ㅏ", "ㅇ"}, "ㅏ"));
  // Doubled consonants count as their key; a context never seen backs off
  // to a shorter one, and nothing is impossible.
  EXPECT_EQ(JamoPrior::symbolOf("ㄲ"), JamoPrior::symbolOf("ㄱ"));
  EXPECT_FALSE(JamoPrior::symbolOf("SPACE"));
  // ㅋ is nowhere in the text, so the answer rests on shorter contexts, where ㅏ is common and ㅍ
  // never occurs.
  EXPECT_GT(after({"ㅋ", "ㅋ"}, "ㅏ"), after({"ㅋ", "ㅋ"}, "ㅍ"));
  EXPECT_TRUE(std::isfinite(after({"ㅋ", "ㅋ"}, "ㅍ")));
  double total = 0;
  for (uint8_t s = 0; s < JamoPrior::kSymbols; ++s) total += std::exp(prior.logProb(symbols({"ㄱ"}), s));
  EXPECT_NEAR(total, 1.0, 0.05);  // rounding of the stored costs only
}

TEST(JamoPriorTest, SameWordsGiveTheSameBytesAndRareContextsArePruned) {
  JamoPriorBuilder a, b;
  for (auto* builder : {&a, &b}) builder->addText("하늘 바다 하늘 구름 하늘");
  EXPECT_EQ(a.build(1), b.build(1));
  // 하늘 occurs three times but 바다 and 구름 once, so a threshold of 3 drops contexts only those two
  // supply. build leaves the counts in place and can be called again.
  EXPECT_LT(a.build(3).size(), a.build(1).size());
  EXPECT_EQ(a.words(), 5u);
}

TEST(JamoPriorTest, RefusesWhatIsNotAModel) {
  JamoPriorBuilder builder;
  builder.addText("하늘");
  const std::string good = builder.build(1);
  std::string otherOrder = good, unsorted = good;
  // Byte 4 comes right after the four-letter tag FJP1.
  otherOrder[4] = 3;
  std::swap(unsorted[12], unsorted[16]);  // the first two context codes
  // The length must fit exactly: one byte short and one byte over are both refused.
  for (const std::string& bytes : {std::string(), std::string("FJP1"), "XJP1" + good.substr(4),
                                   good.substr(0, good.size() - 1), good + "x", otherOrder, unsorted}) {
    std::string error;
    EXPECT_FALSE(JamoPrior::fromBytes(bytes, &error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(JamoPrior::fromBytes(good));
}

TEST(JamoPriorTest, TheShippedModelIsSmallAndKnowsKorean) {
  const auto file = std::filesystem::path(FUMBLO_SOURCE_DIR) / "resources/models" / JamoPrior::kFileName;
  const auto prior = JamoPrior::shared(file);
  ASSERT_TRUE(prior);
  EXPECT_EQ(JamoPrior::shared(file), prior);  // read once, shared
  EXPECT_LT(std::filesystem::file_size(file), 1u << 20);
  EXPECT_LT(prior->memoryBytes(), 1u << 20);
  EXPECT_GT(prior->contexts(), 1000u);
  const auto after = [&](std::initializer_list<const char*> keys, const char* next) {
    return prior->logProb(symbols(keys), sym(next));
  };
  EXPECT_GT(after({"ㅎ"}, "ㅏ"), after({"ㅎ"}, "ㅋ"));
  // ㅆ counts as ㅅ, so this asks for a second ㅅ after 이 and one ㅅ, against a first ㅅ right after 이.
  EXPECT_GT(after({"ㅇ", "ㅣ", "ㅆ"}, "ㅅ"), after({"ㅇ", "ㅣ"}, "ㅅ"));  // 있습니다
  EXPECT_FALSE(JamoPrior::shared("/nonexistent/model"));
}

}  // namespace
}  // namespace fumblo::testing
