/*
 * Finds grapheme cluster boundaries in UTF-8 text with one ICU character iterator, pointed at the
 * caller's bytes through a short-lived UText on each call. The full forward walk in boundaries
 * also holds the fallback to code points, and the other methods build on it or turn to it when the
 * iterator gives no answer. The methods are const but move the shared iterator, so each sets its
 * text before asking for a position.
 */
#include "platform/graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <optional>

#include "platform/utf8.h"

namespace fumblo {

Graphemes::Graphemes() {
  UErrorCode status = U_ZERO_ERROR;
  iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // A null iterator_ is the sign that ICU gave none; the methods test it and work by code points
  // instead.
  if (U_FAILURE(status)) iterator_.reset();
}

// Defined here because the header only declares BreakIterator, and unique_ptr needs the complete
// type to delete it.
Graphemes::~Graphemes() = default;
Graphemes::Graphemes(Graphemes&&) noexcept = default;
Graphemes& Graphemes::operator=(Graphemes&&) noexcept = default;

std::vector<size_t> Graphemes::boundaries(std::string_view text) const {
  std::vector<size_t> out{0};
  if (text.empty()) return out;
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (iterator_ && U_SUCCESS(status)) {
    // With a UTF-8 UText the iterator reports native (byte) offsets.
    iterator_->setText(ut, status);
    if (U_SUCCESS(status)) {
      for (int32_t b = iterator_->next(); b != icu::BreakIterator::DONE; b = iterator_->next()) {
        out.push_back(static_cast<size_t>(b));
      }
    }
  }
  utext_close(ut);
  // A last boundary short of the end means the walk did not run or stopped early, so partial
  // results are dropped. "한a" then gives 0, 3, 4.
  if (out.back() != text.size()) {
    // No iterator: fall back to one character per code point.
    out.assign(1, 0);
    for (size_t i = 0; i < text.size();) {
      nextCodePoint(text, i);
      out.push_back(i);
    }
  }
  return out;
}

std::vector<std::string_view> Graphemes::split(std::string_view text) const {
  const auto cuts = boundaries(text);
  std::vector<std::string_view> out;
  // boundaries returns at least the 0, so this cannot wrap below zero; empty text reserves
  // nothing.
  out.reserve(cuts.size() - 1);
  for (size_t i = 1; i < cuts.size(); ++i) out.push_back(text.substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
  return out;
}

bool Graphemes::isBoundary(std::string_view text, size_t offset) const {
  if (offset == 0 || offset >= text.size()) return offset <= text.size();
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  // Stays empty when ICU could not be asked, which is different from a "no".
  std::optional<bool> answer;
  if (iterator_ && U_SUCCESS(status)) {
    iterator_->setText(ut, status);
    if (U_SUCCESS(status)) answer = iterator_->isBoundary(static_cast<int32_t>(offset)) != 0;
  }
  utext_close(ut);
  if (answer) return *answer;
  const auto cuts = boundaries(text);
  return std::binary_search(cuts.begin(), cuts.end(), offset);
}

std::string_view Graphemes::last(std::string_view text, size_t count) const {
  std::string_view rest = text;
  // "abc" with count 2 shrinks rest to "ab", then "a", and the result is what follows it, "bc".
  for (size_t i = 0; i < count && !rest.empty(); ++i) rest.remove_suffix(last(rest).size());
  return text.substr(rest.size());
}

std::string_view Graphemes::last(std::string_view text) const {
  if (text.empty()) return text;
  // From the end backwards: the cost does not grow with the text before.
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  int32_t start = icu::BreakIterator::DONE;
  if (iterator_ && U_SUCCESS(status)) {
    iterator_->setText(ut, status);
    if (U_SUCCESS(status)) {
      iterator_->last();
      start = iterator_->previous();
    }
  }
  utext_close(ut);
  if (start != icu::BreakIterator::DONE && static_cast<size_t>(start) < text.size())
    return text.substr(static_cast<size_t>(start));
  const auto cuts = boundaries(text);
  // Text that is not empty has at least two cuts, 0 and its size, so the one before last exists.
  return text.substr(cuts[cuts.size() - 2]);
}

}  // namespace fumblo
