// The instance functions: creating, copying, destroying and changing instances, finding and
// counting them by selector and by position, and deactivating and activating them.
#include <cstddef>
#include <string>

#include "builtins/arguments.h"
#include "builtins/game_function_tables.h"
#include "runtime/game_runtime.h"
#include "runtime/instance_region.h"
#include "runtime/instance_selection.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// The real that means no instance; SetId and InstanceCopy's early exit give it as the result.
constexpr double kNoone = kSelectorNoone;
// instance_nearest never finds an instance farther than 100000 pixels from the point.
constexpr double kNearestBound = 10000000000.0;

// The finding, counting and deactivating functions build their selections here, passing the
// caller's self and other so that relative selectors resolve against them.
InstanceSelection Select(CGameRuntime& game, const BuiltinCall& call, std::int32_t selector) {
  return InstanceSelection(game.Instances(), selector, call.self, call.other);
}

// A missing instance becomes kNoone, so a search result can be passed straight through.
void SetId(RValue& result, const CInstance* instance) {
  SetReal(result, instance != nullptr ? instance->id() : kNoone);
}

// Positions of the instance list as it stands when a walk begins: instances the walk itself
// makes (a changed instance's new copy lies at the same point) are not visited.
template <typename Visit>
void ForEachAtStart(CInstanceLists& lists, Visit&& visit) {
  // Read once, so the bound is fixed; if it were re-read each step, positions added while visiting
  // would fall inside the loop.
  const std::size_t count = lists.Count();
  for (std::size_t position = 0; position < count; ++position) {
    CInstance* instance = lists.At(position);
    // Null slots and instances already marked destroyed are passed over, including ones destroyed
    // earlier in this same walk.
    if (instance != nullptr && !instance->destroyed) visit(*instance);
  }
}

// --- Creating, changing and destroying ---

void InstanceCreate(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // The arguments are x, y and object, so the object is argument 2; a null from CreateInstance
  // becomes kNoone.
  SetId(result, game->CreateInstance(IntArg(call, 2), RealArg(call, 0), RealArg(call, 1)));
}

void InstanceCopy(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  CInstanceLists* lists = game->Instances();
  // With no lists or no caller there is nothing to copy, and the result is set to kNoone rather
  // than left as it was.
  if (lists == nullptr || call.self == nullptr) {
    SetReal(result, kNoone);
    return;
  }
  CInstance* copy = lists->AddCopy(*call.self, game->LastInstanceId());
  // The id is read before the create event runs, so the result is the copy's id whatever that
  // event does to the copy.
  const std::int32_t id = copy->id();
  // Argument 0 decides whether the copy's create event runs, with the copy as both self and other.
  if (BoolArg(call, 0)) game->PerformEvent(copy, copy, kEventCreate, 0);
  SetReal(result, id);
}

void InstanceDestroy(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  // Only the calling instance is destroyed; with no caller nothing happens.
  if (game != nullptr && call.self != nullptr) game->DestroyInstance(*call.self);
}

void InstanceChange(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || call.self == nullptr) return;
  // Argument 0 is the new object and argument 1 is passed on as whether events are performed.
  game->ChangeInstance(*call.self, IntArg(call, 0), BoolArg(call, 1));
}

void InstanceSprite(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const std::int32_t sprite = IntArg(call, 0);
  // The sprite is checked before self, so a missing sprite is reported even when there is no
  // calling instance, and the instance keeps its sprite.
  if (!game->Game().sprites.Exists(sprite)) {
    ReportRuntimeError("Setting instance to non-existing sprite: " + std::to_string(sprite), false);
    return;
  }
  if (call.self != nullptr) call.self->SetSprite(sprite);
}

// --- Finding and counting ---

void InstanceFind(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const InstanceSelection selection = Select(*game, call, IntArg(call, 0));
  // remaining skips the first n matches: with n = 2 the lambda returns true, going on, for the
  // first and second instance, then records the third and returns false to stop.
  std::int64_t remaining = Int64Arg(call, 1);
  const CInstance* found = nullptr;
  // A negative n skips the walk and gives kNoone.
  if (remaining >= 0) {
    selection.ForEach([&](CInstance& instance) {
      if (remaining-- > 0) return true;
      found = &instance;
      return false;
    });
  }
  SetId(result, found);
}

void InstanceExists(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  bool any = false;
  // The walk stops at the first match, so one selected instance is enough for 1.
  Select(*game, call, IntArg(call, 0)).ForEach([&](CInstance&) {
    any = true;
    return false;
  });
  SetReal(result, any ? 1 : 0);
}

