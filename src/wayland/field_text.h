#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fumblo {

// What a field said about itself, as its input method hears it.
struct FieldState {
  // The field's text around the cursor; none when it does not tell.
  std::optional<std::string> text;
  uint32_t cursor = 0;  // UTF-8 byte offsets into text
  uint32_t anchor = 0;
  uint32_t hint = 0;     // text-input content hints
  uint32_t purpose = 0;  // text-input content purpose
};

// A field's text around its cursor, split where its selection lies.
struct TextAround {
  std::string before, selected, after;
  bool operator==(const TextAround&) const = default;
};

// How the text a field tells compares with the keyboard's own. Fields tell
// it in ways of their own: a window of a long text (cut by bytes, inside a
// character), only the line or the sentence at the cursor, a browser's
// no-break spaces, spaces laid out or left out, or masked.

std::optional<TextAround> splitAtSelection(const FieldState& state);
// The same as far as the keyboard ever looks: the end of the text before
// the cursor, the selection and the start of the text after it.
bool sameAround(const TextAround& field, const TextAround& predicted);
// The text with each no-break space a plain one.
TextAround withPlainSpaces(TextAround around);
// The same text, wherever the cursor is.
bool sameText(const TextAround& field, const TextAround& predicted);
// Whether the field tells a window of the text (its line, its sentence):
// the end of the text before the cursor, the selection and the start of
// the text after it.
bool windowOf(const TextAround& field, const TextAround& text);
// Whether the field shows its text masked (a password field).
bool masked(std::string_view text);
// The same text as far as a field that masks it can tell: as many
// characters in each part.
bool sameLengths(const TextAround& field, const TextAround& known);

// One Hangul syllable or compatibility jamo: what the next jamo may still
// rewrite.
bool composable(std::string_view grapheme);

// The code points of UTF-8 text (U+FFFD for each byte that is not UTF-8).
std::u32string codePoints(std::string_view text);
// The length in bytes of text's first count code points (all of a shorter
// text).
size_t utf8Prefix(std::string_view text, size_t count);

}  // namespace fumblo
