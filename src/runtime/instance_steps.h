// The passes of a game step that touch every instance's own state: remembering the previous
// position, the motion step and the animation. Each walks the instance list by position and
// takes its length once, so instances added by events performed from a pass wait for the next
// pass (a step event that creates its own kind cannot run forever), positions past the end of
// a list that shrank are skipped, and instances marked destroyed are still moved and animated,
// as the lists keep them until the purge.
#pragma once

#include <functional>

#include "runtime/instance_lists.h"

namespace vrun {

// Before the begin-step events: xprevious, yprevious and path_positionprevious of every
// instance.
void RememberPreviousPositions(CInstanceLists& lists);

// The motion step, destroyed instances included: friction and gravity, then the path step,
// then the move by hspeed and vspeed. `pathStep` (may be empty until paths exist) gives true
// when the instance reached the end of its path; `endOfPath` then performs that event.
struct MotionHooks {
  std::function<bool(CInstance&)> pathStep;
  std::function<void(CInstance&)> endOfPath;
};
void MoveInstances(CInstanceLists& lists, const MotionHooks& hooks = {});

// After the room was drawn: advances every instance's animation; `animationEnd` performs the
// Animation End event for each instance whose animation passed its last image.
void AnimateInstances(CInstanceLists& lists, const std::function<void(CInstance&)>& animationEnd);

}  // namespace vrun