void InstanceNumber(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  double count = 0;
  // Each match returns true, so the whole selection is counted.
  Select(*game, call, IntArg(call, 0)).ForEach([&](CInstance&) {
    ++count;
    return true;
  });
  SetReal(result, count);
}

void InstancePosition(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const double x = RealArg(call, 0);
  const double y = RealArg(call, 1);
  const CInstance* found = nullptr;
  // The first selected instance that contains the point wins, and the walk stops there.
  Select(*game, call, IntArg(call, 2)).ForEach([&](CInstance& instance) {
    if (!game->PointInInstance(instance, x, y)) return true;
    found = &instance;
    return false;
  });
  SetId(result, found);
}

// The instance of a list (never of a single-instance selector) whose squared distance from the
// point beats the bound and every earlier one; `better` is strict, so ties keep the earlier.
template <typename Better>
void FindByDistance(const BuiltinCall& call, RValue& result, double bound, Better better) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const double x = RealArg(call, 0);
  const double y = RealArg(call, 1);
  const InstanceSelection selection = Select(*game, call, IntArg(call, 2));
  const CInstance* found = nullptr;
  if (!selection.OneInstance()) {
    // best starts at the bound, so for nearest only squared distances below 1e10 can win, while
    // for furthest the start of -1 lets any instance win, even one exactly at the point.
    double best = bound;
    selection.ForEach([&](CInstance& instance) {
      const double dx = instance.x() - x;
      const double dy = instance.y() - y;
      // Squared distances keep the same order without a square root: an instance 3 and 4 pixels
      // away scores 25.
      const double distance = dx * dx + dy * dy;
      if (better(distance, best)) {
        best = distance;
        found = &instance;
      }
      // Never stops early, since every instance has to be compared.
      return true;
    });
  }
  SetId(result, found);
}

void InstanceNearest(const BuiltinCall& call, RValue& result) {
  FindByDistance(call, result, kNearestBound, [](double d, double best) { return d < best; });
}

void InstanceFurthest(const BuiltinCall& call, RValue& result) {
  // With -1 as the start, a distance of 0 still beats it, so a lone instance on the point is
  // found.
  FindByDistance(call, result, -1, [](double d, double best) { return d > best; });
}

void PositionDestroy(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || game->Instances() == nullptr) return;
  const double x = RealArg(call, 0);
  const double y = RealArg(call, 1);
  // Walks the lists directly instead of a selection, over the instances present when the walk
  // began.
  ForEachAtStart(*game->Instances(), [&](CInstance& instance) {
    // Every instance containing the point is destroyed, not only the first.
    if (game->PointInInstance(instance, x, y)) game->DestroyInstance(instance);
  });
}

void PositionChange(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || game->Instances() == nullptr) return;
  const double x = RealArg(call, 0);
  const double y = RealArg(call, 1);
  const std::int32_t object = IntArg(call, 2);
  const bool performEvents = BoolArg(call, 3);
  // Reported once, not once per instance at the point.
  if (!game->Game().objects.Exists(object)) {
    ReportRuntimeError("Asking to change into non-existing object: " + std::to_string(object),
                       false);
    return;
  }
  ForEachAtStart(*game->Instances(), [&](CInstance& instance) {
    // Every instance at the point is changed, each one once.
    if (game->PointInInstance(instance, x, y))
      game->ChangeInstance(instance, object, performEvents);
  });
}

// --- Deactivating and activating ---

void Deactivate(CInstance& instance) {
  // Only sets the flag; the instance is moved between lists when ApplyActivation runs.
  instance.deactivated = true;
}

void InstanceDeactivateAll(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  CInstanceLists* lists = game != nullptr ? game->Instances() : nullptr;
  if (lists == nullptr) return;
  // All active instances are marked first, then argument 0 may unmark the caller, and only then
  // are the lists rearranged, so that the caller is never moved out.
  Select(*game, call, kAllInstancesSelector).ForEach([](CInstance& instance) {
    Deactivate(instance);
    return true;
  });
  if (BoolArg(call, 0) && call.self != nullptr) call.self->deactivated = false;
  lists->ApplyActivation();
}

void InstanceDeactivateObject(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  CInstanceLists* lists = game != nullptr ? game->Instances() : nullptr;
  if (lists == nullptr) return;
  Select(*game, call, IntArg(call, 0)).ForEach([](CInstance& instance) {
    Deactivate(instance);
    return true;
  });
  // ApplyActivation runs after the walk ends, so the lists are not rearranged while the selection
  // walks them.
  lists->ApplyActivation();
}

// Arguments 0 to 3 are the region's four values, in the order RoomRegion takes them.
RoomRegion RegionArgs(const BuiltinCall& call) {
  return RoomRegion{RealArg(call, 0), RealArg(call, 1), RealArg(call, 2), RealArg(call, 3)};
}

