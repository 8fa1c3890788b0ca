#include "paint/font_memory.h"

#include <malloc.h>

#include <QtGui/private/qfont_p.h>

namespace fumblo {

void releaseReportFonts() {
  QFontCache::instance()->clear();
  malloc_trim(0);  // the glyph caches were many small blocks on the heap
}

}  // namespace fumblo
