#pragma once

#include <QImage>
#include <QRegion>

namespace fumblo {

// Copies the pixels of an area from one image to another of the same size
// and format, row by row: no blending, no painter.
void copyPixels(const QImage& from, QImage& to, const QRegion& area);

}  // namespace fumblo
