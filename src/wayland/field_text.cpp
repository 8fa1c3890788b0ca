#include "wayland/field_text.h"

#include <algorithm>

#include "platform/hangul_characters.h"
#include "platform/text_document.h"
#include "platform/utf8.h"

namespace fumblo {

std::u32string codePoints(std::string_view text) {
  std::u32string out;
  for (size_t at = 0; at < text.size();) out += nextCodePoint(text, at).value_or(U'\uFFFD');
  return out;
}

size_t utf8Prefix(std::string_view text, size_t count) {
  size_t at = 0;
  for (size_t n = 0; n < count && at < text.size(); ++n) nextCodePoint(text, at);
  return at;
}

bool composable(std::string_view grapheme) {
  const auto c = onlyCodePoint(grapheme);
  return c && (isHangulSyllable(*c) || isCompatibilityJamo(*c));
}

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

// The text before the cursor as a browser's editable element may tell it:
// it drops a space between words where the typing began (a space left at
// the end of a block, then typed after). The spaces at its end still count:
// they are what a BackSpace would delete.
std::string withoutInnerSpaces(std::string_view text) {
  std::string out;
  size_t trailing = 0;
  for (size_t i = 0; i < text.size();) {
    const bool nbsp = text.substr(i).starts_with(kNoBreakSpace);
    if (text[i] == ' ' || nbsp) {
      ++trailing;
      i += nbsp ? kNoBreakSpace.size() : 1;
      continue;
    }
    trailing = 0;
    out += text[i++];
  }
  out.append(trailing, ' ');
  return out;
}
bool sameTail(std::string_view a, std::string_view b) {
  const std::string_view tailA = utf8Tail(a), tailB = utf8Tail(b);
  return tailA == tailB || withoutInnerSpaces(tailA) == withoutInnerSpaces(tailB);
}
// The text after the cursor without the spaces around it: a browser's
// editable element shows a space at the end of a block only while text
// follows it, and tells it or leaves it out as it lays the text out.
std::string_view withoutOuterSpaces(std::string_view text) {
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (const std::string_view space : {std::string_view(" "), kNoBreakSpace}) {
      if (text.starts_with(space)) text.remove_prefix(space.size()), trimmed = true;
      if (text.ends_with(space)) text.remove_suffix(space.size()), trimmed = true;
    }
  }
  return text;
}
bool sameHead(std::string_view a, std::string_view b) {
  return withoutOuterSpaces(utf8Head(a)) == withoutOuterSpaces(utf8Head(b));
}

// The same text as far as a field that masks it can tell: as many
// characters in each part.
bool sameLength(std::string_view a, std::string_view b) { return codePoints(a).size() == codePoints(b).size(); }

}  // namespace

bool sameLengths(const TextAround& field, const TextAround& known) {
  return sameLength(field.before, known.before) && sameLength(field.selected, known.selected) &&
         sameLength(field.after, known.after);
}

TextAround withPlainSpaces(TextAround around) {
  for (std::string* part : {&around.before, &around.selected, &around.after}) {
    std::string plain;
    plain.reserve(part->size());
    for (size_t i = 0; i < part->size();) {
      if (std::string_view(*part).substr(i).starts_with(kNoBreakSpace)) {
        plain += ' ';
        i += kNoBreakSpace.size();
      } else {
        plain += (*part)[i++];
      }
    }
    *part = std::move(plain);
  }
  return around;
}

bool sameText(const TextAround& field, const TextAround& predicted) {
  return field.before + field.selected + field.after == predicted.before + predicted.selected + predicted.after;
}

bool windowOf(const TextAround& field, const TextAround& text) {
  if (field.selected != text.selected || !text.before.ends_with(field.before) || !text.after.starts_with(field.after)) {
    return false;
  }
  // A window begins at a line's or a word's start (a sentence begins after
  // a space), and ends at a line's end, or where the text after the cursor
  // goes on (an after that stops short is text deleted, otherwise).
  const std::string_view outside = std::string_view(text.before).substr(0, text.before.size() - field.before.size());
  const std::string_view beyond = std::string_view(text.after).substr(field.after.size());
  const bool begins = outside.empty() || outside.back() == '\n' || outside.back() == ' ';
  const bool ends = beyond.empty() || beyond.front() == '\n' || !field.after.empty();
  return begins && ends;
}

bool masked(std::string_view text) {
  const std::u32string points = codePoints(text);
  return !points.empty() && std::all_of(points.begin(), points.end(),
                                        [](char32_t c) { return c == U'\u25CF' || c == U'\u2022' || c == U'*'; });
}

std::optional<TextAround> splitAtSelection(const FieldState& state) {
  if (!state.text) return std::nullopt;
  const std::string& text = *state.text;
  const size_t start = std::min<size_t>(std::min(state.cursor, state.anchor), text.size());
  const size_t end = std::min<size_t>(std::max(state.cursor, state.anchor), text.size());
  return TextAround{text.substr(0, start), text.substr(start, end - start), text.substr(end)};
}

bool sameAround(const TextAround& field, const TextAround& predicted) {
  // A field may hand only a window of a long text: compare what the
  // keyboard ever looks at.
  return field.selected == predicted.selected && sameTail(field.before, predicted.before) &&
         sameHead(field.after, predicted.after);
}

}  // namespace fumblo
