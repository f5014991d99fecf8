// The image functions drawn by game code: sprites plain, transformed, in part and tiled, the
// instance's own image for a negative subimg, backgrounds, and the reports for what is missing.
#include <gtest/gtest.h>

#include "graphics/graphics_fixture.h"

namespace vrun::test {
namespace {

constexpr std::int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// A 4 × 4 picture of four 2 × 2 quarters: red, green / blue, white.
TBitmap32 Quarters() {
  const std::int32_t r = kRed, g = kGreen, b = kBlue, w = kWhite;
  return PictureOf(4, 4, {r, r, g, g, r, r, g, g, b, b, w, w, b, b, w, w});
}

TBitmap32 Plain(std::int32_t colour) {
  return PictureOf(2, 2, {colour, colour, colour, colour});
}

class DrawImagesSdl : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (IsSkipped()) return;
    AddSprite("spr_quarters", {Quarters()}, 1, 1);
    AddSprite("spr_two", {Plain(kRed), Plain(kGreen)});
    AddBackground("bg_quarters", Quarters());
    object_ = game_.AddObject("obj_drawer");
    Start();
  }

  // The colour of each pixel of the rectangle, rows from the top.
  std::vector<std::int32_t> Colours(std::int32_t x, std::int32_t y, std::int32_t w,
                                    std::int32_t h) {
    const TBitmap32 picture = Picture();
    std::vector<std::int32_t> colours;
    for (std::int32_t row = y; row < y + h; ++row) {
      for (std::int32_t column = x; column < x + w; ++column)
        colours.push_back(ColourAt(picture, column, row));
    }
    return colours;
  }

  std::int32_t object_ = -1;
};

