/*
 * Plans the key presses for a text without touching a keyboard. It goes through the text by
 * grapheme, splits Korean into jamo and keeps its own note of the page, adding a language key
 * whenever the script changes.
 */
#include "fumblo-sim/key_strokes.h"

#include <cctype>

#include "hangul/hangul.h"
#include "platform/graphemes.h"
#include "surface/key_ids.h"

namespace fumblo::sim {
namespace {

// The shifted jamo and the key that types them.
std::string unshifted(const std::string& jamo, bool& needsShift) {
  // The map runs from plain to shifted jamo, so it is searched backwards; a jamo that is nobody's
  // shifted form is its own key.
  for (const auto& [base, shifted] : hangul::shiftMap()) {
    if (shifted == jamo) {
      needsShift = true;
      return base;
    }
  }
  needsShift = false;
  return jamo;
}

}  // namespace

std::vector<KeyStroke> keyStrokesFor(const std::string& text, Page startPage) {
  std::vector<KeyStroke> out;
  Page page = startPage;
  const auto switchTo = [&](Page wanted) {
    if (page != wanted) {
      out.push_back({keyid::kLang});
      page = wanted;
    }
  };
  const Graphemes graphemes;
  // From the hangul page, "Hi 가" becomes language, shifted h, i, space, language, ㄱ, ㅏ. A
  // character that fits no branch, such as an emoji, yields no press.
  for (const auto character : graphemes.split(text)) {
    const std::string ch(character);
    if (ch == " ") {
      out.push_back({keyid::kSpace});
    } else if (ch == "\n") {
      out.push_back({keyid::kReturn});
    } else if (const auto jamo = hangul::decompose(ch)) {
      switchTo(Page::hangul);
      for (const auto& j : *jamo) {
        bool shift = false;
        const std::string key = unshifted(j, shift);
        out.push_back({key, true, shift});
      }
    } else if (ch.size() == 1 && std::isalpha(static_cast<unsigned char>(ch[0]))) {
      switchTo(Page::english);
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch[0])));
      out.push_back({std::string(1, lower), true, std::isupper(static_cast<unsigned char>(ch[0])) != 0});
    } else if (ch.size() == 1 && std::isgraph(static_cast<unsigned char>(ch[0]))) {
      out.push_back({ch});
    }
  }
  return out;
}

}  // namespace fumblo::sim
