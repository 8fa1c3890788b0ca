#pragma once

namespace fumblo {

// The page the keyboard shows. The first two are the letter pages.
enum class Page { hangul, english, number, symbol };

constexpr bool isLetterPage(Page page) { return page == Page::hangul || page == Page::english; }

}  // namespace fumblo
