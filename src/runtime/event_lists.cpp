// Building the event object lists and the collision pair list.
#include "runtime/event_lists.h"

#include <set>

namespace vrun {

namespace {

constexpr std::int32_t kAlarmNumbers = 12;
constexpr std::int32_t kStepNumbers = 16;
constexpr std::int32_t kInputNumbers = 128;

const CEventObjectLists::ObjectList kNoObjects;

// The object and its ancestors, each once, stopping where the parent chain loops.
template <typename Visit>
void ForEachInChain(const ObjectTable& objects, std::int32_t objectIndex, Visit&& visit) {
  std::int32_t current = objectIndex;
  for (std::int32_t steps = 0; steps <= objects.Count(); ++steps) {
    const CObject* object = objects.Get(current);
    if (object == nullptr) return;
    visit(*object);
    current = object->parent;
  }
}

}  // namespace

std::int32_t CEventObjectLists::MaxNumber(std::int32_t type, std::int32_t triggerCount) {
  switch (type) {
    case kEventCreate:
    case kEventDestroy:
    case kEventDraw:
      return 0;
    case kEventAlarm:
      return kAlarmNumbers;
    case kEventStep:
      return kStepNumbers;
    case kEventKeyboard:
    case kEventMouse:
    case kEventOther:
    case kEventKeyPress:
    case kEventKeyRelease:
      return kInputNumbers;
    case kEventTrigger:
      return triggerCount - 1;
    default:
      return -1;
  }
}

void CEventObjectLists::Build(const ObjectTable& objects, std::int32_t triggerCount) {
  for (std::int32_t type = 0; type < kEventTypeCount; ++type) {
    const std::int32_t max = MaxNumber(type, triggerCount);
    auto& lists = lists_[static_cast<std::size_t>(type)];
    lists.assign(static_cast<std::size_t>(max + 1), ObjectList{});
  }
  collisionPairs_.clear();

  // Each object gathers the events of its chain once, so the cost follows the events stored,
  // not the 800-odd possible numbers.
  std::vector<std::int32_t> withCollisions;
  for (std::int32_t index = 0; index < objects.Count(); ++index) {
    if (!objects.Exists(index)) continue;
    std::set<std::pair<std::int32_t, std::int32_t>> events;
    bool collides = false;
    ForEachInChain(objects, index, [&](const CObject& object) {
      for (std::int32_t type = 0; type < kEventTypeCount; ++type) {
        for (const auto& [number, event] : object.EventsOfType(type)) {
          if (event.IsEmpty()) continue;
          if (type == kEventCollision) {
            collides = true;
          } else if (number <= MaxNumber(type, triggerCount)) {
            events.emplace(type, number);
          }
        }
      }
    });
    for (const auto& [type, number] : events) {
      lists_[static_cast<std::size_t>(type)][static_cast<std::size_t>(number)].push_back(index);
    }
    if (collides) withCollisions.push_back(index);
  }

  // Pairs (i, j), i <= j, of existing objects where one has a collision event for the other.
  // Only objects with some collision event in their chain can start a pair.
  const auto hasEventFor = [&](std::int32_t from, std::int32_t with) {
    return static_cast<bool>(FindEvent(objects, from, kEventCollision, with));
  };
  std::set<CollisionPair> pairs;
  for (std::int32_t from : withCollisions) {
    for (std::int32_t with = 0; with < objects.Count(); ++with) {
      if (!objects.Exists(with) || !hasEventFor(from, with)) continue;
      pairs.emplace(std::min(from, with), std::max(from, with));
    }
  }
  collisionPairs_.assign(pairs.begin(), pairs.end());
}

const CEventObjectLists::ObjectList& CEventObjectLists::Objects(std::int32_t type,
                                                                std::int32_t number) const {
  if (type < 0 || type >= kEventTypeCount || number < 0) return kNoObjects;
  const auto& lists = lists_[static_cast<std::size_t>(type)];
  if (static_cast<std::size_t>(number) >= lists.size()) return kNoObjects;
  return lists[static_cast<std::size_t>(number)];
}

}  // namespace vrun
