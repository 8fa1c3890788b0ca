#pragma once

#include <QColor>
#include <QImage>

namespace fumblo {

// Blurs a shape filled with one opaque colour into its soft shadow: three
// box passes along rows and columns approximate a Gaussian of the radius.
// Only the shape's coverage is blurred, one byte a pixel, and the colour is
// put back at the end: every pixel of such a picture is the colour scaled by
// its coverage, so blurring the four channels apart gives the same picture
// four times slower, up to rounding.
void blurShadow(QImage& shape, const QColor& colour, int radius);

}  // namespace fumblo
