// Following a path: starting an instance on a path resource and the path step that moves it
// along, with the end actions (stop, restart, continue, reverse). The step places the instance
// through its motion (hspeed and vspeed, then speed 0) so its direction points along the path.
#pragma once

#include <cstdint>

#include "resources/path.h"
#include "runtime/instance.h"

namespace vrun {

// path_endaction values; any other value stops as kPathEndStop does.
inline constexpr std::int32_t kPathEndStop = 0;
inline constexpr std::int32_t kPathEndRestart = 1;
inline constexpr std::int32_t kPathEndContinue = 2;
inline constexpr std::int32_t kPathEndReverse = 3;

// path_start. A negative path only sets path_index; a path that does not exist or has no
// length sets it to -1. With `absolute` the path runs where its points are: the instance is
// moved to the point it starts from (the last one for a negative speed); otherwise the path's
// first point lies at the instance.
void StartPath(const PathTable& paths, CInstance& instance, std::int64_t path, double speed,
               std::int32_t endAction, bool absolute);

// One step along the instance's path; true when it reached an end of it (the caller performs
// End Of Path). Nothing happens without a usable path or with path_speed 0.
bool StepAlongPath(const PathTable& paths, CInstance& instance);

}  // namespace vrun
