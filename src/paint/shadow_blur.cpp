#include "paint/shadow_blur.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace fumblo {
namespace {

// Sums of a window are divided by its width as a multiply and a shift.
constexpr int kShift = 24;

uint8_t averaged(uint32_t sum, uint64_t reciprocal) {
  return static_cast<uint8_t>((sum * reciprocal + (uint64_t{1} << (kShift - 1))) >> kShift);
}

// One box pass along each row: every pixel becomes the mean of the 2r + 1
// around it, those outside the picture counting as nothing.
void blurRows(std::vector<uint8_t>& plane, int width, int height, int radius, uint64_t reciprocal) {
  std::vector<uint8_t> line(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    uint8_t* const row = plane.data() + static_cast<size_t>(y) * width;
    std::copy(row, row + width, line.begin());
    const auto at = [&](int x) -> uint32_t { return x >= 0 && x < width ? line[static_cast<size_t>(x)] : 0; };
    uint32_t sum = 0;
    for (int x = -radius; x < radius; ++x) sum += at(x);
    for (int x = 0; x < width; ++x) {
      sum += at(x + radius);
      row[x] = averaged(sum, reciprocal);
      sum -= at(x - radius);
    }
  }
}

// The same along the columns, all of them at once, row by row: the picture
// is read in the order it lies in memory.
void blurColumns(std::vector<uint8_t>& plane, int width, int height, int radius, uint64_t reciprocal) {
  const std::vector<uint8_t> source = plane;
  const auto row = [&](int y) { return source.data() + static_cast<size_t>(y) * width; };
  std::vector<uint32_t> sums(static_cast<size_t>(width), 0);
  for (int y = -radius; y < radius; ++y) {
    if (y < 0 || y >= height) continue;
    for (int x = 0; x < width; ++x) sums[static_cast<size_t>(x)] += row(y)[x];
  }
  for (int y = 0; y < height; ++y) {
    if (y + radius < height) {
      for (int x = 0; x < width; ++x) sums[static_cast<size_t>(x)] += row(y + radius)[x];
    }
    uint8_t* const out = plane.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) out[x] = averaged(sums[static_cast<size_t>(x)], reciprocal);
    if (y - radius >= 0) {
      for (int x = 0; x < width; ++x) sums[static_cast<size_t>(x)] -= row(y - radius)[x];
    }
  }
}

}  // namespace

void blurShadow(QImage& shape, const QColor& colour, int radius) {
  if (radius < 1 || shape.isNull()) return;
  if (shape.format() != QImage::Format_ARGB32_Premultiplied) {
    shape.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  const int width = shape.width(), height = shape.height();
  // The pixels are reached straight: scanLine() checks for sharing on every call.
  uchar* const bits = shape.bits();
  const qsizetype stride = shape.bytesPerLine();
  const auto pixels = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
  std::vector<uint8_t> coverage(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) coverage[static_cast<size_t>(y) * width + x] = qAlpha(pixels(y)[x]);
  }
  const uint64_t reciprocal = ((uint64_t{1} << kShift) + radius) / (2 * radius + 1);
  for (int pass = 0; pass < 3; ++pass) {
    blurRows(coverage, width, height, radius, reciprocal);
    blurColumns(coverage, width, height, radius, reciprocal);
  }
  const QRgb opaque = colour.rgb();
  std::array<QRgb, 256> shades{};
  for (int alpha = 0; alpha < 256; ++alpha) {
    shades[static_cast<size_t>(alpha)] = qPremultiply(qRgba(qRed(opaque), qGreen(opaque), qBlue(opaque), alpha));
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels(y)[x] = shades[coverage[static_cast<size_t>(y) * width + x]];
  }
}

}  // namespace fumblo
