// Building collision masks from images and merging the masks of several frames.
#include <algorithm>
#include <cmath>

#include "resources/mask.h"

namespace vrun {

// Each edge is cut to the mask's area, and any empty result becomes (0, 0, -1, -1), so loops from
// left to right run zero times. Example: box (-3, 2, 5, 9) on a 4 by 4 mask gives (0, 2, 3, 3).
RBox TMask::ClampedBox() const {
  RBox clamped{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width - 1),
               std::min(box.bottom, height - 1)};
  if (clamped.IsEmpty()) return RBox{0, 0, -1, -1};
  return clamped;
}

RBox AutomaticBox(const TBitmap32& image, std::int32_t tolerance) {
  // The box starts inverted so the first pixel above the tolerance sets every edge; when there is
  // no such pixel, the box keeps these starting values.
  RBox box{image.Width() - 1, image.Height() - 1, 0, 0};
  std::span<const std::uint8_t> bytes = image.Bytes();
  // Pixels are 4 bytes each, row by row, with alpha at offset 3; `at` advances 4 per pixel so it
  // stays on the alpha byte.
  std::size_t at = 3;
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    for (std::int32_t x = 0; x < image.Width(); ++x, at += 4) {
      if (bytes[at] <= tolerance) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

namespace {

// Draws the shape over `region` (already inside the mask), judged against the box's centre
// and radii; the precise shape is drawn by the caller.
void DrawShape(TMask& mask, const RBox& box, const RBox& region, MaskShape shape) {
  double cx = (static_cast<double>(box.left) + box.right) / 2;
  double cy = (static_cast<double>(box.top) + box.bottom) / 2;
  // The radii reach the outer edges of the edge pixels: a box with left 0 and right 9 gives cx 4.5
  // and rx 5.
  double rx = cx - box.left + 0.5;
  double ry = cy - box.top + 0.5;
  for (std::int32_t x = region.left; x <= region.right; ++x) {
    for (std::int32_t y = region.top; y <= region.bottom; ++y) {
      bool inside = true;
      if (shape == MaskShape::Disk) {
        double dx = (x - cx) / rx;
        double dy = (y - cy) / ry;
        inside = rx > 0 && ry > 0 && dx * dx + dy * dy < 1;
      } else if (shape == MaskShape::Diamond) {
        inside = rx > 0 && ry > 0 && std::abs(x - cx) / rx + std::abs(y - cy) / ry < 1;
      }
      // Every pixel of the region is written, so pixels outside the shape are cleared rather than
      // left as they were.
      mask.SetBit(x, y, inside);
    }
  }
}

// Unlike ClampedBox, an empty result keeps its edges where they fall; the callers' loops then run
// zero times.
RBox Intersect(const RBox& box, std::int32_t width, std::int32_t height) {
  return RBox{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width - 1),
              std::min(box.bottom, height - 1)};
}

}  // namespace

TMask BuildMask(const TBitmap32& image, const MaskSettings& settings) {
  TMask mask;
  if (image.Empty()) return mask;
  mask.width = image.Width();
  mask.height = image.Height();
  mask.bits.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  switch (settings.boxKind) {
    case MaskBoxKind::Automatic:
      mask.box = AutomaticBox(image, settings.tolerance);
      break;
    case MaskBoxKind::FullImage:
      mask.box = RBox{0, 0, mask.width - 1, mask.height - 1};
      break;
    default:
      mask.box = Intersect(settings.manualBox, mask.width, mask.height);
      break;
  }
  RBox region = Intersect(mask.box, mask.width, mask.height);
  if (settings.shape == MaskShape::Precise) {
    std::span<const std::uint8_t> bytes = image.Bytes();
    for (std::int32_t y = region.top; y <= region.bottom; ++y) {
      for (std::int32_t x = region.left; x <= region.right; ++x) {
        // The image is read row by row, while SetBit stores the mask column by column.
        std::size_t alpha = (static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                             static_cast<std::size_t>(x)) *
                                4 +
                            3;
        if (bytes[alpha] > settings.tolerance) mask.SetBit(x, y, true);
      }
    }
  } else {
    DrawShape(mask, mask.box, region, settings.shape);
  }
  return mask;
}

void MergeMask(TMask& mask, const TMask& other, const MaskSettings& settings) {
  // The union may reach outside the mask; the drawing below is cut to the mask's area.
  mask.box =
      RBox{std::min(mask.box.left, other.box.left), std::min(mask.box.top, other.box.top),
           std::max(mask.box.right, other.box.right), std::max(mask.box.bottom, other.box.bottom)};
  if (settings.shape == MaskShape::Precise) {
    // Only the area both sizes share is copied, and bits are only ever set, never cleared.
    std::int32_t width = std::min(mask.width, other.width);
    std::int32_t height = std::min(mask.height, other.height);
    for (std::int32_t x = 0; x < width; ++x) {
      for (std::int32_t y = 0; y < height; ++y) {
        if (other.Bit(x, y)) mask.SetBit(x, y, true);
      }
    }
    return;
  }
  // Redrawing over the combined box replaces the earlier shape inside it, so two disks become one
  // disk spanning both boxes.
  DrawShape(mask, mask.box, Intersect(mask.box, mask.width, mask.height), settings.shape);
}

}  // namespace vrun
