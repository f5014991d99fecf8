// The shape functions drawn by game code: the fill rule of rectangles, outlines, lines,
// circles at a circle precision, health bars and blend modes, read back as pixels.
#include <gtest/gtest.h>

#include "graphics/graphics_fixture.h"

namespace vrun::test {
namespace {

constexpr std::int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

using DrawShapesSdl = GraphicsFixture;

TEST_F(DrawShapesSdl, FilledRectangleCoversItsWholeRightAndBottomEdges) {
  Start();
  // Corners given in reverse: they are sorted first.
  Run("draw_set_color(c_red); draw_rectangle(20, 20, 10, 10, false)");
  const TBitmap32 picture = Picture();
  for (std::int32_t y = 0; y < kSize; ++y) {
    for (std::int32_t x = 0; x < kSize; ++x) {
      const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
      ASSERT_TRUE(HasColour(picture, x, y, inside ? kRed : 0)) << x << ", " << y;
    }
  }
}

TEST_F(DrawShapesSdl, OutlineRectangleDrawsOnlyItsBorder) {
  Start();
  Run("draw_set_color(c_white); draw_rectangle(4, 4, 12, 10, true)");
  const TBitmap32 picture = Picture();
  for (std::int32_t y = 0; y < kSize; ++y) {
    for (std::int32_t x = 0; x < kSize; ++x) {
      const bool inBox = x >= 4 && x <= 12 && y >= 4 && y <= 10;
      const bool border = inBox && (x == 4 || x == 12 || y == 4 || y == 10);
      ASSERT_TRUE(HasColour(picture, x, y, border ? kWhite : 0)) << x << ", " << y;
    }
  }
}

TEST_F(DrawShapesSdl, LinesPointsAndTheirColourForms) {
  Start();
  Run("draw_set_color(c_lime); draw_line(2, 5, 12, 5); draw_point(20, 20);"
      "draw_point_color(22, 20, c_red); draw_line_color(2, 8, 2, 18, c_red, c_red)");
  const TBitmap32 picture = Picture();
  // A line covers its first pixel and stops before its last.
  EXPECT_TRUE(HasColour(picture, 1, 5, 0));
  EXPECT_TRUE(HasColour(picture, 2, 5, kGreen));
  EXPECT_TRUE(HasColour(picture, 11, 5, kGreen));
  EXPECT_TRUE(HasColour(picture, 12, 5, 0));
  EXPECT_TRUE(HasColour(picture, 20, 20, kGreen));
  EXPECT_TRUE(HasColour(picture, 22, 20, kRed));
  EXPECT_TRUE(HasColour(picture, 2, 8, kRed));
  EXPECT_TRUE(HasColour(picture, 2, 17, kRed));
}

TEST_F(DrawShapesSdl, CirclesFollowTheCirclePrecision) {
  Start();
  // A coarse filled circle, an outline at the default precision and a filled ellipse with a
  // colour at its centre and another at its edge.
  Run("draw_set_color(c_white); draw_set_circle_precision(4); draw_circle(8, 8, 6, false);"
      "draw_set_circle_precision(24); draw_circle(23, 8, 6, true);"
      "draw_ellipse_color(2, 18, 30, 30, c_red, c_blue, false)");
  const TBitmap32 picture = Picture();
  // Precision 4 makes a diamond: its corners' neighbours along the diagonal stay empty.
  EXPECT_TRUE(HasColour(picture, 8, 8, kWhite));
  EXPECT_TRUE(HasColour(picture, 4, 4, 0));
  EXPECT_TRUE(HasColour(picture, 23, 8, 0));
  EXPECT_TRUE(HasColour(picture, 23, 2, kWhite));
  EXPECT_TRUE(MatchesGolden(picture, "draw_circles"));
}

TEST_F(DrawShapesSdl, CirclePrecisionIsClampedToMultiplesOfFour) {
  Start();
  const struct { int given, stored; } cases[] = {{30, 28}, {2, 4}, {100, 64}, {24, 24}, {-5, 4}};
  for (const auto& c : cases) {
    Run("draw_set_circle_precision(" + std::to_string(c.given) + ")");
    EXPECT_EQ(graphics_->Drawing().CirclePrecision(), c.stored) << c.given;
  }
}

TEST_F(DrawShapesSdl, AlphaIsClampedAndColourRoundTrips) {
  Start();
  EXPECT_EQ(Real("draw_set_alpha(2); return draw_get_alpha()"), 1);
  EXPECT_EQ(Real("draw_set_alpha(-1); return draw_get_alpha()"), 0);
  EXPECT_EQ(Real("draw_set_alpha(0.25); return draw_get_alpha()"), 0.25);
  EXPECT_EQ(Real("draw_set_color(12345); return draw_get_color()"), 12345);
}

TEST_F(DrawShapesSdl, HealthBarAtThreeQuartersIsHalfwayFromTheMiddleToTheMaximum) {
  Start();
  Run("draw_healthbar(0, 0, 20, 4, 75, c_blue, c_red, c_lime, 0, true, false)");
  const double expected = Real("return merge_color(merge_color(c_red, c_lime, 0.5), c_lime, 0.5)");
  const TBitmap32 picture = Picture();
  EXPECT_EQ(ColourAt(picture, 0, 2), expected);
  EXPECT_EQ(ColourAt(picture, 14, 2), expected);
  // The bar ends at 15 (+0.01), the back shows past it.
  EXPECT_EQ(ColourAt(picture, 16, 2), 0xFF0000);
  EXPECT_EQ(Real("return draw_getpixel(5, 2)"), expected);
}

TEST_F(DrawShapesSdl, BlendModesCombineWithWhatIsThere) {
  Start();
  // Grey 100 drawn over with grey 50 at alpha 1.
  const struct {
    const char* mode;
    int expected;
  } cases[] = {{"bm_normal", 50}, {"bm_add", 150}, {"bm_subtract", 80}, {"bm_max", 130}};
  for (const auto& c : cases) {
    Run(std::string("draw_clear(make_color_rgb(100, 100, 100)); draw_set_blend_mode(") + c.mode +
        "); draw_set_color(make_color_rgb(50, 50, 50)); draw_rectangle(0, 0, 8, 8, false);"
        "draw_set_blend_mode(bm_normal)");
    const Bgra p = Picture().Pixel(4, 4);
    EXPECT_NEAR(p.r, c.expected, 1) << c.mode;
    EXPECT_NEAR(p.b, c.expected, 1) << c.mode;
  }
  // The extended form with factors of its own: one and one add up.
  Run("draw_clear(make_color_rgb(100, 100, 100)); draw_set_blend_mode_ext(bm_one, bm_one);"
      "draw_set_color(make_color_rgb(50, 50, 50)); draw_rectangle(0, 0, 8, 8, false)");
  EXPECT_EQ(Picture().Pixel(4, 4).g, 150);
}

TEST_F(DrawShapesSdl, ArrowButtonAndWideLine) {
  Start();
  Run("draw_set_color(c_white); draw_arrow(2, 4, 28, 4, 8);"
      "draw_set_color(c_red); draw_button(2, 10, 14, 22, true);"
      "draw_line_width_color(18, 16, 30, 16, 4, c_lime, c_lime)");
  const TBitmap32 picture = Picture();
  EXPECT_TRUE(HasColour(picture, 10, 4, kWhite));
  EXPECT_TRUE(HasColour(picture, 21, 6, kWhite));  // inside the head, below the line
  EXPECT_TRUE(HasColour(picture, 3, 11, kWhite));  // the light top left of a raised button
  EXPECT_TRUE(HasColour(picture, 13, 21, 0x808080));
  EXPECT_TRUE(HasColour(picture, 8, 16, kRed));
  EXPECT_TRUE(HasColour(picture, 24, 15, kGreen));
  EXPECT_TRUE(HasColour(picture, 24, 17, kGreen));
  EXPECT_TRUE(HasColour(picture, 24, 19, 0));
}

TEST_F(DrawShapesSdl, FreePrimitiveKeepsAtMost1001Vertices) {
  Start();
  // Points over the rows: vertex i at (i mod 32, i div 32); the 1002nd would be (9, 31).
  Run("draw_set_color(c_white); draw_primitive_begin(pr_pointlist);"
      "for (i = 0; i < 1002; i += 1) draw_vertex(i mod 32, i div 32);"
      "draw_primitive_end()");
  EXPECT_EQ(graphics_->Drawing().primitive.size(), 1001u);
  const TBitmap32 picture = Picture();
  EXPECT_TRUE(HasColour(picture, 0, 0, kWhite));
  EXPECT_TRUE(HasColour(picture, 8, 31, kWhite));
  EXPECT_TRUE(HasColour(picture, 9, 31, 0));
}

TEST_F(DrawShapesSdl, FreePrimitiveKindsDrawWholeShapesOnly) {
  Start();
  // A triangle list of 4 vertices draws one triangle; the coloured strip draws two.
  Run("draw_set_color(c_white); draw_primitive_begin(pr_trianglelist);"
      "draw_vertex(0, 0); draw_vertex(12, 0); draw_vertex(0, 12); draw_vertex(30, 30);"
      "draw_primitive_end();"
      "draw_primitive_begin(pr_trianglestrip);"
      "draw_vertex_color(16, 16, c_red, 1); draw_vertex_color(30, 16, c_red, 1);"
      "draw_vertex_color(16, 30, c_red, 1); draw_vertex_color(30, 30, c_red, 1);"
      "draw_primitive_end()");
  const TBitmap32 picture = Picture();
  EXPECT_TRUE(HasColour(picture, 2, 2, kWhite));
  EXPECT_TRUE(HasColour(picture, 10, 10, 0));
  EXPECT_TRUE(HasColour(picture, 28, 28, kRed));
  EXPECT_TRUE(HasColour(picture, 17, 17, kRed));
}

}  // namespace
}  // namespace vrun::test
