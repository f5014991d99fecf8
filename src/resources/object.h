// CObject: the template instances are made from (sprite, mask, depth, flags, parent) with its
// events, the object record, and the lookups the event dispatch makes through the parent
// chain. Events are kept per type by number; only numbers that hold an event take memory, so
// an event number read from the data can never make the object large.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "resources/event.h"
#include "resources/event_names.h"
#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kObjectNamePrefix = "__newobject";
inline constexpr std::int32_t kObjectRecordVersion = 430;
inline constexpr std::int32_t kLastEventType = kEventTypeCount - 1;

class CObject {
 public:
  // The events of one type, ascending by number.
  using EventList = std::map<std::int32_t, CEvent>;

  std::int32_t sprite = -1;
  bool solid = false;
  bool visible = true;
  std::int32_t depth = 0;
  bool persistent = false;
  std::int32_t parent = -1;
  std::int32_t mask = -1;  // -1: the sprite's own masks
  // The last event type the record lists (11 in complete data, negative for none); kept so
  // the record is written back as it was read.
  std::int32_t lastEventType = kLastEventType;

  // The object's own event when it holds at least one action; else none.
  const CEvent* OwnEvent(std::int32_t type, std::int32_t number) const;
  // The event of that type and number, made empty when missing; none for a type outside
  // 0..11 or a negative number.
  CEvent* EventSlot(std::int32_t type, std::int32_t number);
  // The events of a type, ascending by number; empty for a type outside 0..11.
  const EventList& EventsOfType(std::int32_t type) const;
  // The length the type's events take as an array indexed by number: the highest stored
  // number plus 1 (every lower number without an event is an empty one).
  std::int32_t EventArrayLength(std::int32_t type) const;
  void ClearEvents();

  // Calls visit(type, number, event) for every stored event (types 0..11, numbers ascending)
  // until it returns false; false then.
  template <typename Visit>
  bool ForEachEvent(Visit&& visit) {
    for (std::int32_t type = 0; type < kEventTypeCount; ++type) {
      for (auto& [number, event] : events_[static_cast<std::size_t>(type)]) {
        if (!visit(type, number, event)) return false;
      }
    }
    return true;
  }

  bool operator==(const CObject&) const = default;

 private:
  std::array<EventList, kEventTypeCount> events_;
};

using ObjectTable = ResourceTable<CObject>;

// Reads a record (after the framing's name) into `object`, replacing it on success. False for
// a wrong object, event or action version, a last event type above 11, or an action with more
// than 8 arguments; short data throws StreamError.
bool ReadObjectRecord(CStream& stream, CObject& object);
void WriteObjectRecord(CStream& stream, const CObject& object);

// An event found for an instance, and the object it was found in.
struct FoundEvent {
  const CEvent* event = nullptr;
  std::int32_t objectIndex = -1;
  explicit operator bool() const { return event != nullptr; }
};

// The event an instance of object `objectIndex` performs: its own object's, else the nearest
// ancestor's. For a collision with an existing object, an event for that exact object anywhere
// in the chain comes first, then one for its parent, its parent's parent, ...
FoundEvent FindEvent(const ObjectTable& objects, std::int32_t objectIndex, std::int32_t type,
                     std::int32_t number);
// True when the object or an ancestor holds a non-empty event of the type.
bool HasEventOfType(const ObjectTable& objects, std::int32_t objectIndex, std::int32_t type);
// True when `ancestor` is the object's parent, its parent's parent, and so on.
bool IsAncestor(const ObjectTable& objects, std::int32_t objectIndex, std::int32_t ancestor);

// True when some object's chain of parents comes back to an object it already passed. The
// chain lookups above stop after as many steps as there are objects, so even then they end.
bool HasParentLoop(const ObjectTable& objects);

}  // namespace vrun
