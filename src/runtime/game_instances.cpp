// Creating, destroying and changing instances of the current room with their events, and the
// game values whose writes perform events (lives, health).
#include <string>

#include "runtime/game_runtime.h"
#include "script/runtime_errors.h"

namespace vrun {

// Creates, destroys and changes instances through the current room's instance lists, performing
// their create and destroy events. Lives and health are set here too: crossing from above zero to
// zero or below performs the matching other event on every instance. Creating and changing first
// check that the object exists, reporting a non-fatal error and returning null if not. They also
// return null when there are no instance lists.
CInstance* CGameRuntime::CreateInstance(std::int32_t objectIndex, double x, double y) {
  return CreateInstance(objectIndex, x, y, nullptr);
}

CInstance* CGameRuntime::CreateInstance(std::int32_t objectIndex, double x, double y,
                                        const std::function<void(CInstance&)>& prepare) {
  if (!game_.objects.Exists(objectIndex)) {
    ReportRuntimeError("Creating instance for non-existing object: " + std::to_string(objectIndex),
                       false);
    return nullptr;
  }
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return nullptr;
  CInstance* instance = lists->Add(objectIndex, x, y, lastInstanceId_);
  // The prepare callback runs before the create event, so values it sets are already there when
  // the create event's actions read them.
  if (prepare) prepare(*instance);
  PerformEvent(instance, instance, kEventCreate, 0);
  return instance;
}

// The destroy event runs while the instance is still live. The mark comes afterwards and is set
// even when a pending request makes PerformEvent do nothing, so later dispatch passes skip it
// either way.
void CGameRuntime::DestroyInstance(CInstance& instance) {
  PerformEvent(&instance, &instance, kEventDestroy, 0);
  instance.destroyed = true;
}

CInstance* CGameRuntime::ChangeInstance(CInstance& instance, std::int32_t objectIndex,
                                        bool performEvents) {
  if (!game_.objects.Exists(objectIndex)) {
    ReportRuntimeError("Asking to change into non-existing object: " + std::to_string(objectIndex),
                       false);
    return nullptr;
  }
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return nullptr;
  if (performEvents) PerformEvent(&instance, &instance, kEventDestroy, 0);
  // The destroy event ran for the old object; the create event goes to the pointer ChangeObject
  // returns, not to the one passed in. With performEvents false, neither event runs.
  CInstance* changed = lists->ChangeObject(instance, objectIndex, lastInstanceId_);
  if (performEvents) PerformEvent(changed, changed, kEventCreate, 0);
  return changed;
}

void CGameRuntime::SetLives(std::int32_t lives) {
  const std::int32_t old = loop_.lives;
  loop_.lives = lives;
  // Only a crossing counts: lives 1 to 0 performs the event, but 0 to -1 does not, because the old
  // value was not above 0.
  if (old > 0 && lives <= 0) PerformEventOnAll(kEventOther, kOtherNoMoreLives);
}

void CGameRuntime::SetHealth(double health) {
  const double old = loop_.health;
  loop_.health = health;
  if (old > 0 && health <= 0) PerformEventOnAll(kEventOther, kOtherNoMoreHealth);
}

}  // namespace vrun
