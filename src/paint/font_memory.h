#pragma once

namespace fumblo {

// Gives back the memory the report screen's fonts took: their glyph caches
// and the font files they mapped. The keyboard's own labels come from its
// cached images, so only the next few texts drawn load their fonts again.
void releaseReportFonts();

}  // namespace fumblo
