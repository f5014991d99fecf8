// The region test.
#include "runtime/instance_region.h"

namespace vrun {

// Edges count as inside. A bounding box whose right edge equals region.left is not outside, and
// right and bottom include the last coordinate.
bool IsOutsideRegion(const CInstance& instance, const RoomRegion& region) {
  const double right = region.left + region.width;
  const double bottom = region.top + region.height;
  if (instance.Sprite() != nullptr || instance.MaskSprite() != nullptr) {
    return instance.bbox_right() < region.left || instance.bbox_left() > right ||
           instance.bbox_bottom() < region.top || instance.bbox_top() > bottom;
  }
  return instance.x() < region.left || instance.x() > right || instance.y() < region.top ||
         instance.y() > bottom;
}

// The outside test is compared with the wanted side. With inside 1 and an instance outside, true
// != true gives false.
bool RegionSelects(const CInstance& instance, const RoomRegion& region, double inside) {
  return IsOutsideRegion(instance, region) != (inside >= 0.5);
}

}  // namespace vrun
