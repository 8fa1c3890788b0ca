#pragma once

#include <optional>

#include "surface/page.h"

namespace fumblo {

// What the focused field says it is for, where the host tells.
enum class FieldPurpose {
  unknown,  // the host does not tell: the keyboard changes nothing
  text,     // any kind of text
  digits,
  number,
  phone,
  pin,
  email,
  url,
};

// The page a field of this purpose opens on; none: the page the user had.
constexpr std::optional<Page> pageFor(FieldPurpose purpose) {
  switch (purpose) {
    case FieldPurpose::digits:
    case FieldPurpose::number:
    case FieldPurpose::phone:
    case FieldPurpose::pin:
      return Page::number;
    case FieldPurpose::email:
    case FieldPurpose::url:
      return Page::english;
    case FieldPurpose::unknown:
    case FieldPurpose::text:
      break;
  }
  return std::nullopt;
}

}  // namespace fumblo
