// The collision stage of the game step: for each pair of objects with a collision event, the
// instances that meet perform their collision events, with solid instances sent back to where
// they started the step.
#pragma once

namespace vrun {

class CGameRuntime;

void HandleCollisions(CGameRuntime& game);

}  // namespace vrun
