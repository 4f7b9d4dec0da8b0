// The portrait canvas in any framebuffer: all of a phone's (9:16 or taller), else the largest 9:16 area,
// centred, the rest bars.
#include <gtest/gtest.h>

#include "render/Renderer.h"

namespace kg::render {

namespace {

TEST(Viewport, FillsATallScreenAndCentresPortraitInAWideOne) {
  struct Case {
    int width, height;
    Viewport expected;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920, 1080, 1920}},    // exactly portrait
      {1280, 1024, {352, 0, 576, 1024, 1280, 1024}},   // landscape: bars left and right
      {1080, 2400, {0, 0, 1080, 2400, 1080, 2400}},    // a tall phone: all of it
      {780, 1688, {0, 0, 780, 1688, 780, 1688}},       // 390 x 844 at ratio 2
      {1536, 2048, {192, 0, 1152, 2048, 1536, 2048}},  // a 3:4 tablet: bars left and right
      {541, 960, {0, 0, 540, 960, 541, 960}},          // rounding keeps it inside
      {0, 0, {0, 0, 1, 1, 0, 0}},                      // minimised: never an empty viewport
  };
  for (const Case& c : cases) {
    Viewport v = FitPortrait(c.width, c.height);
    EXPECT_EQ(std::tie(v.x, v.y, v.width, v.height),
              std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
        << c.width << "x" << c.height;
    EXPECT_LE(v.x + v.width, std::max(c.width, 1));
    EXPECT_LE(v.y + v.height, std::max(c.height, 1));
  }
}

}  // namespace

}  // namespace kg::render
