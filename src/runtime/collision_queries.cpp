// The collision questions about the running room.
#include "runtime/collision_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "runtime/collision.h"
#include "script/instance_access.h"

namespace vrun {

namespace {

// Calls visit(instance) for the selector's instances in its order until visit returns true;
// the instance it stopped at, or none. The walk reads each list's length again at every step.
template <typename Visit>
CInstance* ScanSelection(CInstanceLists& lists, std::int32_t selector, Visit&& visit) {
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

bool InFamily(const CInstanceLists& lists, const CInstance& instance, std::int32_t objectIndex) {
  if (instance.object_index() == objectIndex) return true;
  const ObjectTable* objects = lists.Tables().objects;
  return objects != nullptr && IsAncestor(*objects, instance.object_index(), objectIndex);
}

// The same answer as ScanSelection, found among the instances the grid files near the box
// (which must hold every instance the test can accept): the accepted instance that comes
// first in the selector's order. Ids and boxes too large for the grid are scanned.
template <typename Test>
CInstance* FirstNear(CInstanceLists& lists, std::int32_t selector, const std::optional<RBox>& near,
                     Test&& test) {
  const CSpatialGrid* grid = lists.Grid();
  RBox cells;
  const bool all = selector == kAllInstancesSelector;
  if (grid == nullptr || !near || !(all || (selector >= 0 && selector < kFirstInstanceId)) ||
      !CSpatialGrid::CellsOf(*near, cells)) {
    return ScanSelection(lists, selector, test);
  }
  CInstance* best = nullptr;
  std::uint32_t bestKey = 0;
  grid->ForEachNear(cells, [&](CInstance& candidate) {
    if (candidate.destroyed) return;
    const std::uint32_t key =
        all ? candidate.Places().listPosition : candidate.Places().familyOrder;
    if (best != nullptr && key >= bestKey) return;
    if (!all && !InFamily(lists, candidate, selector)) return;
    if (!test(candidate)) return;
    best = &candidate;
    bestKey = key;
  });
  return best;
}

// The whole pixels around a shape's extent, for finding its candidates; none when a
// coordinate is not a number or lies outside the 32-bit range.
std::optional<RBox> BoxAround(double x1, double y1, double x2, double y2) {
  const double left = std::floor(std::min(x1, x2)) - 1, right = std::ceil(std::max(x1, x2)) + 1;
  const double top = std::floor(std::min(y1, y2)) - 1, bottom = std::ceil(std::max(y1, y2)) + 1;
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  if (!(left >= low && right <= high && top >= low && bottom <= high)) return std::nullopt;
  return RBox{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
              static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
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
    return FirstNear(lists, kAllInstancesSelector, self.BoundingBox(), [&](const CInstance& other) {
             return other.solid && InstancesMeet(self, other, true);
           }) == nullptr;
  });
}

bool PlaceEmpty(CInstanceLists& lists, CInstance& self, double x, double y) {
  return WithSelfAt(self, x, y, [&] {
    return FirstNear(lists, kAllInstancesSelector, self.BoundingBox(), [&](const CInstance& other) {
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
    return FirstNear(lists, selector, self.BoundingBox(),
                     [&](const CInstance& other) { return InstancesMeet(self, other, true); });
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
  const std::optional<RBox> near = query.shape == CollisionShape::Point
                                       ? BoxAround(query.x1, query.y1, query.x1, query.y1)
                                       : BoxAround(query.x1, query.y1, query.x2, query.y2);
  return FirstNear(lists, selector, near, [&](const CInstance& instance) {
    return &instance != query.exclude && ShapeMeets(instance, query);
  });
}

}  // namespace vrun
