// The collision stage: pairs of meeting instances, their collision events and the solid rule.
#include "runtime/collision_step.h"

#include <algorithm>

#include "resources/event_names.h"
#include "runtime/collision.h"
#include "runtime/game_runtime.h"
#include "runtime/path_following.h"

namespace vrun {

namespace {

void SendBack(CInstance& instance) {
  instance.SetPosition(instance.xprevious, instance.yprevious);
  instance.path_position = std::clamp(instance.path_positionprevious, 0.0, 1.0);
}

// Both solid or one of them: the events may have changed the motion, so the pair moves on
// once more; if they meet again, both go back.
void MoveOnOrBack(const PathTable& paths, CInstance& a, CInstance& b) {
  // An end of path reached here raises no event.
  StepAlongPath(paths, a);
  StepAlongPath(paths, b);
  a.SetPosition(a.x() + a.hspeed(), a.y() + a.vspeed());
  b.SetPosition(b.x() + b.hspeed(), b.y() + b.vspeed());
  if (InstancesMeet(a, b, true)) {
    SendBack(a);
    SendBack(b);
  }
}

}  // namespace

void HandleCollisions(CGameRuntime& game) {
  CInstanceLists* lists = game.Instances();
  if (lists == nullptr) return;
  const PathTable& paths = game.Game().paths;
  const auto& pairs = game.EventLists().CollisionPairs();
  for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
    const auto [first, second] = pairs[pair];
    // Each list's length is taken once: instances the events make wait for the next step.
    const std::size_t firstCount = lists->ObjectListLength(first);
    for (std::size_t a = 0; a < firstCount; ++a) {
      CInstance* instanceA = lists->ObjectListAt(first, a);
      if (instanceA == nullptr || instanceA->destroyed) continue;
      const std::size_t secondCount = lists->ObjectListLength(second);
      // Two instances of one object are handled once, from the earlier one.
      for (std::size_t b = first == second ? a : 0; b < secondCount; ++b) {
        if (game.Loop().pendingCode != kPendingNone) return;
        CInstance* instanceB = lists->ObjectListAt(second, b);
        if (instanceB == nullptr || !InstancesMeet(*instanceA, *instanceB, true)) continue;
        if (instanceA->solid || instanceB->solid) {
          SendBack(*instanceA);
          SendBack(*instanceB);
        }
        game.PerformEvent(instanceA, instanceB, kEventCollision, instanceB->object_index());
        game.PerformEvent(instanceB, instanceA, kEventCollision, instanceA->object_index());
        if (instanceA->solid || instanceB->solid) MoveOnOrBack(paths, *instanceA, *instanceB);
      }
    }
  }
}

}  // namespace vrun
