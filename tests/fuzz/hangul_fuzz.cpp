// Composition on arbitrary UTF-8 (or not): assemble never fails and keeps
// non-jamo tokens; decompose of any character either refuses or gives jamo
// that compose back to it.
#include <cstdlib>
#include <string>

#include "hangul/hangul.h"
#include "platform/graphemes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fumblo::hangul::Tokens tokens;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      if (i > start) tokens.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string composed = fumblo::hangul::assemble(tokens);
  for (const auto& token : tokens) {
    if (!fumblo::hangul::decompose(token) && composed.find(token) == std::string::npos) std::abort();
  }
  const fumblo::Graphemes graphemes;
  for (const auto ch : graphemes.split(text)) {
    const auto jamo = fumblo::hangul::decompose(ch);
    if (!jamo) continue;
    if (jamo->empty() || jamo->size() > 5) std::abort();
    if (fumblo::hangul::assemble(*jamo) != ch) std::abort();
  }
  return 0;
}
