/*
 * Runs the content purposes of the text-input protocol through purposeOf() and then pageFor(), and
 * compares both results with a table.
 */
#include <gtest/gtest.h>

#include "text-input-unstable-v3-client-protocol.h"
#include "wayland/content_purpose.h"

namespace fumblo {
namespace {

TEST(ContentPurpose, EveryPurposeOfTheProtocolHasItsPage) {
  struct Case {
    uint32_t purpose;
    FieldPurpose expected;
    // Empty where the purpose asks for no page of its own.
    std::optional<Page> page;
  };
  // Purposes without special handling, such as a password or a date, count as plain text. The last
  // row, 999, is no purpose of the protocol and must read as text too.
  const std::vector<Case> cases{
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL, FieldPurpose::text, std::nullopt},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_ALPHA, FieldPurpose::text, std::nullopt},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS, FieldPurpose::digits, Page::number},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER, FieldPurpose::number, Page::number},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE, FieldPurpose::phone, Page::number},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_URL, FieldPurpose::url, Page::english},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL, FieldPurpose::email, Page::english},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NAME, FieldPurpose::text, std::nullopt},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PASSWORD, FieldPurpose::text, std::nullopt},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PIN, FieldPurpose::pin, Page::number},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DATE, FieldPurpose::text, std::nullopt},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_TIME, FieldPurpose::text, std::nullopt},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DATETIME, FieldPurpose::text, std::nullopt},
      {ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_TERMINAL, FieldPurpose::text, std::nullopt},
      {999, FieldPurpose::text, std::nullopt},
  };
  for (const Case& c : cases) {
    // Adds the purpose's number to a failure, since all cases fail on the same lines.
    SCOPED_TRACE(c.purpose);
    EXPECT_EQ(purposeOf(c.purpose), c.expected);
    // Fed with the result of purposeOf() rather than the expected value, so the whole path is
    // tested: PIN becomes FieldPurpose::pin, and that leads to Page::number.
    EXPECT_EQ(pageFor(purposeOf(c.purpose)), c.page);
  }
}

}  // namespace
}  // namespace fumblo
