// The collision functions: place_* and instance_place (the caller put at a position),
// position_empty and position_meeting (a point), and collision_* (a shape against a selector).
#include "builtins/arguments.h"
#include "builtins/game_function_tables.h"
#include "builtins/room_arguments.h"
#include "runtime/collision.h"
#include "runtime/collision_queries.h"
#include "runtime/game_runtime.h"
#include "runtime/instance_selection.h"

namespace vrun {

namespace {

// Returned by the id-giving functions when nothing is found.
constexpr double kNoone = kSelectorNoone;

// With no room for the caller the place counts as free; the other room checks in this file use the
// same fallback.
void PlaceFreeFunction(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  SetReal(result,
          lists == nullptr || PlaceFree(*lists, *call.self, RealArg(call, 0), RealArg(call, 1)));
}

void PlaceEmptyFunction(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  SetReal(result,
          lists == nullptr || PlaceEmpty(*lists, *call.self, RealArg(call, 0), RealArg(call, 1)));
}

void PlaceMeeting(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  // Only whether an instance of the object is met matters here, not which one.
  SetReal(result, lists != nullptr && InstancePlace(*lists, *call.self, RealArg(call, 0),
                                                    RealArg(call, 1), IntArg(call, 2)) != nullptr);
}

void InstancePlaceFunction(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  const CInstance* found = lists != nullptr ? InstancePlace(*lists, *call.self, RealArg(call, 0),
                                                            RealArg(call, 1), IntArg(call, 2))
                                            : nullptr;
  // The id of the first instance found at the caller's trial position, or kNoone.
  SetReal(result, found != nullptr ? found->id() : kNoone);
}

void PositionEmpty(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RunningRoom();
  // A precise point test against all instances; true only when nothing is under the point.
  CollisionQuery point{CollisionShape::Point, RealArg(call, 0), RealArg(call, 1), 0, 0, true};
  SetReal(result,
          lists == nullptr || FirstCollision(*lists, kAllInstancesSelector, point) == nullptr);
}

// Here self and other stand for the calling instance and the other one.
void PositionMeeting(const BuiltinCall& call, RValue& result) {
  CollisionQuery point{CollisionShape::Point, RealArg(call, 0), RealArg(call, 1), 0, 0, true};
  const std::int32_t selector = IntArg(call, 2);
  // Self and other are tested directly, without the room's lists, so these work even when no room
  // is running.
  if (selector == kSelectorSelf || selector == kSelectorOther) {
    const CInstance* instance = selector == kSelectorSelf ? call.self : call.other;
    SetReal(result, instance != nullptr && ShapeMeets(*instance, point));
    return;
  }
  CInstanceLists* lists = RunningRoom();
  SetReal(result, lists != nullptr && FirstCollision(*lists, selector, point) != nullptr);
}

// collision_*: the shape's corners or ends first, then obj, prec and notme.
template <CollisionShape Shape>
void CollisionFunction(const BuiltinCall& call, RValue& result) {
  // A point query takes two coordinates; every other shape takes two corners, so obj, prec and
  // notme shift up by two.
  const int corners = Shape == CollisionShape::Point ? 2 : 4;
  CollisionQuery query;
  query.shape = Shape;
  query.x1 = RealArg(call, 0);
  query.y1 = RealArg(call, 1);
  if (corners == 4) {
    query.x2 = RealArg(call, 2);
    query.y2 = RealArg(call, 3);
  }
  // For a rectangle prec is argument 5 and notme 6; for a point they are 3 and 4.
  query.precise = BoolArg(call, corners + 1);
  // With notme set the calling instance is excluded from the search.
  if (BoolArg(call, corners + 2)) query.exclude = call.self;
  CInstanceLists* lists = RunningRoom();
  const CInstance* found =
      lists != nullptr ? FirstCollision(*lists, IntArg(call, corners), query) : nullptr;
  // The first instance found by the query, by id, or kNoone.
  SetReal(result, found != nullptr ? found->id() : kNoone);
}

// The ellipse test of the circle's square.
void CollisionCircle(const BuiltinCall& call, RValue& result) {
  // The circle becomes the ellipse inside its bounding square; x 10 and radius 5 give corners 5
  // and 15.
  const double x = RealArg(call, 0), y = RealArg(call, 1), radius = RealArg(call, 2);
  CollisionQuery query{CollisionShape::Ellipse, x - radius, y - radius, x + radius, y + radius,
                       BoolArg(call, 4)};
  // Arguments after the radius: obj at 3, prec at 4, notme at 5.
  if (BoolArg(call, 5)) query.exclude = call.self;
  CInstanceLists* lists = RunningRoom();
  const CInstance* found =
      lists != nullptr ? FirstCollision(*lists, IntArg(call, 3), query) : nullptr;
  SetReal(result, found != nullptr ? found->id() : kNoone);
}

constexpr BuiltinFunctionDef kCollisionFunctions[] = {
    {"place_free", PlaceFreeFunction, 2},
    {"place_empty", PlaceEmptyFunction, 2},
    {"place_meeting", PlaceMeeting, 3},
    {"instance_place", InstancePlaceFunction, 3},
    {"position_empty", PositionEmpty, 2},
    {"position_meeting", PositionMeeting, 3},
    {"collision_point", CollisionFunction<CollisionShape::Point>, 5},
    {"collision_rectangle", CollisionFunction<CollisionShape::Rectangle>, 7},
    {"collision_circle", CollisionCircle, 6},
    {"collision_ellipse", CollisionFunction<CollisionShape::Ellipse>, 7},
    {"collision_line", CollisionFunction<CollisionShape::Line>, 7},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinFunctionDef> CollisionFunctionTable() {
  return kCollisionFunctions;
}

}  // namespace vrun
