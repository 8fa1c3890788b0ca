/*
 * Answers each input line with one output line, composing its space-separated jamo.
 */
#include <istream>
#include <ostream>
#include <string>

#include "fumblo-sim/commands.h"
#include "hangul/hangul.h"

namespace fumblo::sim {

int composeCommand(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    // Drops the carriage return of CRLF input, which would otherwise stick to the last token.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    hangul::Tokens tokens;
    size_t start = 0;
    while (start <= line.size() && !line.empty()) {
      const size_t space = line.find(' ', start);
      const size_t end = space == std::string::npos ? line.size() : space;
      // Repeated spaces make no empty tokens.
      if (end > start) tokens.push_back(line.substr(start, end - start));
      if (space == std::string::npos) break;
      start = space + 1;
    }
    // Flushed per line: the command is used as a pipe.
    out << hangul::assemble(tokens) << std::endl;
  }
  return 0;
}

}  // namespace fumblo::sim
