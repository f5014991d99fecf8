// The overlap tests between instances and shapes.
#include "runtime/collision.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "runtime/mask_placement.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// Edges are inclusive, so the pixel loops use <=. The edges are 64-bit so that bounds built from
// 32-bit box edges and rounded reals fit.
struct RoomRect {
  std::int64_t left, top, right, bottom;  // inclusive
};

bool Live(const CInstance& instance) {
  return !instance.destroyed;
}

// The box test of an ordered rectangle against the instance's bounding box.
bool RectangleMeetsBox(const CInstance& instance, double xmin, double ymin, double xmax,
                       double ymax) {
  // Box right and bottom are inclusive pixel indices, so the box covers up to right + 1,
  // exclusive. With bbox_left 10 and bbox_right 19, a rectangle with xmin 19.5 meets the box (19.5
  // < 20), but one with xmin 20 does not.
  return xmin < instance.bbox_right() + 1.0 && xmax >= instance.bbox_left() &&
         ymin < instance.bbox_bottom() + 1.0 && ymax >= instance.bbox_top();
}

// The part of the bounding box inside the rectangle with rounded corners.
RoomRect BoxWithin(const CInstance& instance, double xmin, double ymin, double xmax, double ymax) {
  // The rectangle corners are rounded and then intersected with the box. With a box of 10..19 and
  // xmin 3.6, the left edge becomes max(10, 4) = 10. The result may be empty (left > right), in
  // which case the pixel loops run zero times.
  return RoomRect{std::max<std::int64_t>(instance.bbox_left(), RoundToInt64(xmin)),
                  std::max<std::int64_t>(instance.bbox_top(), RoundToInt64(ymin)),
                  std::min<std::int64_t>(instance.bbox_right(), RoundToInt64(xmax)),
                  std::min<std::int64_t>(instance.bbox_bottom(), RoundToInt64(ymax))};
}

// Columns outer, rows inner; true at the first covered pixel that `inside` accepts.
template <typename Inside>
bool AnyCoveredPixel(const CMaskPlacement& placement, const RoomRect& region, Inside&& inside) {
  // The scan order only changes how soon a hit is found, not the true or false result.
  if (placement.CoversNothing()) return false;
  for (std::int64_t px = region.left; px <= region.right; ++px) {
    for (std::int64_t py = region.top; py <= region.bottom; ++py) {
      if (inside(px, py) && placement.Covers(px, py)) return true;
    }
  }
  return false;
}

bool AnyCoveredPixel(const CMaskPlacement& placement, const RoomRect& region) {
  return AnyCoveredPixel(placement, region, [](std::int64_t, std::int64_t) { return true; });
}

// The precise part of the rectangle test.
bool RectangleCoversMask(const CInstance& instance, double xmin, double ymin, double xmax,
                         double ymax) {
  const TMask* mask = CollisionMask(instance);
  if (mask == nullptr) return false;
  return AnyCoveredPixel(CMaskPlacement(instance, *mask),
                         BoxWithin(instance, xmin, ymin, xmax, ymax));
}

// The segment between integer end points against the instance's mask, always by the rotation
// form of the mapping. The walk steps along the longer axis and keeps the other coordinate
// real.
bool SegmentCoversMask(const CInstance& instance, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2) {
  // Axis-aligned segments go through the rectangle test instead, as a one-pixel-wide rectangle.
  if (x1 == x2 || y1 == y2) {
    return RectangleCoversMask(
        instance, static_cast<double>(std::min(x1, x2)), static_cast<double>(std::min(y1, y2)),
        static_cast<double>(std::max(x1, x2)), static_cast<double>(std::max(y1, y2)));
  }
  const TMask* mask = CollisionMask(instance);
  if (mask == nullptr) return false;
  const CMaskPlacement placement(instance, *mask, true);
  if (placement.CoversNothing()) return false;
  const auto dx = static_cast<double>(x2 - x1);
  const auto dy = static_cast<double>(y2 - y1);
  // The steep case steps along y. Here y1 != y2, so the division is defined. For (0,0) to (2,4),
  // the row y = 1 gives x = 0.5. Only the rows inside the box are walked.
  if (std::abs(dx) < std::abs(dy)) {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const std::int64_t from = std::max<std::int64_t>(y1, instance.bbox_top());
    const std::int64_t to = std::min<std::int64_t>(y2, instance.bbox_bottom());
    for (std::int64_t y = from; y <= to; ++y) {
      const double x = static_cast<double>(x1) + static_cast<double>(y - y1) *
                                                     static_cast<double>(x2 - x1) /
                                                     static_cast<double>(y2 - y1);
      if (placement.CoversPoint(x, static_cast<double>(y))) return true;
    }
    return false;
  }
  // This branch also takes |dx| == |dy|. Here x1 != x2, which keeps the division defined.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int64_t from = std::max<std::int64_t>(x1, instance.bbox_left());
  const std::int64_t to = std::min<std::int64_t>(x2, instance.bbox_right());
  for (std::int64_t x = from; x <= to; ++x) {
    const double y = static_cast<double>(y1) + static_cast<double>(x - x1) *
                                                   static_cast<double>(y2 - y1) /
                                                   static_cast<double>(x2 - x1);
    if (placement.CoversPoint(static_cast<double>(x), y)) return true;
  }
  return false;
}

}  // namespace

