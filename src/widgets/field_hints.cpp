/*
 * Turns Qt's input-method hints into one field purpose: the first matching test wins, so a field
 * hinting both digits and email counts as digits.
 */
#include "widgets/field_hints.h"

namespace fumblo {

FieldPurpose purposeOf(Qt::InputMethodHints hints) {
  if (hints & Qt::ImhDialableCharactersOnly) return FieldPurpose::phone;
  if (hints & Qt::ImhDigitsOnly) return FieldPurpose::digits;
  if (hints & (Qt::ImhFormattedNumbersOnly | Qt::ImhPreferNumbers)) return FieldPurpose::number;
  if (hints & Qt::ImhEmailCharactersOnly) return FieldPurpose::email;
  if (hints & Qt::ImhUrlCharactersOnly) return FieldPurpose::url;
  return FieldPurpose::text;
}

}  // namespace fumblo
