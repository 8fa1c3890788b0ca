// A shape's soft shadow: its coverage blurred by three box passes each way,
// in the shape's colour, as a plain blur of real numbers gives it.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "paint/shadow_blur.h"

namespace fumblo {
namespace {

// The same blur done slowly: real numbers, one pixel at a time, nothing
// outside the picture.
std::vector<double> referenceBlur(std::vector<double> plane, int width, int height, int radius) {
  const auto pass = [&](bool rows) {
    std::vector<double> out(plane.size(), 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        double sum = 0;
        for (int d = -radius; d <= radius; ++d) {
          const int sx = rows ? x + d : x, sy = rows ? y : y + d;
          if (sx >= 0 && sx < width && sy >= 0 && sy < height) sum += plane[static_cast<size_t>(sy) * width + sx];
        }
        out[static_cast<size_t>(y) * width + x] = sum / (2 * radius + 1);
      }
    }
    plane = out;
  };
  for (int i = 0; i < 3; ++i) {
    pass(true);
    pass(false);
  }
  return plane;
}

QImage filledShape(QSize size, const QRectF& box, double corner, const QColor& colour) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(box, corner, corner);
  painter.fillPath(path, colour);
  return image;
}

struct BlurCase {
  const char* name;
  QSize size;
  QRectF box;
  int radius;
};

class ShadowBlurTest : public testing::TestWithParam<BlurCase> {};

// Coverage matches the slow blur within rounding; the colour is the shape's
// at that coverage; nothing of the shape is lost where the margin holds the
// whole blur.
TEST_P(ShadowBlurTest, MatchesAPlainBlurOfTheCoverage) {
  const BlurCase& c = GetParam();
  const QColor colour(40, 90, 200);
  QImage image = filledShape(c.size, c.box, 6, colour);
  const int width = image.width(), height = image.height();
  std::vector<double> coverage;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) coverage.push_back(qAlpha(image.pixel(x, y)));
  }
  const std::vector<double> expected = referenceBlur(coverage, width, height, c.radius);
  blurShadow(image, colour, c.radius);
  double before = 0, after = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
      const double want = expected[static_cast<size_t>(y) * width + x];
      ASSERT_NEAR(qAlpha(pixel), want, 2.0) << c.name << " at " << x << "," << y;
      ASSERT_EQ(pixel, qPremultiply(qRgba(40, 90, 200, qAlpha(pixel)))) << c.name << " at " << x << "," << y;
      before += coverage[static_cast<size_t>(y) * width + x];
      after += qAlpha(pixel);
    }
  }
  // The cases leave room for the blur's reach: the shadow keeps the shape's weight.
  EXPECT_NEAR(after / before, 1.0, 0.01) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShadowBlurTest,
                         testing::Values(BlurCase{"small", QSize(40, 30), QRectF(10, 8, 20, 14), 1},
                                         BlurCase{"key", QSize(101, 117), QRectF(25, 25, 51, 67), 8},
                                         BlurCase{"odd", QSize(63, 45), QRectF(16.5, 13.25, 30, 18.5), 5},
                                         BlurCase{"wide", QSize(260, 60), QRectF(12, 12, 236, 36), 4}),
                         [](const testing::TestParamInfo<BlurCase>& info) { return info.param.name; });

TEST(ShadowBlur, RadiusZeroAndEmptyLeaveThePicture) {
  QImage image = filledShape(QSize(30, 30), QRectF(5, 5, 20, 20), 4, Qt::red);
  const QImage before = image.copy();
  blurShadow(image, Qt::red, 0);
  EXPECT_EQ(image, before);
  QImage empty(QSize(30, 30), QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  blurShadow(empty, Qt::red, 5);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(empty.pixel(x, y), 0u);
  }
}

}  // namespace
}  // namespace fumblo
