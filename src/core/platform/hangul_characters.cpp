/*
 * Classifies single code points by ICU's Unicode properties.
 */
#include "platform/hangul_characters.h"

#include <unicode/uchar.h>

namespace fumblo {

bool isHangulSyllable(char32_t c) {
  const auto type = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_HANGUL_SYLLABLE_TYPE);
  // LV is an initial and a medial (가), LVT adds a final (각).
  return type == U_HST_LV_SYLLABLE || type == U_HST_LVT_SYLLABLE;
}

bool isCompatibilityJamo(char32_t c) {
  const auto point = static_cast<UChar32>(c);
  // The block also holds unassigned code points, such as U+3130.
  return ublock_getCode(point) == UBLOCK_HANGUL_COMPATIBILITY_JAMO && u_isdefined(point);
}

}  // namespace fumblo
