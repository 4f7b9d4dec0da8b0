// The font atlas's distance fields: measured between pixel centres, so the edge value falls half way
// between the last pixel outside and the first inside; inside rises, outside falls, by the pixel distance.
#include <gtest/gtest.h>

#include <cmath>

#include "render/DistanceField.h"

namespace kg::render {
namespace {

TEST(DistanceField, MeasuresTheDistanceToTheOutlineOnBothSides) {
  // A 20 × 20 field with a filled 10 × 10 square from (5, 5) to (15, 15).
  const int w = 20, h = 20;
  std::vector<unsigned char> coverage(w * h, 0);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) coverage[static_cast<size_t>(y * w + x)] = 255;
  auto at = [&](const std::vector<unsigned char>& f, int x, int y) {
    return static_cast<int>(f[static_cast<size_t>(y * w + x)]);
  };
  std::vector<unsigned char> field = DistanceField(coverage, w, h, 128, 20);
  EXPECT_EQ(at(field, 10, 2), 128 - 20 * 3) << "three pixels above the top edge";
  EXPECT_EQ(at(field, 10, 7), 128 + 20 * 3) << "three pixels from the nearest pixel outside";
  EXPECT_EQ(at(field, 10, 4) + at(field, 10, 5), 2 * 128) << "the outline lies half way between them";
  EXPECT_EQ(at(field, 10, 10), 128 + 20 * 5) << "the middle";
  EXPECT_NEAR(at(field, 2, 2), 128 - 20 * std::sqrt(18.f), 1) << "diagonally off a corner";
  EXPECT_EQ(at(field, 0, 0), 0) << "far outside clamps at 0";
  EXPECT_EQ(at(field, 10, 4), at(field, 4, 10)) << "the same on every side";
  // A half-covered edge pixel lies on the outline.
  coverage[static_cast<size_t>(4 * w + 10)] = 128;
  EXPECT_NEAR(at(DistanceField(coverage, w, h, 128, 20), 10, 4), 128, 1);
}

}  // namespace
}  // namespace kg::render