void InstanceDeactivateRegion(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  CInstanceLists* lists = game != nullptr ? game->Instances() : nullptr;
  if (lists == nullptr) return;
  const RoomRegion region = RegionArgs(call);
  // Argument 4 is read as a real and handed unchanged to RegionSelects along with the region.
  const double inside = RealArg(call, 4);
  Select(*game, call, kAllInstancesSelector).ForEach([&](CInstance& instance) {
    if (RegionSelects(instance, region, inside)) Deactivate(instance);
    return true;
  });
  // Argument 5 keeps the caller active, as argument 0 does in InstanceDeactivateAll, and again
  // before the lists are rearranged.
  if (BoolArg(call, 5) && call.self != nullptr) call.self->deactivated = false;
  lists->ApplyActivation();
}

// Unmarks the inactive instances that `selects` picks, then moves them back.
template <typename Selects>
void ActivateWhere(CInstanceLists& lists, Selects selects) {
  // InactiveCount is re-read each step, but only flags change inside the loop; the move waits for
  // the single ApplyActivation after it.
  for (std::size_t position = 0; position < lists.InactiveCount(); ++position) {
    CInstance* instance = lists.InactiveAt(position);
    if (instance != nullptr && selects(*instance)) instance->deactivated = false;
  }
  lists.ApplyActivation();
}

void InstanceActivateAll(const BuiltinCall&, RValue&) {
  CGameRuntime* game = RunningGame();
  CInstanceLists* lists = game != nullptr ? game->Instances() : nullptr;
  // Every inactive instance is selected.
  if (lists != nullptr) ActivateWhere(*lists, [](const CInstance&) { return true; });
}

void InstanceActivateObject(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  CInstanceLists* lists = game != nullptr ? game->Instances() : nullptr;
  if (lists == nullptr) return;
  const std::int32_t selector = IntArg(call, 0);
  // Self and other are unmarked directly without searching the inactive list; ApplyActivation
  // still runs so that the flag change takes effect.
  if (selector == kSelectorSelf || selector == kSelectorOther) {
    CInstance* instance = selector == kSelectorSelf ? call.self : call.other;
    if (instance != nullptr) instance->deactivated = false;
    lists->ApplyActivation();
    return;
  }
  const ObjectTable& objects = game->Game().objects;
  ActivateWhere(*lists, [&](const CInstance& instance) {
    // The all-instances selector picks each inactive instance, an id at or above kFirstInstanceId
    // picks that one instance, any other negative selector picks none, and a non-negative one
    // below it is an object, matched directly or through IsAncestor.
    if (selector == kAllInstancesSelector) return true;
    if (selector >= kFirstInstanceId) return instance.id() == selector;
    if (selector < 0) return false;
    return instance.object_index() == selector ||
           IsAncestor(objects, instance.object_index(), selector);
  });
}

void InstanceActivateRegion(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  CInstanceLists* lists = game != nullptr ? game->Instances() : nullptr;
  if (lists == nullptr) return;
  const RoomRegion region = RegionArgs(call);
  const double inside = RealArg(call, 4);
  // The region and argument 4 work as in InstanceDeactivateRegion, but there is no argument to
  // spare the caller.
  ActivateWhere(*lists,
                [&](const CInstance& instance) { return RegionSelects(instance, region, inside); });
}

// Each entry gives the script name, the handler and the number of arguments it takes.
constexpr BuiltinFunctionDef kInstanceFunctions[] = {
    {"instance_create", InstanceCreate, 3},
    {"instance_copy", InstanceCopy, 1},
    {"instance_destroy", InstanceDestroy, 0},
    {"instance_change", InstanceChange, 2},
    {"instance_sprite", InstanceSprite, 1},
    {"instance_find", InstanceFind, 2},
    {"instance_exists", InstanceExists, 1},
    {"instance_number", InstanceNumber, 1},
    {"instance_position", InstancePosition, 3},
    {"instance_nearest", InstanceNearest, 3},
    {"instance_furthest", InstanceFurthest, 3},
    {"position_destroy", PositionDestroy, 2},
    {"position_change", PositionChange, 4},
    {"instance_deactivate_all", InstanceDeactivateAll, 1},
    {"instance_deactivate_object", InstanceDeactivateObject, 1},
    {"instance_deactivate_region", InstanceDeactivateRegion, 6},
    {"instance_activate_all", InstanceActivateAll, 0},
    {"instance_activate_object", InstanceActivateObject, 1},
    {"instance_activate_region", InstanceActivateRegion, 5},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole program.
std::span<const BuiltinFunctionDef> InstanceFunctionTable() {
  return kInstanceFunctions;
}

}  // namespace vrun
