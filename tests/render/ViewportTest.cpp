// The portrait canvas in any framebuffer: the largest 9:16 area, centred, the rest letterbox.
#include <gtest/gtest.h>

#include "render/Renderer.h"

namespace kg::render {

namespace {

TEST(Viewport, FitsTheLargestCentredPortraitArea) {
  struct Case {
    int width, height;
    Viewport expected;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920, 1080, 1920}},    // exactly portrait
      {1280, 1024, {352, 0, 576, 1024, 1280, 1024}},   // landscape: bars left and right
      {1080, 2400, {0, 240, 1080, 1920, 1080, 2400}},  // a tall phone: bars above and below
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
