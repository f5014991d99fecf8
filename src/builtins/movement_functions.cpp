// The movement functions of the calling instance: setting and adding motion, heading for a
// point, snapping, random places, moving into contact or out, bouncing, wrapping, and the
// distances to a point and to other instances.
#include "builtins/arguments.h"
#include "builtins/game_function_tables.h"
#include "builtins/room_arguments.h"
#include "runtime/game_runtime.h"
#include "runtime/instance_movement.h"
#include "runtime/room_movement.h"

namespace vrun {

namespace {

// Does nothing without a caller. Direction comes from argument 0 and speed from argument 1, and
// direction is set before speed.
void MotionSet(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  call.self->SetDirection(RealArg(call, 0));
  call.self->SetSpeed(RealArg(call, 1));
}

void MotionAdd(const BuiltinCall& call, RValue&) {
  // Argument 1 is passed first to AddMotion and argument 0 second, the reverse of the script
  // order.
  if (call.self != nullptr) call.self->AddMotion(RealArg(call, 1), RealArg(call, 0));
}

void MoveTowardsPointFunction(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) {
    MoveTowardsPoint(*call.self, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2));
  }
}

void MoveSnapFunction(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) MoveSnap(*call.self, RealArg(call, 0), RealArg(call, 1));
}

// The boolean becomes the real result: 1 when there is a caller and PlaceSnapped reports success,
// otherwise 0.
void PlaceSnappedFunction(const BuiltinCall& call, RValue& result) {
  SetReal(result,
          call.self != nullptr && PlaceSnapped(*call.self, RealArg(call, 0), RealArg(call, 1)));
}

// A non-null lists implies a caller, so *call.self is valid. The room size is 0 when no room runs.
void MoveRandomFunction(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    MoveRandom(*lists, *call.self, RunningRoomWidth(), RunningRoomHeight(), RealArg(call, 0),
               RealArg(call, 1));
  }
}

// The obstacle kind comes from the table entry: Solid for move_contact_solid and All for
// move_contact_all.
template <Obstacles Kind>
void MoveContactFunction(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    MoveContact(*lists, *call.self, RealArg(call, 0), RealArg(call, 1), Kind);
  }
}

// move_contact takes a single argument. It passes -1 in the second place and always uses solid
// obstacles.
void MoveContactSolidOrOut(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call))
    MoveContactOrOutside(*lists, *call.self, RealArg(call, 0), -1, Obstacles::Solid);
}

template <Obstacles Kind>
void MoveOutsideFunction(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    MoveOutside(*lists, *call.self, RealArg(call, 0), RealArg(call, 1), Kind);
  }
}

// Both move_bounce and move_bounce_solid use the Solid instance of this template. Only
// move_bounce_all checks every instance.
template <Obstacles Kind>
void MoveBounce(const BuiltinCall& call, RValue&) {
  if (CInstanceLists* lists = RoomOfCaller(call)) {
    Bounce(*lists, *call.self, BoolArg(call, 0), Kind);
  }
}

void MoveWrapFunction(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // Only a caller is needed, not a room. Without a running room the width and height passed are 0.
  MoveWrap(*call.self, BoolArg(call, 0), BoolArg(call, 1), RealArg(call, 2), RunningRoomWidth(),
           RunningRoomHeight());
}

// Without a caller the result is left as it was.
void DistanceToPointFunction(const BuiltinCall& call, RValue& result) {
  if (call.self != nullptr) {
    SetReal(result, DistanceToPoint(*call.self, RealArg(call, 0), RealArg(call, 1)));
  }
}

void DistanceToObjectFunction(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  if (lists == nullptr) return;
  // call.other is passed so the selector in argument 0 can be resolved the same way as the other
  // selector-taking functions.
  SetReal(result, DistanceToObject(*lists, *call.self, call.other, IntArg(call, 0)));
}

// move_bounce and move_bounce_solid both point to MoveBounce<Obstacles::Solid>. move_contact takes
// one argument, while the other contact and outside forms take two.
constexpr BuiltinFunctionDef kMovementFunctions[] = {
    {"motion_set", MotionSet, 2},
    {"motion_add", MotionAdd, 2},
    {"move_towards_point", MoveTowardsPointFunction, 3},
    {"move_snap", MoveSnapFunction, 2},
    {"place_snapped", PlaceSnappedFunction, 2},
    {"move_random", MoveRandomFunction, 2},
    {"move_contact_solid", MoveContactFunction<Obstacles::Solid>, 2},
    {"move_contact_all", MoveContactFunction<Obstacles::All>, 2},
    {"move_contact", MoveContactSolidOrOut, 1},
    {"move_outside_solid", MoveOutsideFunction<Obstacles::Solid>, 2},
    {"move_outside_all", MoveOutsideFunction<Obstacles::All>, 2},
    {"move_bounce_solid", MoveBounce<Obstacles::Solid>, 1},
    {"move_bounce", MoveBounce<Obstacles::Solid>, 1},
    {"move_bounce_all", MoveBounce<Obstacles::All>, 1},
    {"move_wrap", MoveWrapFunction, 3},
    {"distance_to_point", DistanceToPointFunction, 2},
    {"distance_to_object", DistanceToObjectFunction, 1},
};

}  // namespace

std::span<const BuiltinFunctionDef> MovementFunctionTable() {
  return kMovementFunctions;
}

}  // namespace vrun