bool InstancesMeet(const CInstance& a, const CInstance& b, bool precise) {
  if (&a == &b || !Live(a) || !Live(b)) return false;
  const RBox& boxA = a.BoundingBox();
  const RBox& boxB = b.BoundingBox();
  // In 64 bits: a box edge may lie at the 32-bit limit.
  if (!(std::int64_t{boxA.right} + 1 > boxB.left && std::int64_t{boxB.right} + 1 > boxA.left &&
        std::int64_t{boxA.bottom} + 1 > boxB.top && std::int64_t{boxB.bottom} + 1 > boxA.top)) {
    return false;
  }
  // Without precise testing, overlapping boxes are enough.
  if (!precise) return true;
  const TMask* maskA = CollisionMask(a);
  const TMask* maskB = CollisionMask(b);
  if (maskA == nullptr || maskB == nullptr) return false;
  // Either instance turned makes both use the rotation form.
  const bool rotated = a.image_angle() != 0 || b.image_angle() != 0;
  const CMaskPlacement placementA(a, *maskA, rotated);
  const CMaskPlacement placementB(b, *maskB, rotated);
  if (placementA.CoversNothing() || placementB.CoversNothing()) return false;
  // This is the intersection of the two boxes, which the test above guarantees is non-empty. A
  // pixel counts when both masks cover it.
  const RoomRect region{std::max(boxA.left, boxB.left), std::max(boxA.top, boxB.top),
                        std::min(boxA.right, boxB.right), std::min(boxA.bottom, boxB.bottom)};
  return AnyCoveredPixel(placementA, region, [&](std::int64_t px, std::int64_t py) {
    return placementB.Covers(px, py);
  });
}

// The box test is half-open on the box's pixels.
bool CollidesWithPoint(const CInstance& instance, double x, double y, bool precise) {
  if (!Live(instance)) return false;
  if (!(x >= instance.bbox_left() && x < instance.bbox_right() + 1.0 && y >= instance.bbox_top() &&
        y < instance.bbox_bottom() + 1.0)) {
    return false;
  }
  if (!precise) return true;
  const TMask* mask = CollisionMask(instance);
  if (mask == nullptr) return false;
  const CMaskPlacement placement(instance, *mask);
  // The point is rounded to the nearest pixel, so x = 19.6 with bbox_right 19 passes the box test
  // but checks pixel 20.
  return !placement.CoversNothing() && placement.Covers(RoundToInt64(x), RoundToInt64(y));
}

bool CollidesWithRectangle(const CInstance& instance, double x1, double y1, double x2, double y2,
                           bool precise) {
  if (!Live(instance)) return false;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  if (!RectangleMeetsBox(instance, xmin, ymin, xmax, ymax)) return false;
  return !precise || RectangleCoversMask(instance, xmin, ymin, xmax, ymax);
}

