// Image quads and tiling (see image_drawing.h).
#include "graphics/image_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/real_to_int.h"

namespace vrun {

bool WholeImage(const CGlDevice& device, std::int32_t texture, RImageDraw& draw) {
  const CTextureEntry* entry = device.Textures().Find(texture);
  if (entry == nullptr) return false;
  draw.left = 0;
  draw.top = 0;
  draw.width = entry->imageWidth;
  draw.height = entry->imageHeight;
  return true;
}

void DrawImage(CGlDevice& device, std::int32_t texture, const RImageDraw& draw) {
  const CTextureEntry* entry = device.Textures().Find(texture);
  if (entry == nullptr) return;
  // Corners relative to the pivot, shifted by half a pixel so texel centres meet pixel centres.
  const double left = -draw.xscale * draw.xorigin - 0.5;
  const double right = left + draw.width * draw.xscale;
  const double top = -draw.yscale * draw.yorigin - 0.5;
  const double bottom = top + draw.height * draw.yscale;
  const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  double radians = draw.angle * std::numbers::pi / 180;
  if (std::abs(radians) < 0.001) radians = 0;
  const double cosA = std::cos(radians), sinA = std::sin(radians);
  // Texture coordinates of the part: image pixels over the texture's size.
  const double uScale = device.TextureUScale(texture) / std::max(1, entry->imageWidth);
  const double vScale = device.TextureVScale(texture) / std::max(1, entry->imageHeight);
  const double u0 = draw.left * uScale, u1 = (draw.left + draw.width) * uScale;
  const double v0 = draw.top * vScale, v1 = (draw.top + draw.height) * vScale;
  const double uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const auto z = static_cast<float>(device.DrawingDepth());
  CVertex quad[4];
  for (int i = 0; i < 4; ++i) {
    const double cx = corners[i][0], cy = corners[i][1];
    CVertex& vertex = quad[i];
    if (radians == 0) {
      vertex.x = static_cast<float>(draw.x + cx);
      vertex.y = static_cast<float>(draw.y + cy);
    } else {
      vertex.x = static_cast<float>(draw.x + cx * cosA + cy * sinA);
      vertex.y = static_cast<float>(draw.y - cx * sinA + cy * cosA);
    }
    vertex.z = z;
    vertex.u = static_cast<float>(uv[i][0]);
    vertex.v = static_cast<float>(uv[i][1]);
    SetVertexColour(vertex, draw.colours[static_cast<std::size_t>(i)], draw.alpha);
  }
  device.DrawQuad(texture, quad);
}

namespace {

// The first copy's start along one axis: `at` reduced into −size+1..0 and moved up to the
// area's start edge.
std::int64_t FirstCopy(std::int64_t at, std::int64_t size, double areaStart, bool tiled) {
  if (!tiled) return at;
  at %= size;
  if (at >= 1) at -= size;
  if (static_cast<double>(at + size) <= areaStart) {
    // Whole copies skipped at once: the area may start far from the image.
    const double skipped = std::floor((areaStart - static_cast<double>(at + size)) / size) + 1;
    at += SaturateToInt<std::int64_t>(skipped) * size;
  }
  return at;
}

}  // namespace

void DrawTiled(CGlDevice& device, std::int32_t texture, const RImageDraw& draw, const RArea& area,
               bool htiled, bool vtiled) {
  RImageDraw copy = draw;
  if (!WholeImage(device, texture, copy)) return;
  const std::int64_t width = RoundToInt64(copy.width * draw.xscale);
  const std::int64_t height = RoundToInt64(copy.height * draw.yscale);
  if (width < 1 || height < 1) return;
  // Each copy is stretched to exactly W × H so that copies meet without gaps.
  copy.xscale = static_cast<double>(width) / copy.width;
  copy.yscale = static_cast<double>(height) / copy.height;
  copy.xorigin = copy.yorigin = 0;
  copy.angle = 0;
  const std::int64_t startX = RoundToInt64(draw.x - draw.xorigin * draw.xscale);
  const std::int64_t startY = RoundToInt64(draw.y - draw.yorigin * draw.yscale);
  // Bounded by the area and by what the target shows of it: a huge room tiles only the copies
  // that reach a shown pixel, and the loops always end. The copies kept stand where they stood.
  RArea bounded = area;
  if (const auto visible = device.VisibleRoomArea()) {
    bounded.left = std::max(bounded.left, visible->left);
    bounded.top = std::max(bounded.top, visible->top);
    bounded.right = std::min(bounded.right, visible->right);
    bounded.bottom = std::min(bounded.bottom, visible->bottom);
  }
  for (std::int64_t column = FirstCopy(startX, width, bounded.left, htiled);
       static_cast<double>(column) < bounded.right; column += width) {
    for (std::int64_t row = FirstCopy(startY, height, bounded.top, vtiled);
         static_cast<double>(row) < bounded.bottom; row += height) {
      copy.x = static_cast<double>(column);
      copy.y = static_cast<double>(row);
      DrawImage(device, texture, copy);
      if (!vtiled) break;
    }
    if (!htiled) break;
  }
}

}  // namespace vrun
