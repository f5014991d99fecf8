// The display, window and texture functions on a headless window, reading pixels through a
// view, clearing with an alpha, and drawing a path.
#include <gtest/gtest.h>

#include "graphics/graphics_fixture.h"
#include "resources/path.h"

namespace vrun::test {
namespace {

using DisplayFunctionsSdl = GraphicsFixture;

// The cases assume the headless window runs at a colour depth of 32, not 16, is not 640 × 480 and
// not at 75 Hz: each call returns 1 only when nothing would change.
TEST_F(DisplayFunctionsSdl, ModeChangesSucceedOnlyForTheCurrentMode) {
  Start();
  const struct {
    const char* code;
    double expected;
  } cases[] = {
      {"display_set_size(display_get_width(), display_get_height())", 1},
      {"display_set_size(640, 480)", 0},
      {"display_set_all(0, 0, 0, 32)", 1},
      {"display_set_all(0, 0, 0, 16)", 0},
      {"display_test_all(display_get_width(), 0, display_get_frequency(), 0)", 1},
      {"display_set_colordepth(display_get_colordepth())", 1},
      {"display_set_frequency(75)", 0},
  };
  // Real puts "return " in front of the code and gives back the numeric result.
  for (const auto& c : cases)
    EXPECT_EQ(Real(std::string("return ") + c.code), c.expected) << c.code;
}

TEST_F(DisplayFunctionsSdl, WindowSettingsAreKept) {
  Start();
  for (const char* name :
       {"visible", "fullscreen", "showborder", "showicons", "stayontop", "sizeable"}) {
    const std::string set = std::string("window_set_") + name;
    const std::string get = std::string("window_get_") + name;
    // Setting true must read back as 1.
    EXPECT_EQ(Real(set + "(true); return " + get + "()"), 1) << name;
    // 0.4 is expected to read back as 0, so a fraction under one half does not count as true.
    EXPECT_EQ(Real(set + "(0.4); return " + get + "()"), 0) << name;
  }
  EXPECT_EQ(Run("window_set_caption('Level 2'); return window_get_caption()").text.Str(),
            "Level 2");
  // Colours keep red in the low byte, so c_red reads back as 255.
  EXPECT_EQ(Real("window_set_color(c_red); return window_get_color()"), 255);
  EXPECT_EQ(Real("window_set_cursor(cr_none); return window_get_cursor()"), -1);
  // Both coordinates are packed into one number: x 30 and y 40 give 30 × 1000 + 40 = 30040.
  EXPECT_EQ(Real("window_set_position(30, 40); return window_get_x() * 1000 + window_get_y()"),
            30040);
}

TEST_F(DisplayFunctionsSdl, RegionSizeAndScaleAdaptTheWindow) {
  Start();
  Run("window_set_region_size(20, 10, true)");
  EXPECT_EQ(Real("return window_get_region_width()"), 20);
  EXPECT_EQ(Real("return window_get_region_height()"), 10);
  // The third argument true makes the window follow the region, so its width becomes 20.
  EXPECT_EQ(Real("return window_get_width()"), 20);
  Run("window_set_region_scale(2, true)");
  EXPECT_EQ(Real("return window_get_region_scale()"), 2);
  // Scale 2 doubles the 20 × 10 region to a 40 × 20 window.
  EXPECT_EQ(Real("return window_get_width()"), 40);
  EXPECT_EQ(Real("return window_get_height()"), 20);
  // With a fixed scale the window is not made smaller than the scaled region.
  Run("window_set_size(10, 10)");
  EXPECT_EQ(Real("return window_get_width()"), 40);
  // Without adapting, a larger window stays as it is.
  Run("window_set_size(50, 30); window_set_region_size(10, 10, false)");
  // The region of 10 × 10 is smaller than the 50 × 30 window, which keeps its width of 50.
  EXPECT_EQ(Real("return window_get_width()"), 50);
  Run("window_set_region_size(20, 10, false)");
  // Sides <= 0 stay as they are.
  Run("window_set_region_size(0, 16, false)");
  EXPECT_EQ(Real("return window_get_region_width()"), 20);
  EXPECT_EQ(Real("return window_get_region_height()"), 16);
}

TEST_F(DisplayFunctionsSdl, TexturesOfSpritesAndBackgrounds) {
  AddSprite("spr_small", {PictureOf(3, 3, std::vector<std::int32_t>(9, 0xFFFFFF))});
  AddBackground("bg_small", PictureOf(5, 2, std::vector<std::int32_t>(10, 0xFFFFFF)));
  Start();
  EXPECT_EQ(Real("return texture_exists(sprite_get_texture(spr_small, 0))"), 1);
  // Widths are fractions of a power-of-two texture: 3 pixels in 4 give 0.75, 5 in 8 give 0.625,
  // and a height of 2 in 2 gives 1.
  EXPECT_EQ(Real("return texture_get_width(sprite_get_texture(spr_small, 0))"), 0.75);
  EXPECT_EQ(Real("return texture_get_width(background_get_texture(bg_small))"), 5.0 / 8);
  EXPECT_EQ(Real("return texture_get_height(background_get_texture(bg_small))"), 1);
  EXPECT_EQ(Real("return texture_exists(999)"), 0);
  // An unknown texture reports a width of 1.
  EXPECT_EQ(Real("return texture_get_width(999)"), 1);
}

TEST_F(DisplayFunctionsSdl, PixelsAreReadThroughTheCurrentView) {
  Start();
  // The view starts at (10, 10), so room position (15, 15) lands on picture pixel (5, 5).
  graphics_->Device().SetViewTransform(10, 10, kSize, kSize, 0);
  Run("draw_point_color(15, 15, c_lime)");
  EXPECT_TRUE(HasColour(Picture(), 5, 5, 0x00FF00));
  // draw_getpixel takes room coordinates and reads through the same view.
  EXPECT_EQ(Real("return draw_getpixel(15, 15)"), 0x00FF00);
  EXPECT_EQ(Real("return draw_getpixel(14, 15)"), 0);
  // Outside the back buffer nothing can be read.
  EXPECT_EQ(Real("return draw_getpixel(-100, 15)"), 0);
}

TEST_F(DisplayFunctionsSdl, ClearWithAlphaFillsTheViewport) {
  Start();
  Run("draw_clear_alpha(c_red, 0.5)");
  const Bgra pixel = Picture().Pixel(31, 31);
  EXPECT_EQ(pixel.r, 255);
  // Alpha 0.5 × 255 = 127.5 is stored as about 128.
  EXPECT_NEAR(pixel.a, 128, 1);
}

TEST_F(DisplayFunctionsSdl, PathIsDrawnFromItsStartOrWhereItLies) {
  CPath path;
  path.SetClosed(false);
  path.AddPoint(0, 0, 100);
  path.AddPoint(20, 0, 100);
  const std::int32_t index = game_.game.paths.Add("", path);
  // The path was added without a name; naming its slot lets game code use pth_line.
  game_.game.paths.slots[static_cast<std::size_t>(index)]->name = "pth_line";
  Start();
  // false draws the path starting at (5, 10); true draws it where its points lie, from (0, 0) to
  // (20, 0).
  Run("draw_set_color(c_white); draw_path(pth_line, 5, 10, false); draw_path(pth_line, 5, 20, "
      "true)");
  const TBitmap32 picture = Picture();
  EXPECT_TRUE(HasColour(picture, 4, 10, 0));
  EXPECT_TRUE(HasColour(picture, 5, 10, 0xFFFFFF));
  // The 20-pixel line from x 5 covers 5 to 24 and stops before 25.
  EXPECT_TRUE(HasColour(picture, 24, 10, 0xFFFFFF));
  EXPECT_TRUE(HasColour(picture, 25, 10, 0));
  EXPECT_TRUE(HasColour(picture, 10, 0, 0xFFFFFF));
  // The second path does not move to y 20, so that row stays empty.
  EXPECT_TRUE(HasColour(picture, 10, 20, 0));
}

}  // namespace
}  // namespace vrun::test
