// The actions that look at the other instances of the room: random free places, moving into
// contact, bouncing, and the conditions on what lies at a position. Positions honour the
// relative option; the conditions give 1 or 0 and the action runner applies the negation.
// The planning steps move one step towards a goal around the other instances.
#include "builtins/action_arguments.h"
#include "builtins/room_arguments.h"
#include "runtime/collision_queries.h"
#include "runtime/motion_planning.h"
#include "runtime/room_movement.h"

namespace vrun {

namespace {

void MoveRandomAction(const BuiltinCall& call, RValue&) {
  CInstanceLists* lists = RoomOfCaller(call);
  CGameRuntime* game = RunningGame();
  if (lists == nullptr || game->CurrentRoom() == nullptr) return;
  const CRoom& room = game->CurrentRoom()->room;
  MoveRandom(*lists, *call.self, room.width, room.height, RealArg(call, 0), RealArg(call, 1));
}

// move_contact's choice of contact or outside, against solid or all instances.
void MoveContactAction(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    MoveContactOrOutside(*lists, *call.self, RealArg(call, 0), RealArg(call, 1),
                         BoolArg(call, 2) ? Obstacles::All : Obstacles::Solid);
  }
}

void BounceAction(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    Bounce(*lists, *call.self, BoolArg(call, 0),
           RealArg(call, 1) == 1 ? Obstacles::All : Obstacles::Solid);
  }
}

bool EmptyAt(const BuiltinCall& call) {
  CInstanceLists* lists = RoomOfCaller(call);
  if (lists == nullptr) return true;
  const Obstacles obstacles = RealArg(call, 2) == 0 ? Obstacles::Solid : Obstacles::All;
  return FreeAt(*lists, *call.self, ActionX(call, 0), ActionY(call, 1), obstacles);
}

void IfEmpty(const BuiltinCall& call, RValue& result) {
  SetReal(result, EmptyAt(call) ? 1 : 0);
}

void IfCollision(const BuiltinCall& call, RValue& result) {
  SetReal(result, EmptyAt(call) ? 0 : 1);
}

void IfObject(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  const bool meets =
      lists != nullptr && InstancePlace(*lists, *call.self, ActionX(call, 1), ActionY(call, 2),
                                        IntArg(call, 0)) != nullptr;
  SetReal(result, meets ? 1 : 0);
}

// The goal honours the relative option; all >= 0.5 stops at every instance, else at solid ones.
void LinearStepAction(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    LinearStep(*lists, *call.self, ActionX(call, 0), ActionY(call, 1), RealArg(call, 2),
               PlanningObstacles::Plain(BoolArg(call, 3)));
  }
}

void PotentialStepAction(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    PotentialStep(*lists, *call.self, ActionX(call, 0), ActionY(call, 1), RealArg(call, 2),
                  RunningGame()->potentialSettings, PlanningObstacles::Plain(BoolArg(call, 3)));
  }
}

// clang-format off
constexpr BuiltinFunctionDef kActionCollisionFunctions[] = {
    {"action_move_random", MoveRandomAction, 2},
    {"action_move_contact", MoveContactAction, 3},
    {"action_bounce", BounceAction, 2},
    {"action_if_empty", IfEmpty, 3},
    {"action_if_collision", IfCollision, 3},
    {"action_if_object", IfObject, 3},
    {"action_linear_step", LinearStepAction, 4},
    {"action_potential_step", PotentialStepAction, 4},
};
// clang-format on

}  // namespace

std::span<const BuiltinFunctionDef> ActionCollisionTable() {
  return kActionCollisionFunctions;
}

}  // namespace vrun
