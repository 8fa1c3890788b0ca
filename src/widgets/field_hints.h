#pragma once

#include <Qt>

#include "surface/field_purpose.h"

namespace fumblo {

// What a Qt field is for, read from the input-method hints it gives.
FieldPurpose purposeOf(Qt::InputMethodHints hints);

}  // namespace fumblo
