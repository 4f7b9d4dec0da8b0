// The game's area in any framebuffer: all of it from a tall phone to a 16:10 landscape tablet, else the
// largest 16:10 area, centred, the rest bars.
#include <gtest/gtest.h>

#include "render/Renderer.h"

namespace kg::render {

namespace {

TEST(Viewport, FillsPhonesAndTabletsAndCentresTheWidestTabletShapeInAWiderScreen) {
  struct Case {
    int width, height;
    Viewport expected;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920, 1080, 1920}},  // exactly 9:16
      {1080, 2400, {0, 0, 1080, 2400, 1080, 2400}},  // a tall phone: all of it
      {780, 1688, {0, 0, 780, 1688, 780, 1688}},     // 390 x 844 at ratio 2
      {1536, 2048, {0, 0, 1536, 2048, 1536, 2048}},  // a 3:4 tablet: all of it
      {2048, 1536, {0, 0, 2048, 1536, 2048, 1536}},  // the tablet sideways
      {2360, 1640, {0, 0, 2360, 1640, 2360, 1640}},  // 1180 x 820 at ratio 2
      {1280, 800, {0, 0, 1280, 800, 1280, 800}},     // 16:10, the widest filled
      {1280, 720, {64, 0, 1152, 720, 1280, 720}},    // a 16:9 window: bars left and right
      {1281, 800, {0, 0, 1280, 800, 1281, 800}},     // rounding keeps it inside
      {0, 0, {0, 0, 1, 1, 0, 0}},                    // minimised: never an empty viewport
  };
  for (const Case& c : cases) {
    Viewport v = FitScreen(c.width, c.height);
    EXPECT_EQ(std::tie(v.x, v.y, v.width, v.height),
              std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
        << c.width << "x" << c.height;
    EXPECT_LE(v.x + v.width, std::max(c.width, 1));
    EXPECT_LE(v.y + v.height, std::max(c.height, 1));
  }
}

}  // namespace

}  // namespace kg::render
