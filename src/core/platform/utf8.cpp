/*
 * Finds code point boundaries in UTF-8 text by clamping a byte offset to the text and letting
 * ICU's macros step over the trail bytes on 32-bit indexes.
 */
#include "platform/utf8.h"

#include <algorithm>
#include <cstdint>

namespace fumblo {
namespace {

int32_t length(std::string_view text) { return static_cast<int32_t>(text.size()); }
const uint8_t* bytes(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    // The loop keeps at inside the text, so an empty result here can only mean a malformed
    // sequence; empty text is valid.
    if (!nextCodePoint(text, at)) return false;
  }
  return true;
}

size_t previousCodePointStart(std::string_view text, size_t end) {
  auto i = static_cast<int32_t>(std::min(end, text.size()));
  // The macro reads the byte before i without checking, so 0 must be kept out.
  if (i > 0) U8_BACK_1(bytes(text), 0, i);
  return static_cast<size_t>(i);
}

size_t codePointBoundaryAfter(std::string_view text, size_t at) {
  auto i = static_cast<int32_t>(std::min(at, text.size()));
  // In "aé" (61 C3 A9), offset 2 is inside the é and moves on to 3.
  U8_SET_CP_LIMIT(bytes(text), 0, i, length(text));
  return static_cast<size_t>(i);
}

size_t codePointBoundaryBefore(std::string_view text, size_t at) {
  // The macro below reads the byte at i, so the end of the text must return first.
  if (at >= text.size()) return text.size();
  auto i = static_cast<int32_t>(at);
  // In "aé", offset 2 moves back to 1.
  U8_SET_CP_START(bytes(text), 0, i);
  return static_cast<size_t>(i);
}

std::string utf8Of(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

}  // namespace fumblo