bool CollidesWithEllipse(const CInstance& instance, double x1, double y1, double x2, double y2,
                         bool precise) {
  if (!Live(instance)) return false;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  if (!RectangleMeetsBox(instance, xmin, ymin, xmax, ymax)) return false;
  // The ellipse is built from the rounded rectangle. A zero width or height would make rx or ry 0
  // and divide by zero, so that case uses the rectangle test instead.
  const auto left = static_cast<double>(RoundToInt64(xmin));
  const auto right = static_cast<double>(RoundToInt64(xmax));
  const auto top = static_cast<double>(RoundToInt64(ymin));
  const auto bottom = static_cast<double>(RoundToInt64(ymax));
  if (left == right || top == bottom)
    return !precise || RectangleCoversMask(instance, xmin, ymin, xmax, ymax);
  // For x 0..10 and y 0..4, cx = 5, rx = 5, cy = 2 and ry = 2; the point (5, 4) gives ey = 1,
  // which lies on the ellipse and counts.
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double rx = (right - left) / 2, ry = (bottom - top) / 2;
  const auto inEllipse = [&](double px, double py) {
    const double ex = (px - cx) / rx;
    const double ey = (py - cy) / ry;
    return ex * ex + ey * ey <= 1;
  };
  const double boxLeft = instance.bbox_left(), boxRight = instance.bbox_right();
  const double boxTop = instance.bbox_top(), boxBottom = instance.bbox_bottom();
  // When the centre lies beyond the box both across and down, the box point nearest the centre is
  // a corner. If no corner is in the ellipse, they miss. Otherwise the box test above already
  // implies an overlap.
  const bool centreOutside = (cx < boxLeft || cx > boxRight) && (cy < boxTop || cy > boxBottom);
  if (centreOutside && !inEllipse(boxLeft, boxTop) && !inEllipse(boxRight, boxTop) &&
      !inEllipse(boxLeft, boxBottom) && !inEllipse(boxRight, boxBottom)) {
    return false;
  }
  if (!precise) return true;
  const TMask* mask = CollisionMask(instance);
  if (mask == nullptr) return false;
  // A pixel counts when it lies in both the box and the rectangle, falls inside the ellipse, and
  // is covered by the mask.
  return AnyCoveredPixel(CMaskPlacement(instance, *mask),
                         BoxWithin(instance, xmin, ymin, xmax, ymax),
                         [&](std::int64_t px, std::int64_t py) {
                           return inEllipse(static_cast<double>(px), static_cast<double>(py));
                         });
}

bool CollidesWithLine(const CInstance& instance, double x1, double y1, double x2, double y2,
                      bool precise) {
  if (!Live(instance)) return false;
  if (!RectangleMeetsBox(instance, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                         std::max(y1, y2))) {
    return false;
  }
  // Ordering the ends by x lets the clipping below treat the first end as the left one.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Clipped to the box's columns; the box test makes x2 > x1 wherever a division happens.
  const double boxLeft = instance.bbox_left();
  // The segment is clipped to the box's columns, from boxLeft up to right + 1. For (0,0) to
  // (20,10) with a box of columns 10..14: cy1 = 10 * 10 / 20 = 5 at x 10, and cy2 = 15 * 10 / 20 =
  // 7.5 at x 15.
  const double boxRightEdge = instance.bbox_right() + 1.0;
  double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
  if (x1 < boxLeft) {
    cy1 = y1 + (boxLeft - x1) * (y2 - y1) / (x2 - x1);
    cx1 = boxLeft;
  }
  if (x2 > boxRightEdge) {
    cy2 = y1 + (boxRightEdge - x1) * (y2 - y1) / (x2 - x1);
    cx2 = boxRightEdge;
  }
  const double boxTop = instance.bbox_top();
  const double boxBottomEdge = instance.bbox_bottom() + 1.0;
  // When both clipped ends lie above the top, or both lie at or below the bottom edge, the segment
  // passes the box's columns outside its rows.
  if ((cy1 < boxTop && cy2 < boxTop) || (cy1 >= boxBottomEdge && cy2 >= boxBottomEdge)) {
    return false;
  }
  if (!precise) return true;
  // The clipped ends are rounded; the right end may be one column past the box, but the walk in
  // SegmentCoversMask is clipped to the box again.
  return SegmentCoversMask(instance, RoundToInt64(cx1), RoundToInt64(cy1), RoundToInt64(cx2),
                           RoundToInt64(cy2));
}

}  // namespace vrun
