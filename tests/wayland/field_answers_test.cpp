// Reading a field's answers against what the keyboard predicted, and what
// they show of how the field answers.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "wayland/field_answers.h"
#include "wayland/field_pace.h"
#include "wayland/field_prediction.h"

namespace fumblo {
namespace {

const std::string kNbsp = "\u00A0";

// The field knew "안녕", and two edits are on their way: " 하" and "세".
FieldPrediction twoEditsOnTheirWay() {
  FieldPrediction prediction;
  prediction.reset(TextAround{"안녕", "", ""});
  prediction.predict(TextAround{"안녕 하", "", ""});
  prediction.predict(TextAround{"안녕 하세", "", ""});
  prediction.sentUpTo(prediction.made());
  return prediction;
}

TEST(AnswerReading, EachWayAFieldTellsTheKeyboardsTextIsReadAsThatEdit) {
  const FieldPrediction prediction = twoEditsOnTheirWay();
  const std::deque<std::string> preedits{"요"};
  struct Case {
    const char* what;
    TextAround said;
    bool masked;
    std::optional<size_t> edits;
    ToldAs how;
  };
  const std::vector<Case> cases{
      {"the first edit", {"안녕 하", "", ""}, false, 1, ToldAs::exactly},
      {"both", {"안녕 하세", "", ""}, false, 2, ToldAs::exactly},
      {"a no-break space", {"안녕" + kNbsp + "하", "", ""}, false, 1, ToldAs::exactly},
      {"a no-break space before a preedit", {"안녕" + kNbsp + "하세요", "", ""}, false, 2, ToldAs::otherwise},
      {"a preedit shown before the cursor", {"안녕 하세요", "", ""}, false, 2, ToldAs::otherwise},
      {"a preedit shown after it", {"안녕 하세", "", "요"}, false, 2, ToldAs::otherwise},
      {"the cursor where it was", {"안녕", "", " 하"}, false, 1, ToldAs::cursorLagging},
      {"masked, as long", {"●●●●●", "", ""}, true, 2, ToldAs::otherwise},
      {"masked, not as long", {"●●●●●●", "", ""}, true, std::nullopt, ToldAs::exactly},
      {"another text", {"안녕 하하", "", ""}, false, std::nullopt, ToldAs::exactly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AnswerReading reading(prediction, preedits, true, c.masked);
    const auto applied = reading.applied(c.said, prediction.sentWaiting());
    ASSERT_EQ(applied.has_value(), c.edits.has_value());
    if (!applied) continue;
    EXPECT_EQ(applied->count, *c.edits);
    EXPECT_EQ(applied->how, c.how);
  }
}

TEST(AnswerReading, OnlyEditsSentCanBeAnsweredAndOldTextsAreNoNews) {
  FieldPrediction prediction = twoEditsOnTheirWay();
  const std::deque<std::string> none;
  const AnswerReading reading(prediction, none, false, false);
  EXPECT_FALSE(reading.applied({"안녕 하세", "", ""}, 1).has_value());
  EXPECT_TRUE(reading.unchanged({"안녕", "", ""}));
  EXPECT_FALSE(reading.former({"안녕", "", ""}));

  // Told texts move on: the one before is a former text.
  prediction.setKnown(TextAround{"안녕 하", "", ""});
  EXPECT_TRUE(reading.former({"안녕", "", ""}));
  EXPECT_FALSE(reading.unchanged({"안녕", "", ""}));
  EXPECT_FALSE(reading.former({"안", "", ""}));
}

TEST(FieldPrediction, EditsNotYetSentAreNeverTakenAsTheFieldsText) {
  FieldPrediction prediction;
  prediction.reset(TextAround{});
  const size_t edits = FieldPrediction::kMaxUnanswered + 10;
  for (size_t i = 0; i < edits; ++i) prediction.predict(TextAround{std::string(i + 1, 'a'), "", ""});
  prediction.sentUpTo(FieldPrediction::kMaxUnanswered);
  EXPECT_EQ(prediction.answered(), 0u);
  EXPECT_EQ(prediction.sentWaiting(), FieldPrediction::kMaxUnanswered);
  // Sent beyond what a field could leave unanswered: the oldest are taken
  // as told, in order.
  prediction.sentUpTo(edits);
  EXPECT_EQ(prediction.answered(), 10u);
  EXPECT_EQ(prediction.known()->before, std::string(10, 'a'));
  EXPECT_EQ(prediction.current()->before, std::string(edits, 'a'));
}

TEST(FieldPace, OnlyAnswersToCommitsAloneTellHowAFieldAnswers) {
  FieldPace pace;
  EXPECT_TRUE(pace.composesInPreedit(false));
  EXPECT_FALSE(pace.composesInPreedit(true));
  // A key's answer, late, tells nothing.
  pace.commitMade(1);
  pace.keyMade(2);
  EXPECT_FALSE(pace.answeredLate(1));
  EXPECT_FALSE(pace.answeredLate(2));
  EXPECT_FALSE(pace.late());
  // Prompt answers in a row make the field prompt; a private field never.
  for (int i = 1; i < FieldPace::kPromptAnswersToTrust; ++i) EXPECT_FALSE(pace.answeredPromptly(false));
  EXPECT_FALSE(pace.answeredPromptly(true));
  EXPECT_TRUE(pace.answeredPromptly(false));
  EXPECT_FALSE(pace.composesInPreedit(false));
  // A stale answer to a commit makes it late, and a private field then
  // composes in the preedit too.
  pace.commitMade(3);
  EXPECT_FALSE(pace.answeredLate(2));  // the key's answer told again
  pace.commitMade(4);
  EXPECT_TRUE(pace.answeredLate(3));
  EXPECT_FALSE(pace.answeredLate(3));
  EXPECT_TRUE(pace.composesInPreedit(true));
  pace.reset();
  EXPECT_FALSE(pace.late());
  EXPECT_FALSE(pace.prompt());
}

}  // namespace
}  // namespace fumblo
