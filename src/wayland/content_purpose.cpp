/*
 * Sorts the hints and purpose a text field declares into three independent answers: its kind,
 * whether its text is private, and whether sentences are written in it. Purposes are single values
 * and compared whole, while hints are bits and tested by mask.
 */
#include "wayland/content_purpose.h"

#include "text-input-unstable-v3-client-protocol.h"

namespace fumblo {

// A password comes out as plain text here, so a caller that must know has to ask privateContent()
// as well; a PIN is both a kind of its own and private.
FieldPurpose purposeOf(uint32_t contentPurpose) {
  switch (contentPurpose) {
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS:
      return FieldPurpose::digits;
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER:
      return FieldPurpose::number;
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE:
      return FieldPurpose::phone;
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PIN:
      return FieldPurpose::pin;
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL:
      return FieldPurpose::email;
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_URL:
      return FieldPurpose::url;
    default:
      // Normal, alpha, name, password, date and time, terminal: text.
      return FieldPurpose::text;
  }
}

bool privateContent(uint32_t contentHint, uint32_t contentPurpose) {
  return contentPurpose == ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PASSWORD ||
         contentPurpose == ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PIN ||
         (contentHint & (ZWP_TEXT_INPUT_V3_CONTENT_HINT_HIDDEN_TEXT | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SENSITIVE_DATA)) !=
             0;
}

// Privacy and the lowercase hint outrank the purpose: a normal field with the lowercase hint gives
// false.
bool writtenInSentences(uint32_t contentHint, uint32_t contentPurpose) {
  if (privateContent(contentHint, contentPurpose) || (contentHint & ZWP_TEXT_INPUT_V3_CONTENT_HINT_LOWERCASE) != 0) {
    return false;
  }
  switch (contentPurpose) {
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_URL:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DATE:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_TIME:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DATETIME:
    case ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_TERMINAL:
      return false;
    // Normal, alpha and name get here, as does a purpose number not listed; password and PIN have
    // already returned above.
    default:
      return true;
  }
}

}  // namespace fumblo
