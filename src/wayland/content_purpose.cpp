#include "wayland/content_purpose.h"

#include "text-input-unstable-v3-client-protocol.h"

namespace fumblo {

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

}  // namespace fumblo
