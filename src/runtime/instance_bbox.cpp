// The bounding box of an instance: its mask sprite's box placed at the instance's position,
// scaled and rotated, in whole room pixels inclusive on all four sides.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "runtime/instance.h"
#include "runtime/spatial_grid.h"
#include "script/real_to_int.h"

namespace vrun {

void CInstance::ComputeBoundingBox() {
  const CSprite* mask = MaskSprite();
  // Without a mask every side becomes kNoBoundingBox, and the grid is still told, so it sees the
  // change.
  if (mask == nullptr) {
    bbox_ = RBox{kNoBoundingBox, kNoBoundingBox, kNoBoundingBox, kNoBoundingBox};
    if (places_.grid != nullptr) places_.grid->Moved(*this);
    return;
  }
  const double bl = mask->boundingBox.left;
  const double bt = mask->boundingBox.top;
  const double br = mask->boundingBox.right;
  const double bb = mask->boundingBox.bottom;
  const double ox = mask->xOrigin;
  const double oy = mask->yOrigin;
  const double sx = image_xscale_;
  const double sy = image_yscale_;

  RBox box;
  if (image_angle_ == 0) {
    // The right side uses the pixel past the mask's right edge minus one, so the box stays
    // inclusive; bl 0, br 15, origin 8, scale 2 and x 100 give left 84 and right 115.
    box.left = RoundToInt((bl - ox) * sx + x_);
    box.right = RoundToInt((br - ox + 1) * sx + x_ - 1);
    // A negative scale mirrors the box, so the sides are swapped back into order.
    if (box.right < box.left) std::swap(box.left, box.right);
    box.top = RoundToInt((bt - oy) * sy + y_);
    box.bottom = RoundToInt((bb - oy + 1) * sy + y_ - 1);
    if (box.bottom < box.top) std::swap(box.top, box.bottom);
  } else {
    const double x1 = (std::min(bl, br) - ox) * sx;
    const double x2 = (std::max(bl, br) - ox + 1) * sx - 1;
    const double y1 = (std::min(bt, bb) - oy) * sy;
    const double y2 = (std::max(bt, bb) - oy + 1) * sy - 1;
    const double radians = image_angle_ * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Each side is the extreme over the four rotated corners, with x' = c·x + s·y and y' = c·y −
    // s·x; the x and y terms are bounded separately.
    box.left = RoundToInt(x_ + std::min(c * x1, c * x2) + std::min(s * y1, s * y2));
    box.right = RoundToInt(x_ + std::max(c * x1, c * x2) + std::max(s * y1, s * y2));
    box.top = RoundToInt(y_ + std::min(c * y1, c * y2) - std::max(s * x1, s * x2));
    box.bottom = RoundToInt(y_ + std::max(c * y1, c * y2) - std::min(s * x1, s * x2));
  }
  bbox_ = box;
  // The grid is told after every recompute, so its cells follow the new box.
  if (places_.grid != nullptr) places_.grid->Moved(*this);
}

}  // namespace vrun
