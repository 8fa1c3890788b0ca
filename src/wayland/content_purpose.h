#pragma once

#include <cstdint>

#include "surface/field_purpose.h"

namespace fumblo {

// What a Wayland field is for, from the content purpose it gives
// (text-input-v3 numbering; the input-method-v1 adapter renumbers its own).
FieldPurpose purposeOf(uint32_t contentPurpose);

// Whether a field's content hints and purpose ask for its text to stay
// private (hidden or sensitive text, a password, a PIN).
bool privateContent(uint32_t contentHint, uint32_t contentPurpose);
// Whether its text is written in sentences, which begin with a capital:
// not where the field asks for lowercase or holds numbers, addresses, dates
// or commands.
bool writtenInSentences(uint32_t contentHint, uint32_t contentPurpose);

}  // namespace fumblo