TEST_F(DrawImagesSdl, SpriteIsPlacedByItsOrigin) {
  Run("draw_set_alpha(0.1); draw_sprite(spr_quarters, 0, 10, 10)");
  // Origin (1, 1): the image's top left lands on (9, 9); the drawing alpha is not used.
  const std::int32_t r = kRed, g = kGreen, b = kBlue, w = kWhite;
  EXPECT_EQ(Colours(8, 8, 6, 6),
            (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, r, r, g, g, 0, 0, r, r, g, g, 0,
                                       0, b, b, w, w, 0, 0, b, b, w, w, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DrawImagesSdl, TransformedSpritesAndBackgrounds) {
  Run("draw_sprite_ext(spr_quarters, 0, 8, 8, 2, 2, 0, c_white, 1);"
      "draw_sprite_ext(spr_quarters, 0, 24, 8, 1, 1, 90, c_white, 1);"
      "draw_sprite_ext(spr_quarters, 0, 8, 24, -1, 1, 0, c_red, 0.5);"
      "draw_sprite_stretched(spr_quarters, 0, 16, 16, 8, 4);"
      "draw_background_general(bg_quarters, 0, 0, 4, 4, 26, 20, 1, 1, 0,"
      " c_white, c_white, c_red, c_red, 1)");
  const TBitmap32 picture = Picture();
  // Scaled 2 around the origin (1, 1): the red quarter covers 6..9 (filtered linearly, so
  // only pixels away from the quarters' edges keep their colour pure).
  EXPECT_TRUE(HasColour(picture, 5, 7, 0));
  EXPECT_TRUE(HasColour(picture, 7, 7, kRed));
  EXPECT_TRUE(HasColour(picture, 11, 7, kGreen));
  EXPECT_TRUE(HasColour(picture, 7, 11, kBlue));
  // Turned 90 degrees counter-clockwise: the image's top row runs up the left side.
  EXPECT_TRUE(HasColour(picture, 23, 9, kRed));
  EXPECT_TRUE(HasColour(picture, 23, 6, kGreen));
  EXPECT_TRUE(HasColour(picture, 26, 9, kBlue));
  EXPECT_TRUE(MatchesGolden(picture, "draw_sprites_transformed"));
}

TEST_F(DrawImagesSdl, PartsAndTiles) {
  Run("draw_background_tiled(bg_quarters, 17, 17);"
      "draw_sprite_part(spr_quarters, 0, 2, 0, 2, 4, 2, 2)");
  const std::int32_t g = kGreen, w = kWhite, r = kRed, b = kBlue;
  // The right half of the image with its top left at (2, 2).
  EXPECT_EQ(Colours(2, 2, 2, 4), (std::vector<std::int32_t>{g, g, g, g, w, w, w, w}));
  // Copies every 4 pixels over the whole room, one at (17, 17): (16, 16) is a copy's last
  // pixel, (1, 1) one's first.
  EXPECT_EQ(ColourAt(Picture(), 16, 16), w);
  EXPECT_EQ(ColourAt(Picture(), 29, 29), r);
  EXPECT_EQ(ColourAt(Picture(), 31, 29), g);
  EXPECT_EQ(ColourAt(Picture(), 29, 31), b);
}

TEST_F(DrawImagesSdl, SpriteTiledKeepsOneCopyAtItsOrigin) {
  Run("draw_sprite_tiled(spr_quarters, 0, 3, 3)");
  // Origin (1, 1): a copy's top left at (2, 2), so copies start every 4 from -2.
  const std::int32_t r = kRed, g = kGreen, b = kBlue, w = kWhite;
  EXPECT_EQ(Colours(0, 0, 4, 4),
            (std::vector<std::int32_t>{w, w, b, b, w, w, b, b, g, g, r, r, g, g, r, r}));
}

TEST_F(DrawImagesSdl, TexturedPrimitiveTakesTextureCoordinatesAsGiven) {
  // A 4 × 4 image fills its 4 × 4 texture: coordinates 0..1 map it 1:1 onto 0..3, and the
  // coloured vertices tint it (the plain ones take the drawing colour).
  Run("var t; t = sprite_get_texture(spr_quarters, 0); draw_set_color(c_white);"
      "draw_primitive_begin_texture(pr_trianglestrip, t);"
      "draw_vertex_texture(-0.5, -0.5, 0, 0); draw_vertex_texture(3.5, -0.5, 1, 0);"
      "draw_vertex_texture(-0.5, 3.5, 0, 1); draw_vertex_texture(3.5, 3.5, 1, 1);"
      "draw_primitive_end();"
      "draw_primitive_begin_texture(pr_trianglestrip, t);"
      "draw_vertex_texture_color(9.5, 9.5, 0, 0, c_red, 1);"
      "draw_vertex_texture_color(13.5, 9.5, 1, 0, c_red, 1);"
      "draw_vertex_texture_color(9.5, 13.5, 0, 1, c_red, 1);"
      "draw_vertex_texture_color(13.5, 13.5, 1, 1, c_red, 1);"
      "draw_primitive_end()");
  const std::int32_t r = kRed, g = kGreen, b = kBlue, w = kWhite;
  EXPECT_EQ(Colours(0, 0, 4, 4),
            (std::vector<std::int32_t>{r, r, g, g, r, r, g, g, b, b, w, w, b, b, w, w}));
  // White times red is red; green times red is black.
  EXPECT_EQ(ColourAt(Picture(), 13, 13), r);
  EXPECT_EQ(ColourAt(Picture(), 13, 10), 0);
}

TEST_F(DrawImagesSdl, NegativeSubimageUsesTheInstanceImage) {
  const double id = Real("return instance_create(0, 0, obj_drawer)");
  CInstance* instance = game_.Find(id);
  ASSERT_NE(instance, nullptr);
  instance->image_index = 1.7;
  Run("draw_sprite(spr_two, -1, 4, 4); draw_sprite(spr_two, 2, 8, 4)", instance);
  const TBitmap32 picture = Picture();
  EXPECT_TRUE(HasColour(picture, 4, 4, kGreen));
  // Image numbers wrap by the image count.
  EXPECT_TRUE(HasColour(picture, 8, 4, kRed));
  EXPECT_EQ(Real("return sprite_get_texture(spr_two, 1)"),
            graphics_->SpriteTexture(*game_.game.sprites.Get(1), 1));
}

TEST_F(DrawImagesSdl, MissingResourcesAreReportedAndDrawNothing) {
  const struct {
    const char* code;
    const char* message;
  } cases[] = {
      {"draw_sprite(99, 0, 0, 0)", "Trying to draw non-existing sprite."},
      {"draw_sprite_ext(-1, 0, 0, 0, 1, 1, 0, c_white, 1)", "Trying to draw non-existing sprite."},
      {"draw_background(99, 0, 0)", "Trying to draw non-existing background."},
      {"draw_background_tiled(-1, 0, 0)", "Trying to draw non-existing background."},
      {"draw_path(99, 0, 0, true)", "Trying to drawn non-existing path."},
      {"sprite_get_texture(99, 0)", "Trying to get texture from non-existing sprite."},
      {"background_get_texture(99)", "Trying to get texture from non-existing background."},
  };
  for (const auto& c : cases) {
    game_.errors.clear();
    Run(c.code);
    ASSERT_EQ(game_.errors.size(), 1u) << c.code;
    EXPECT_NE(game_.errors[0].find(c.message), std::string::npos) << game_.errors[0];
  }
  const TBitmap32 picture = Picture();
  for (std::int32_t y = 0; y < kSize; ++y) {
    for (std::int32_t x = 0; x < kSize; ++x)
      ASSERT_EQ(ColourAt(picture, x, y), 0);
  }
}

}  // namespace
}  // namespace vrun::test
