/*
 * Copies rows of raw pixels between two images of one format, clipped to what both hold; the
 * version without an origin requires equal sizes and passes on to the other.
 */
#include "paint/pixel_copy.h"

#include <cstring>

namespace fumblo {

void copyPixels(const QImage& from, QImage& to, const QRegion& area) {
  if (from.size() != to.size()) return;
  copyPixels(from, QPoint(0, 0), to, area);
}

void copyPixels(const QImage& from, QPoint origin, QImage& to, const QRegion& area) {
  if (area.isEmpty() || from.format() != to.format()) return;
  const int depth = to.depth() / 8;
  const qsizetype fromStride = from.bytesPerLine(), toStride = to.bytesPerLine();
  // bits() is asked once: it checks for sharing on every call.
  const uchar* const source = from.constBits();
  uchar* const target = to.bits();
  for (const QRect& rect : area.intersected(to.rect()).intersected(from.rect().translated(origin))) {
    const size_t bytes = static_cast<size_t>(rect.width()) * static_cast<size_t>(depth);
    // A target column less the origin is the source column: with the origin at x 10, a rectangle
    // starting at 12 reads from column 2.
    const int fromX = rect.left() - origin.x();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      std::memcpy(target + y * toStride + rect.left() * depth, source + (y - origin.y()) * fromStride + fromX * depth,
                  bytes);
    }
  }
}

}  // namespace fumblo
