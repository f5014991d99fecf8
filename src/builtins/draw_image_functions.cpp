// The image functions: a sprite's frame or a background drawn plain, transformed, stretched,
// in part, with corner colours, or tiled over the room. Every variant reads its arguments by
// the positions in its layout and draws through the shared image quad.
#include <algorithm>

#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"
#include "graphics/image_drawing.h"
#include "runtime/game_runtime.h"

namespace vrun {

namespace {

// Where a variant finds its arguments, counted from the first after the resource (and subimg);
// -1 when it has none of that kind.
struct RImageLayout {
  int part = -1;      // left, top, width, height
  int position = 0;   // x, y
  int size = -1;      // width, height to stretch to
  int scale = -1;     // xscale, yscale
  int rotation = -1;  // degrees
  int colour = -1;
  int corners = -1;  // four corner colours
  int alpha = -1;
  bool tiled = false;
};

// The room the image is tiled over: the running room, or the region without one.
RArea TiledArea(CGraphicsSystem& graphics) {
  CGameRuntime* game = RunningGame();
  if (game != nullptr && game->CurrentRoom() != nullptr) {
    const CRoom& room = game->CurrentRoom()->room;
    return {0, 0, static_cast<double>(room.width), static_cast<double>(room.height)};
  }
  return {0, 0, static_cast<double>(graphics.RegionWidth()),
          static_cast<double>(graphics.RegionHeight())};
}

void DrawLaidOut(CGraphicsSystem& graphics, std::int32_t texture, double xorigin, double yorigin,
                 const BuiltinCall& call, int first, const RImageLayout& layout) {
  CGlDevice& device = graphics.Device();
  RImageDraw draw;
  if (!WholeImage(device, texture, draw)) return;
  draw.xorigin = xorigin;
  draw.yorigin = yorigin;
  auto arg = [&](int at, int offset) { return RealArg(call, first + at + offset); };
  if (layout.part >= 0) {
    draw.left = arg(layout.part, 0);
    draw.top = arg(layout.part, 1);
    draw.width = arg(layout.part, 2);
    draw.height = arg(layout.part, 3);
    draw.xorigin = draw.yorigin = 0;
  }
  draw.x = arg(layout.position, 0);
  draw.y = arg(layout.position, 1);
  if (layout.size >= 0) {
    const double width = arg(layout.size, 0), height = arg(layout.size, 1);
    if (!(width > 0) || !(height > 0)) return;
    draw.xscale = width / std::max(1.0, draw.width);
    draw.yscale = height / std::max(1.0, draw.height);
    draw.xorigin = draw.yorigin = 0;
  }
  if (layout.scale >= 0) {
    draw.xscale = arg(layout.scale, 0);
    draw.yscale = arg(layout.scale, 1);
  }
  if (layout.rotation >= 0) draw.angle = arg(layout.rotation, 0);
  if (layout.colour >= 0) draw.SetColour(ColourArg(call, first + layout.colour));
  if (layout.corners >= 0) {
    for (int i = 0; i < 4; ++i)
      draw.colours[static_cast<std::size_t>(i)] = ColourArg(call, first + layout.corners + i);
  }
  if (layout.alpha >= 0) draw.alpha = arg(layout.alpha, 0);
  if (layout.tiled) {
    DrawTiled(device, texture, draw, TiledArea(graphics), true, true);
  } else {
    DrawImage(device, texture, draw);
  }
}

// Sprite functions: sprite, subimg, then the layout's arguments.
template <RImageLayout layout>
void DrawSpriteVariant(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const CSprite* sprite = SpriteArg(*graphics, call, 0, kNoSpriteToDraw);
  if (sprite == nullptr) return;
  const std::int32_t texture = graphics->SpriteTexture(*sprite, SubimageArg(call, 1));
  DrawLaidOut(*graphics, texture, sprite->xOrigin, sprite->yOrigin, call, 2, layout);
}

// Background functions: background, then the layout's arguments.
template <RImageLayout layout>
void DrawBackgroundVariant(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  CBackground* background = BackgroundArg(*graphics, call, 0, kNoBackgroundToDraw);
  if (background == nullptr) return;
  DrawLaidOut(*graphics, graphics->BackgroundTexture(*background), 0, 0, call, 1, layout);
}

constexpr RImageLayout kPlain{};
constexpr RImageLayout kExt{.scale = 2, .rotation = 4, .colour = 5, .alpha = 6};
constexpr RImageLayout kStretched{.size = 2};
constexpr RImageLayout kStretchedExt{.size = 2, .colour = 4, .alpha = 5};
constexpr RImageLayout kPart{.part = 0, .position = 4};
constexpr RImageLayout kPartExt{.part = 0, .position = 4, .scale = 6, .colour = 8, .alpha = 9};
constexpr RImageLayout kGeneral{
    .part = 0, .position = 4, .scale = 6, .rotation = 8, .corners = 9, .alpha = 13};
constexpr RImageLayout kTiled{.tiled = true};
constexpr RImageLayout kTiledExt{.scale = 2, .colour = 4, .alpha = 5, .tiled = true};

constexpr BuiltinFunctionDef kDrawImageFunctions[] = {
    {"draw_sprite", DrawSpriteVariant<kPlain>, 4},
    {"draw_sprite_ext", DrawSpriteVariant<kExt>, 9},
    {"draw_sprite_stretched", DrawSpriteVariant<kStretched>, 6},
    {"draw_sprite_stretched_ext", DrawSpriteVariant<kStretchedExt>, 8},
    {"draw_sprite_part", DrawSpriteVariant<kPart>, 8},
    {"draw_sprite_part_ext", DrawSpriteVariant<kPartExt>, 12},
    {"draw_sprite_general", DrawSpriteVariant<kGeneral>, 16},
    {"draw_sprite_tiled", DrawSpriteVariant<kTiled>, 4},
    {"draw_sprite_tiled_ext", DrawSpriteVariant<kTiledExt>, 8},
    {"draw_background", DrawBackgroundVariant<kPlain>, 3},
    {"draw_background_ext", DrawBackgroundVariant<kExt>, 8},
    {"draw_background_stretched", DrawBackgroundVariant<kStretched>, 5},
    {"draw_background_stretched_ext", DrawBackgroundVariant<kStretchedExt>, 7},
    {"draw_background_part", DrawBackgroundVariant<kPart>, 7},
    {"draw_background_part_ext", DrawBackgroundVariant<kPartExt>, 11},
    {"draw_background_general", DrawBackgroundVariant<kGeneral>, 15},
    {"draw_background_tiled", DrawBackgroundVariant<kTiled>, 3},
    {"draw_background_tiled_ext", DrawBackgroundVariant<kTiledExt>, 7},
};

}  // namespace

std::span<const BuiltinFunctionDef> DrawImageFunctionTable() {
  return kDrawImageFunctions;
}

}  // namespace vrun
