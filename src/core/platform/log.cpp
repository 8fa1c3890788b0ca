/*
 * Joins source, category and message into one string, so that the stream gets the whole line in a
 * single insertion and is flushed at once.
 */
#include "platform/log.h"

#include <iostream>

namespace fumblo {

std::string_view logCategoryName(LogCategory category) {
  switch (category) {
    case LogCategory::storage:
      return "storage";
    case LogCategory::feedback:
      return "feedback";
    case LogCategory::session:
      return "session";
    case LogCategory::focus:
      return "focus";
    case LogCategory::field:
      return "field";
    case LogCategory::timing:
      return "timing";
  }
  // Reached only by a value outside the enumerators.
  return "other";
}

// The stream is pointed to, not owned.
Log::Log(std::string source) : source_(std::move(source)), out_(&std::cerr) {}

void Log::write(LogCategory category, const std::string& message) const {
  std::string line = source_;
  line += ": ";
  line += logCategoryName(category);
  line += ": ";
  line += message;
  line += '\n';
  *out_ << line << std::flush;
}

}  // namespace fumblo
