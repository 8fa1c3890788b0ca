#pragma once

namespace fumblo {

// The page the keyboard shows. The first two are the letter pages; the
// emoji page is reached from the number and symbol pages.
enum class Page { hangul, english, number, symbol, emoji };

constexpr bool isLetterPage(Page page) { return page == Page::hangul || page == Page::english; }

}  // namespace fumblo
