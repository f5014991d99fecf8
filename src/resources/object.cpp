// Objects: their events, their record, and the lookups through the parent chain.
#include "resources/object.h"

#include <algorithm>

namespace vrun {

namespace {

bool IsEventType(std::int32_t type) {
  return type >= 0 && type < kEventTypeCount;
}

const CObject::EventList& NoEvents() {
  static const CObject::EventList none;
  return none;
}

// Walks self, parent, parent's parent, ... calling visit(index, object) until it returns
// true. Stops at a parent that names no object, and after as many steps as there are objects,
// so a loop made at run time cannot hang the caller.
template <typename Visit>
bool WalkChain(const ObjectTable& objects, std::int32_t index, Visit&& visit) {
  for (std::int32_t steps = 0; steps < objects.Count(); ++steps) {
    const CObject* object = objects.Get(index);
    if (object == nullptr) return false;
    if (visit(index, *object)) return true;
    index = object->parent;
  }
  return false;
}

FoundEvent FindOwnInChain(const ObjectTable& objects, std::int32_t objectIndex, std::int32_t type,
                          std::int32_t number) {
  FoundEvent found;
  WalkChain(objects, objectIndex, [&](std::int32_t index, const CObject& object) {
    found.event = object.OwnEvent(type, number);
    found.objectIndex = index;
    return found.event != nullptr;
  });
  if (!found) return {};
  return found;
}

}  // namespace

const CEvent* CObject::OwnEvent(std::int32_t type, std::int32_t number) const {
  if (!IsEventType(type)) return nullptr;
  const EventList& list = events_[static_cast<std::size_t>(type)];
  auto found = list.find(number);
  if (found == list.end() || found->second.IsEmpty()) return nullptr;
  return &found->second;
}

CEvent* CObject::EventSlot(std::int32_t type, std::int32_t number) {
  if (!IsEventType(type) || number < 0) return nullptr;
  return &events_[static_cast<std::size_t>(type)][number];
}

const CObject::EventList& CObject::EventsOfType(std::int32_t type) const {
  return IsEventType(type) ? events_[static_cast<std::size_t>(type)] : NoEvents();
}

std::int32_t CObject::EventArrayLength(std::int32_t type) const {
  const EventList& list = EventsOfType(type);
  // Numbers are at most INT32_MAX, so the length is kept in 64 bits and saturated.
  if (list.empty()) return 0;
  const std::int64_t length = std::int64_t{list.rbegin()->first} + 1;
  return length > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(length);
}

void CObject::ClearEvents() {
  for (EventList& list : events_)
    list.clear();
}

bool ReadObjectRecord(CStream& stream, CObject& object) {
  if (stream.ReadInteger() != kObjectRecordVersion) return false;
  CObject read;
  read.sprite = stream.ReadInteger();
  read.solid = stream.ReadBoolean();
  read.visible = stream.ReadBoolean();
  read.depth = stream.ReadInteger();
  read.persistent = stream.ReadBoolean();
  read.parent = stream.ReadInteger();
  read.mask = stream.ReadInteger();
  read.lastEventType = stream.ReadInteger();
  if (read.lastEventType > kLastEventType) return false;
  for (std::int32_t type = 0; type <= read.lastEventType; ++type) {
    for (;;) {
      const std::int32_t number = stream.ReadInteger();
      if (number < 0) break;
      if (!ReadEventRecord(stream, *read.EventSlot(type, number))) return false;
    }
  }
  object = std::move(read);
  return true;
}

void WriteObjectRecord(CStream& stream, const CObject& object) {
  stream.WriteInteger(kObjectRecordVersion);
  stream.WriteInteger(object.sprite);
  stream.WriteBoolean(object.solid);
  stream.WriteBoolean(object.visible);
  stream.WriteInteger(object.depth);
  stream.WriteBoolean(object.persistent);
  stream.WriteInteger(object.parent);
  stream.WriteInteger(object.mask);
  // Events added after reading may lie past the stored last type; the lists must reach them.
  // A stored last type far below -1 is written as it stands, without counting up through it.
  std::int32_t last = object.lastEventType > kLastEventType ? kLastEventType : object.lastEventType;
  for (std::int32_t type = std::max(last, -1) + 1; type <= kLastEventType; ++type) {
    if (!object.EventsOfType(type).empty()) last = type;
  }
  stream.WriteInteger(last);
  for (std::int32_t type = 0; type <= last; ++type) {
    for (const auto& [number, event] : object.EventsOfType(type)) {
      stream.WriteInteger(number);
      WriteEventRecord(stream, event);
    }
    stream.WriteInteger(-1);
  }
}

FoundEvent FindEvent(const ObjectTable& objects, std::int32_t objectIndex, std::int32_t type,
                     std::int32_t number) {
  if (FoundEvent own = FindOwnInChain(objects, objectIndex, type, number)) return own;
  if (type != kEventCollision || !objects.Exists(number)) return {};
  // The other object's ancestors, nearest first, each tried through the whole self chain.
  FoundEvent inherited;
  const CObject* other = objects.Get(number);
  WalkChain(objects, other->parent, [&](std::int32_t ancestor, const CObject&) {
    inherited = FindOwnInChain(objects, objectIndex, kEventCollision, ancestor);
    return static_cast<bool>(inherited);
  });
  return inherited;
}

bool HasEventOfType(const ObjectTable& objects, std::int32_t objectIndex, std::int32_t type) {
  return WalkChain(objects, objectIndex, [&](std::int32_t, const CObject& object) {
    for (const auto& entry : object.EventsOfType(type)) {
      if (!entry.second.IsEmpty()) return true;
    }
    return false;
  });
}

bool IsAncestor(const ObjectTable& objects, std::int32_t objectIndex, std::int32_t ancestor) {
  const CObject* object = objects.Get(objectIndex);
  if (object == nullptr) return false;
  return WalkChain(objects, object->parent,
                   [&](std::int32_t index, const CObject&) { return index == ancestor; });
}

bool HasParentLoop(const ObjectTable& objects) {
  // 0 not seen, 1 on the chain being walked, 2 known to end.
  std::vector<std::uint8_t> state(static_cast<std::size_t>(objects.Count()), 0);
  std::vector<std::int32_t> chain;
  for (std::int32_t start = 0; start < objects.Count(); ++start) {
    chain.clear();
    std::int32_t index = start;
    while (objects.Exists(index) && state[static_cast<std::size_t>(index)] == 0) {
      state[static_cast<std::size_t>(index)] = 1;
      chain.push_back(index);
      index = objects.Get(index)->parent;
    }
    if (objects.Exists(index) && state[static_cast<std::size_t>(index)] == 1) return true;
    for (std::int32_t walked : chain)
      state[static_cast<std::size_t>(walked)] = 2;
  }
  return false;
}

}  // namespace vrun
