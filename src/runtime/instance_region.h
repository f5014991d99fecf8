// The region test of the activation and deactivation functions: whether an instance lies in
// or touches a rectangle of the room, by its bounding box, or by its position when it has
// neither sprite nor mask.
#pragma once

#include "runtime/instance.h"

namespace vrun {

struct RoomRegion {
  double left = 0, top = 0, width = 0, height = 0;
};

// True when the instance lies wholly outside the region.
bool IsOutsideRegion(const CInstance& instance, const RoomRegion& region);
// Whether the functions select the instance: those that touch or lie in the region when
// `inside` (true for 0.5 and above), else those wholly outside it.
bool RegionSelects(const CInstance& instance, const RoomRegion& region, double inside);

}  // namespace vrun
