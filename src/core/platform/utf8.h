#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/utf8.h>

// Walking UTF-8 text one code point at a time, on ICU's UTF-8 macros. A
// malformed sequence is never a code point: decoding gives none for it and
// steps over it as ICU does (its longest well-formed start, at least a byte).
namespace fumblo {

// The code point starting at byte `at`, which moves past it. (Inline:
// composing decodes every jamo it is given.)
inline std::optional<char32_t> nextCodePoint(std::string_view text, size_t& at) {
  if (at >= text.size()) return std::nullopt;
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
  at = static_cast<size_t>(i);
  if (c < 0) return std::nullopt;
  return static_cast<char32_t>(c);
}
// The code point that is all of text, when text is exactly one.
inline std::optional<char32_t> onlyCodePoint(std::string_view text) {
  const auto length = static_cast<int32_t>(text.size());
  if (length == 0) return std::nullopt;
  int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, length, c);
  if (c < 0 || i != length) return std::nullopt;
  return static_cast<char32_t>(c);
}
// Whether the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// Where the code point that ends at byte `end` starts (end itself when 0).
size_t previousCodePointStart(std::string_view text, size_t end);
// The first code point boundary at or after byte `at`.
size_t codePointBoundaryAfter(std::string_view text, size_t at);
// The last code point boundary at or before byte `at`.
size_t codePointBoundaryBefore(std::string_view text, size_t at);

// c written as UTF-8 (nothing when c is not a Unicode scalar value).
inline void appendUtf8(std::string& out, char32_t c) {
  const auto point = static_cast<UChar32>(c);
  const int32_t length = U8_LENGTH(point);
  if (length == 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(length));
  int32_t written = 0;
  U8_APPEND_UNSAFE(out.data() + at, written, point);
}
std::string utf8Of(char32_t c);

}  // namespace fumblo
