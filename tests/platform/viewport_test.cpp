// Where the interface sits in outputs of every shape: phones from 9:16 to
// 9:20 are filled edge to edge, anything else is letterboxed.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/draw_list.h"

namespace {

struct Shape {
  const char* name;
  float outputWidth, outputHeight;
  float canvasHeight;  // interface units the output shows
  bool barsAbove, barsBeside;
};

class ViewportShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ViewportShapes, FillsPhonesAndLetterboxesTheRest) {
  const Shape& s = GetParam();
  const platform::Viewport vp = platform::letterbox(s.outputWidth, s.outputHeight);
  EXPECT_NEAR(vp.canvasHeight, s.canvasHeight, 0.01f);
  // Same scale on both axes: nothing is stretched.
  EXPECT_NEAR(vp.width / platform::kCanvasWidth, vp.height / vp.canvasHeight, 1e-4f);
  EXPECT_EQ(vp.y > 0.5f, s.barsAbove);
  EXPECT_EQ(vp.x > 0.5f, s.barsBeside);
  EXPECT_NEAR(vp.x * 2 + vp.width, s.outputWidth, 0.01f);  // centred
  EXPECT_NEAR(vp.y * 2 + vp.height, s.outputHeight, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ViewportShapes,
    ::testing::Values(Shape{"desktop_9x16", 540, 960, 960, false, false},
                      Shape{"hidpi_9x16", 1080, 1920, 960, false, false},
                      Shape{"a_pixel_off_9x16", 1080, 1921, 960, false, false},
                      Shape{"phone_9x19_5", 390, 844, 540.f * 844 / 390, false, false},
                      Shape{"phone_9x20", 360, 800, 1200, false, false},
                      Shape{"taller_than_9x20", 360, 900, 1200, true, false},
                      Shape{"landscape", 800, 450, 960, false, true},
                      Shape{"nearly_square", 1000, 1000, 960, false, true}),
    [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

TEST(Viewport, CanvasPointsRoundTripOnATallPhone) {
  const platform::Viewport vp = platform::letterbox(360, 800);
  // The canvas's top-left corner is the output's, its bottom-right the output's too.
  const engine::Vec2 topLeft = vp.fromCanvas({0, vp.canvasHeight});
  const engine::Vec2 bottomRight = vp.fromCanvas({platform::kCanvasWidth, 0});
  EXPECT_NEAR(topLeft.x, 0, 1e-3f);
  EXPECT_NEAR(topLeft.y, 0, 1e-3f);
  EXPECT_NEAR(bottomRight.x, 360, 1e-3f);
  EXPECT_NEAR(bottomRight.y, 800, 1e-3f);
  const engine::Vec2 back = vp.toCanvas(vp.fromCanvas({123, 1001}));
  EXPECT_NEAR(back.x, 123, 1e-2f);
  EXPECT_NEAR(back.y, 1001, 1e-2f);
}

}  // namespace
