// Drawing images (sprite frames and backgrounds) through the device: a part of an image as a
// textured quad placed, scaled and turned around a pivot with a colour per corner, and an image
// tiled over an area. Room drawing and the image functions share these.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/gl_device.h"
#include "runtime/instance.h"  // kWhite

namespace vrun {

// One image drawn: the part (left, top, width, height) of the image, with the pivot (x, y) in
// the room at the part's point (xorigin, yorigin), scaled, turned counter-clockwise by `angle`
// degrees, with the corner colours top left, top right, bottom right, bottom left and alpha.
struct RImageDraw {
  double left = 0, top = 0, width = 0, height = 0;
  double x = 0, y = 0;
  double xorigin = 0, yorigin = 0;
  double xscale = 1, yscale = 1, angle = 0;
  std::array<std::int32_t, 4> colours{kWhite, kWhite, kWhite, kWhite};
  double alpha = 1;

  void SetColour(std::int32_t colour) { colours = {colour, colour, colour, colour}; }
};

// The whole image of a texture as a part (its image size); none for a texture not in use.
bool WholeImage(const CGlDevice& device, std::int32_t texture, RImageDraw& draw);

// Draws the part of the texture's image as described; nothing for a texture not in use.
void DrawImage(CGlDevice& device, std::int32_t texture, const RImageDraw& draw);

// The area an image is tiled over, in room coordinates.
struct RArea {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Draws copies of the whole image scaled by xscale and yscale over the area, one copy with its
// top left at (round(x), round(y)) (less the scaled origin), repeated across when `htiled` and
// down when `vtiled`; nothing when a scaled side rounds below 1.
void DrawTiled(CGlDevice& device, std::int32_t texture, const RImageDraw& draw, const RArea& area,
               bool htiled, bool vtiled);

}  // namespace vrun
