// How the image functions of the sprite, background and surface families read their
// arguments: each variant is a layout of argument positions, drawn by one routine.
#pragma once

#include <cstdint>

#include "graphics/graphics_system.h"
#include "script/builtin.h"

namespace vrun {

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

inline constexpr RImageLayout kImagePlain{};
inline constexpr RImageLayout kImageExt{.scale = 2, .rotation = 4, .colour = 5, .alpha = 6};
inline constexpr RImageLayout kImageStretched{.size = 2};
inline constexpr RImageLayout kImageStretchedExt{.size = 2, .colour = 4, .alpha = 5};
inline constexpr RImageLayout kImagePart{.part = 0, .position = 4};
inline constexpr RImageLayout kImagePartExt{
    .part = 0, .position = 4, .scale = 6, .colour = 8, .alpha = 9};
inline constexpr RImageLayout kImageGeneral{
    .part = 0, .position = 4, .scale = 6, .rotation = 8, .corners = 9, .alpha = 13};
inline constexpr RImageLayout kImageTiled{.tiled = true};
inline constexpr RImageLayout kImageTiledExt{.scale = 2, .colour = 4, .alpha = 5, .tiled = true};

// Draws the texture's image as the layout reads the call's arguments, starting at argument
// `first`; (xorigin, yorigin) is the image's origin for the variants that use it.
void DrawLaidOut(CGraphicsSystem& graphics, std::int32_t texture, double xorigin, double yorigin,
                 const BuiltinCall& call, int first, const RImageLayout& layout);

}  // namespace vrun
