// With no game drawing (no graphics system running, as in --eval) the drawing functions do
// nothing, report nothing and give their defaults.
#include <gtest/gtest.h>

#include "graphics/graphics_system.h"
#include "runtime/game_fixture.h"

namespace vrun::testing {
namespace {

TEST(DrawWithoutGraphics, FunctionsDoNothingAndGiveDefaults) {
  ASSERT_EQ(RunningGraphics(), nullptr);
  GameFixture f;
  f.AddRoom("room_a");
  f.Start();
  f.Run(
      "draw_set_color(c_red); draw_rectangle(0, 0, 10, 10, false); draw_sprite(99, 0, 0, 0);"
      "draw_primitive_begin(pr_pointlist); draw_vertex(1, 1); draw_primitive_end();"
      "draw_path(99, 0, 0, true); window_set_caption('x'); display_set_size(1, 1)");
  EXPECT_TRUE(f.errors.empty()) << f.errors.front();
  EXPECT_EQ(f.Real("return draw_get_color()"), 0);
  EXPECT_EQ(f.Real("return draw_get_alpha()"), 1);
  EXPECT_EQ(f.Real("return draw_getpixel(0, 0)"), 0);
  EXPECT_EQ(f.Real("return texture_get_width(0)"), 1);
  EXPECT_EQ(f.Real("return window_get_region_scale()"), 1);
  EXPECT_EQ(f.Run("return window_get_caption()").text.Str(), "");
}

}  // namespace
}  // namespace vrun::testing
