#pragma once

#include <cstdint>

#include "surface/field_purpose.h"

namespace fumblo {

// What a Wayland field is for, from the content purpose it gives
// (text-input-v3 numbering; the input-method-v1 adapter renumbers its own).
FieldPurpose purposeOf(uint32_t contentPurpose);

}  // namespace fumblo
