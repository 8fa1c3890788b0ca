#pragma once

#include <memory>
#include <string>

#include "platform/feedback.h"

namespace fumblo {

// The feedback a shell plays: the phone's feedback service when the session
// has a bus, silent otherwise. `program`
// names the keyboard to the service and in the one line said on stderr when
// the keys stay silent.
std::unique_ptr<Feedback> makeSystemFeedback(const std::string& program);

}  // namespace fumblo
