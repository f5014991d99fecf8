// The image functions: a sprite's frame or a background drawn plain, transformed, stretched,
// in part, with corner colours, or tiled over the room. Every variant reads its arguments by
// the positions in its layout and draws through the shared image quad.
#include <algorithm>

#include "builtins/draw_image_layout.h"
#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"
#include "graphics/image_drawing.h"
#include "runtime/game_runtime.h"

namespace vrun {

namespace {

// The room the image is tiled over: the running room, or the region without one.
RArea TiledArea(CGraphicsSystem& graphics) {
  // With no running game, or no current room, the tiling covers the graphics region instead.
  CGameRuntime* game = RunningGame();
  if (game != nullptr && game->CurrentRoom() != nullptr) {
    const CRoom& room = game->CurrentRoom()->room;
    // The area starts at the room's origin and spans its full width and height.
    return {0, 0, static_cast<double>(room.width), static_cast<double>(room.height)};
  }
  return {0, 0, static_cast<double>(graphics.RegionWidth()),
          static_cast<double>(graphics.RegionHeight())};
}

}  // namespace

// Each layout field is an offset from `first`, and a negative field skips its step. The steps run
// in order, so a later step overrides an earlier one: a scale argument would replace the scale a
// size computed.
void DrawLaidOut(CGraphicsSystem& graphics, std::int32_t texture, double xorigin, double yorigin,
                 const BuiltinCall& call, int first, const RImageLayout& layout) {
  CGlDevice& device = graphics.Device();
  RImageDraw draw;
  // WholeImage fills `draw` with the texture's whole image; when it returns false, nothing is
  // drawn.
  if (!WholeImage(device, texture, draw)) return;
  draw.xorigin = xorigin;
  draw.yorigin = yorigin;
  // arg(at, offset) reads argument first + at + offset. For draw_sprite_ext, first is 2 and scale
  // is 2, so xscale is argument 4 and yscale argument 5.
  auto arg = [&](int at, int offset) { return RealArg(call, first + at + offset); };
  if (layout.part >= 0) {
    draw.left = arg(layout.part, 0);
    draw.top = arg(layout.part, 1);
    draw.width = arg(layout.part, 2);
    draw.height = arg(layout.part, 3);
    // A part is placed by its own top-left corner, so the origin passed in is dropped.
    draw.xorigin = draw.yorigin = 0;
  }
  draw.x = arg(layout.position, 0);
  draw.y = arg(layout.position, 1);
  if (layout.size >= 0) {
    const double width = arg(layout.size, 0), height = arg(layout.size, 1);
    // Written as !(x > 0) so that NaN stops the draw as well as zero and negative sizes.
    if (!(width > 0) || !(height > 0)) return;
    // The scale is the target size over the source size, with the source floored at 1 so a
    // zero-width part cannot divide by zero. For example, a 32-pixel-wide image stretched to 64
    // gets xscale 2.
    draw.xscale = width / std::max(1.0, draw.width);
    draw.yscale = height / std::max(1.0, draw.height);
    // Stretched images are also placed by their top-left corner.
    draw.xorigin = draw.yorigin = 0;
  }
  if (layout.scale >= 0) {
    draw.xscale = arg(layout.scale, 0);
    draw.yscale = arg(layout.scale, 1);
  }
  if (layout.rotation >= 0) draw.angle = arg(layout.rotation, 0);
  // The colour goes through ColourArg rather than arg, so it arrives as an integer colour.
  if (layout.colour >= 0) draw.SetColour(ColourArg(call, first + layout.colour));
  if (layout.corners >= 0) {
    // The four corner colours are consecutive arguments. For draw_sprite_general, 2 + 9 gives
    // arguments 11 to 14, with alpha at 15.
    for (int i = 0; i < 4; ++i)
      draw.colours[static_cast<std::size_t>(i)] = ColourArg(call, first + layout.corners + i);
  }
  if (layout.alpha >= 0) draw.alpha = arg(layout.alpha, 0);
  // Tiled layouts hand the prepared draw and TiledArea to DrawTiled; the others draw a single
  // image.
  if (layout.tiled) {
    DrawTiled(device, texture, draw, TiledArea(graphics), true, true);
  } else {
    DrawImage(device, texture, draw);
  }
}

namespace {

// Sprite functions: sprite, subimg, then the layout's arguments.
template <RImageLayout layout>
void DrawSpriteVariant(const BuiltinCall& call, RValue&) {
  // Nothing is drawn when no graphics are running.
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // A sprite that does not exist gives null, and the call then draws nothing.
  const CSprite* sprite = SpriteArg(*graphics, call, 0, kNoSpriteToDraw);
  if (sprite == nullptr) return;
  // The subimage argument selects which of the sprite's textures is drawn.
  const std::int32_t texture = graphics->SpriteTexture(*sprite, SubimageArg(call, 1));
  // Layout arguments start at index 2, after the sprite and subimage. The sprite's origin applies
  // unless the layout draws a part or stretches.
  DrawLaidOut(*graphics, texture, sprite->xOrigin, sprite->yOrigin, call, 2, layout);
}

// Background functions: background, then the layout's arguments.
template <RImageLayout layout>
void DrawBackgroundVariant(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  CBackground* background = BackgroundArg(*graphics, call, 0, kNoBackgroundToDraw);
  if (background == nullptr) return;
  // Backgrounds have no origin of their own, so (0, 0) is passed; layout arguments start at index
  // 1.
  DrawLaidOut(*graphics, graphics->BackgroundTexture(*background), 0, 0, call, 1, layout);
}

// Each count is the layout's arguments plus the leading resource arguments. For example,
// draw_sprite_ext takes 9 = 2 + 7, and draw_background_ext takes 8 = 1 + 7.
constexpr BuiltinFunctionDef kDrawImageFunctions[] = {
    {"draw_sprite", DrawSpriteVariant<kImagePlain>, 4},
    {"draw_sprite_ext", DrawSpriteVariant<kImageExt>, 9},
    {"draw_sprite_stretched", DrawSpriteVariant<kImageStretched>, 6},
    {"draw_sprite_stretched_ext", DrawSpriteVariant<kImageStretchedExt>, 8},
    {"draw_sprite_part", DrawSpriteVariant<kImagePart>, 8},
    {"draw_sprite_part_ext", DrawSpriteVariant<kImagePartExt>, 12},
    {"draw_sprite_general", DrawSpriteVariant<kImageGeneral>, 16},
    {"draw_sprite_tiled", DrawSpriteVariant<kImageTiled>, 4},
    {"draw_sprite_tiled_ext", DrawSpriteVariant<kImageTiledExt>, 8},
    {"draw_background", DrawBackgroundVariant<kImagePlain>, 3},
    {"draw_background_ext", DrawBackgroundVariant<kImageExt>, 8},
    {"draw_background_stretched", DrawBackgroundVariant<kImageStretched>, 5},
    {"draw_background_stretched_ext", DrawBackgroundVariant<kImageStretchedExt>, 7},
    {"draw_background_part", DrawBackgroundVariant<kImagePart>, 7},
    {"draw_background_part_ext", DrawBackgroundVariant<kImagePartExt>, 11},
    {"draw_background_general", DrawBackgroundVariant<kImageGeneral>, 15},
    {"draw_background_tiled", DrawBackgroundVariant<kImageTiled>, 3},
    {"draw_background_tiled_ext", DrawBackgroundVariant<kImageTiledExt>, 7},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinFunctionDef> DrawImageFunctionTable() {
  return kDrawImageFunctions;
}

}  // namespace vrun
