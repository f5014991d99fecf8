// The instance actions: destroying self, creating instances (with a motion, or of a random
// choice among objects), changing self into another object and destroying the instances at a
// point. Positions honour the relative option.
#include <array>
#include <cstddef>

#include "builtins/action_arguments.h"
#include "script/random.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

constexpr std::size_t kRandomObjectChoices = 4;

void KillObject(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game != nullptr && call.self != nullptr) game->DestroyInstance(*call.self);
}

void CreateObject(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) {
    game->CreateInstance(IntArg(call, 0), ActionX(call, 1), ActionY(call, 2));
  }
}

// The motion is given before the create event, so that event sees it (and may change it).
void CreateObjectMotion(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const double speed = RealArg(call, 3);
  const double direction = RealArg(call, 4);
  game->CreateInstance(IntArg(call, 0), ActionX(call, 1), ActionY(call, 2),
                       [speed, direction](CInstance& instance) {
                         instance.SetSpeed(speed);
                         instance.SetDirection(direction);
                       });
}

void CreateObjectRandom(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  std::array<std::int32_t, kRandomObjectChoices> objects{};
  bool any = false;
  for (std::size_t i = 0; i < kRandomObjectChoices; ++i) {
    objects[i] = IntArg(call, static_cast<int>(i));
    any = any || game->Game().objects.Exists(objects[i]);
  }
  if (!any) return;
  std::int32_t object = -1;
  do {
    object = objects[GameRandom().NextInteger(kRandomObjectChoices)];
  } while (!game->Game().objects.Exists(object));
  game->CreateInstance(object, ActionX(call, 4), ActionY(call, 5));
}

void ChangeObject(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || call.self == nullptr) return;
  const bool performEvents = RoundToInt(RealArg(call, 1)) > 0.5;
  game->ChangeInstance(*call.self, IntArg(call, 0), performEvents);
}

// Instances the destroy events create on the way are not visited: the walk covers the list as
// it stood when it began.
void KillPosition(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || game->Instances() == nullptr) return;
  const double x = ActionX(call, 0);
  const double y = ActionY(call, 1);
  CInstanceLists& lists = *game->Instances();
  const std::size_t count = lists.Count();
  for (std::size_t position = 0; position < count; ++position) {
    CInstance* instance = lists.At(position);
    if (instance == nullptr || instance->destroyed) continue;
    if (game->PointInInstance(*instance, x, y)) game->DestroyInstance(*instance);
  }
}

constexpr BuiltinFunctionDef kActionInstanceFunctions[] = {
    {"action_kill_object", KillObject, 0},
    {"action_create_object", CreateObject, 3},
    {"action_create_object_motion", CreateObjectMotion, 5},
    {"action_create_object_random", CreateObjectRandom, 6},
    {"action_change_object", ChangeObject, 2},
    {"action_kill_position", KillPosition, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> ActionInstanceTable() {
  return kActionInstanceFunctions;
}

}  // namespace vrun
