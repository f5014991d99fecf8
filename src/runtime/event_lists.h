// CEventObjectLists: which objects have which event, worked out once so that a dispatch pass
// touches only objects that can answer it. For each event type and number up to the type's
// bound, the object indices (ascending) whose object has the event itself or through an
// ancestor; and the collision pairs (i <= j) where either object has a collision event for the
// other.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "resources/event_names.h"
#include "resources/object.h"

namespace vrun {

class CEventObjectLists {
 public:
  using ObjectList = std::vector<std::int32_t>;
  using CollisionPair = std::pair<std::int32_t, std::int32_t>;

  // The highest event number a pass dispatches for the type; -1 for collision events, which
  // have the pair list instead.
  static std::int32_t MaxNumber(std::int32_t type, std::int32_t triggerCount);

  // Rebuilds every list from the objects as they are now.
  void Build(const ObjectTable& objects, std::int32_t triggerCount);

  // The objects with event (type, number); empty beyond the type's bound.
  const ObjectList& Objects(std::int32_t type, std::int32_t number) const;
  const std::vector<CollisionPair>& CollisionPairs() const { return collisionPairs_; }

 private:
  std::array<std::vector<ObjectList>, kEventTypeCount> lists_;
  std::vector<CollisionPair> collisionPairs_;
};

}  // namespace vrun
