#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace fumblo {

// Splits UTF-8 text into user-perceived characters (extended grapheme
// clusters): a syllable, a lone jamo, an emoji with its modifiers and joiners,
// CRLF. Malformed UTF-8 never fails: each bad byte becomes a character of its
// own, so the text can still be walked and cut without losing bytes.
// Holds one ICU break iterator; not thread-safe, cheap to reuse.
class Graphemes {
 public:
  Graphemes();
  ~Graphemes();
  Graphemes(Graphemes&&) noexcept;
  Graphemes& operator=(Graphemes&&) noexcept;

  // Byte offsets of every boundary, including 0 and text.size().
  std::vector<size_t> boundaries(std::string_view text) const;
  std::vector<std::string_view> split(std::string_view text) const;
  size_t count(std::string_view text) const { return boundaries(text).size() - 1; }
  // The last character of text, or empty when text is empty.
  std::string_view last(std::string_view text) const;
  // The last count characters of text (all of it when it has fewer).
  std::string_view last(std::string_view text, size_t count) const;
  // Whether a character starts (or the text ends) at this byte offset. Looks
  // only near the offset: the cost does not grow with the text.
  bool isBoundary(std::string_view text, size_t offset) const;

 private:
  std::unique_ptr<icu::BreakIterator> iterator_;
};

}  // namespace fumblo
