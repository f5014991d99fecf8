// The collision questions game code asks about the running room: whether the calling instance,
// put somewhere, meets a solid instance, any instance or an instance of a selector, and which
// instance a point, rectangle, ellipse or line meets first.
#pragma once

#include <cstdint>

#include "runtime/instance_lists.h"

namespace vrun {

// Self is put at (x, y) with Set position for the test and put back the same way, so its
// bounding box is computed both times. All compare precisely; self never meets itself.
bool PlaceFree(CInstanceLists& lists, CInstance& self, double x, double y);
bool PlaceEmpty(CInstanceLists& lists, CInstance& self, double x, double y);
// The first instance of the selector that self at (x, y) meets: all in instance-list order, an
// object in its family list's order, an id the first live instance with it. Self and other
// select nothing.
CInstance* InstancePlace(CInstanceLists& lists, CInstance& self, double x, double y,
                         std::int32_t selector);

enum class CollisionShape { Point, Rectangle, Ellipse, Line };

struct CollisionQuery {
  CollisionShape shape = CollisionShape::Point;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a point uses (x1, y1)
  bool precise = false;
  const CInstance* exclude = nullptr;  // notme
};

// Whether the shape meets the instance.
bool ShapeMeets(const CInstance& instance, const CollisionQuery& query);

// The first instance of the selector the shape meets: all in instance-list order, an id the
// first instance with that id that the shape meets (in instance-list order), an object in its
// family list's order. Self and other select nothing.
CInstance* FirstCollision(CInstanceLists& lists, std::int32_t selector,
                          const CollisionQuery& query);

}  // namespace vrun
