#pragma once

#include <QImage>
#include <QRegion>

namespace fumblo {

// Copies the pixels of an area from one image to another of the same size
// and format, row by row: no blending, no painter.
void copyPixels(const QImage& from, QImage& to, const QRegion& area);
// The same from a smaller image whose top left pixel lies at `origin` of
// the target: only what it holds of the area is copied.
void copyPixels(const QImage& from, QPoint origin, QImage& to, const QRegion& area);

}  // namespace fumblo
