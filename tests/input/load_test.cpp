// A long replay through one controller: memory stays flat after warm-up.
#include <gtest/gtest.h>
#include <malloc.h>

#include "input/controller_fixture.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsMeasurable = false;  // the sanitizer owns the allocator
#else
constexpr bool kHeapIsMeasurable = true;
#endif

class LoadTest : public ControllerTest {
 protected:
  // Mixed Korean, English, digits and backspaces, as touches on the view.
  void typeRound(int round) {
    static const std::vector<std::string> korean{"ㅇ", "ㅏ", "ㄴ", "ㄴ", "ㅕ", "ㅇ",         "ㅎ",
                                                 "ㅏ", "ㅅ", "ㅔ", "ㅇ", "ㅛ", keyid::kSpace};
    static const std::vector<std::string> english{"h", "e", "l", "l", "o", keyid::kSpace};
    for (const auto& id : korean) touch({id}, 0.09);
    touch({keyid::kBack, keyid::kBack}, 0.09);
    touch({keyid::kLang}, 0.09);
    for (const auto& id : english) touch({id}, 0.09);
    // The second kMode leaves the digit page and the closing kLang undoes the one before the
    // English text, so each round starts on the Korean letters again.
    touch({keyid::kMode, "1", "2", keyid::kMode, keyid::kLang}, 0.09);
    if (round % 20 == 0) {
      document.setText("");  // the message was sent
      queue.advance(1.5);
    }
  }
  static constexpr int kKeysPerRound = 13 + 2 + 1 + 6 + 5;
};

TEST_F(LoadTest, MemoryStaysFlatOverAHundredThousandKeystrokes) {
  // A round is 27 keys, so 100,000 / 27 gives 3703 rounds (99,981 keys), and the fifth taken as
  // warm-up ends with round 740.
  const int rounds = 100'000 / kKeysPerRound;
  const int warmUp = rounds / 5;
  size_t afterWarmUp = 0;
  for (int round = 0; round < rounds; ++round) {
    typeRound(round);
    if (round == warmUp) afterWarmUp = mallinfo2().uordblks;
  }
  const size_t atEnd = mallinfo2().uordblks;
  if (kHeapIsMeasurable) {
    // Some 80,000 keys follow the sample, so 64 KiB allows under one byte for each: a leak of a
    // few bytes per key would fail.
    EXPECT_LT(atEnd, afterWarmUp + 64 * 1024) << "grew from " << afterWarmUp << " to " << atEnd;
  }
  EXPECT_LE(controller.history().size(), 80u);
  EXPECT_LE(controller.learner().data.daily->size(), 70u);
  // Flat memory proves little if no key arrives, so the tap count shows that the replay did reach
  // the learner.
  EXPECT_GT(controller.learner().data.taps, 10'000);
}

}  // namespace
}  // namespace fumblo::testing
