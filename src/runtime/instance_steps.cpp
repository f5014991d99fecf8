// The per-step passes over every instance.
#include "runtime/instance_steps.h"

namespace vrun {

void RememberPreviousPositions(CInstanceLists& lists) {
  for (std::size_t i = 0; i < lists.Count(); ++i)
    lists.At(i)->RememberPrevious();
}

void MoveInstances(CInstanceLists& lists, const MotionHooks& hooks) {
  const std::size_t count = lists.Count();
  for (std::size_t i = 0; i < count; ++i) {
    CInstance* instance = lists.At(i);
    if (instance == nullptr) continue;
    instance->ApplyFrictionAndGravity();
    if (hooks.pathStep && hooks.pathStep(*instance) && hooks.endOfPath) {
      hooks.endOfPath(*instance);
      // The event may have changed the lists; the instance itself lives until the purge.
    }
    instance->MoveBySpeed();
  }
}

void AnimateInstances(CInstanceLists& lists, const std::function<void(CInstance&)>& animationEnd) {
  const std::size_t count = lists.Count();
  for (std::size_t i = 0; i < count; ++i) {
    CInstance* instance = lists.At(i);
    if (instance == nullptr) continue;
    if (instance->AdvanceAnimation() && animationEnd) animationEnd(*instance);
  }
}

}  // namespace vrun
