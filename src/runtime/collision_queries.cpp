// The collision questions about the running room.
#include "runtime/collision_queries.h"

#include "runtime/collision.h"
#include "script/instance_access.h"

namespace vrun {

namespace {

// Calls visit(instance) for the selector's instances in its order until visit returns true;
// the instance it stopped at, or none. The walk reads each list's length again at every step.
template <typename Visit>
CInstance* FindInSelection(CInstanceLists& lists, std::int32_t selector, Visit&& visit) {
  if (selector == kAllInstancesSelector) {
    for (std::size_t position = 0; position < lists.Count(); ++position) {
      CInstance* instance = lists.At(position);
      if (instance != nullptr && !instance->destroyed && visit(*instance)) return instance;
    }
  } else if (selector >= kFirstInstanceId) {
    for (std::size_t position = 0; position < lists.Count(); ++position) {
      CInstance* instance = lists.At(position);
      if (instance != nullptr && !instance->destroyed && instance->id() == selector &&
          visit(*instance)) {
        return instance;
      }
    }
  } else if (selector >= 0) {
    for (std::size_t position = 0; position < lists.FamilyListLength(selector); ++position) {
      CInstance* instance = lists.FamilyListAt(selector, position);
      if (instance != nullptr && !instance->destroyed && visit(*instance)) return instance;
    }
  }
  return nullptr;
}

// Runs `test` with self moved to (x, y), then moves it back.
template <typename Test>
auto WithSelfAt(CInstance& self, double x, double y, Test&& test) {
  const double oldX = self.x();
  const double oldY = self.y();
  self.SetPosition(x, y);
  auto result = test();
  self.SetPosition(oldX, oldY);
  return result;
}

}  // namespace

bool PlaceFree(CInstanceLists& lists, CInstance& self, double x, double y) {
  return WithSelfAt(self, x, y, [&] {
    return FindInSelection(lists, kAllInstancesSelector, [&](const CInstance& other) {
             return other.solid && InstancesMeet(self, other, true);
           }) == nullptr;
  });
}

bool PlaceEmpty(CInstanceLists& lists, CInstance& self, double x, double y) {
  return WithSelfAt(self, x, y, [&] {
    return FindInSelection(lists, kAllInstancesSelector, [&](const CInstance& other) {
             return InstancesMeet(self, other, true);
           }) == nullptr;
  });
}

CInstance* InstancePlace(CInstanceLists& lists, CInstance& self, double x, double y,
                         std::int32_t selector) {
  return WithSelfAt(self, x, y, [&]() -> CInstance* {
    if (selector >= kFirstInstanceId) {
      CInstance* instance = lists.FindById(selector);
      return instance != nullptr && InstancesMeet(self, *instance, true) ? instance : nullptr;
    }
    return FindInSelection(
        lists, selector, [&](const CInstance& other) { return InstancesMeet(self, other, true); });
  });
}

bool ShapeMeets(const CInstance& instance, const CollisionQuery& query) {
  switch (query.shape) {
    case CollisionShape::Point:
      return CollidesWithPoint(instance, query.x1, query.y1, query.precise);
    case CollisionShape::Rectangle:
      return CollidesWithRectangle(instance, query.x1, query.y1, query.x2, query.y2, query.precise);
    case CollisionShape::Ellipse:
      return CollidesWithEllipse(instance, query.x1, query.y1, query.x2, query.y2, query.precise);
    case CollisionShape::Line:
      return CollidesWithLine(instance, query.x1, query.y1, query.x2, query.y2, query.precise);
  }
  return false;
}

CInstance* FirstCollision(CInstanceLists& lists, std::int32_t selector,
                          const CollisionQuery& query) {
  return FindInSelection(lists, selector, [&](const CInstance& instance) {
    return &instance != query.exclude && ShapeMeets(instance, query);
  });
}

}  // namespace vrun
