// CEvent: the list of actions that an object's event or a time line moment runs, and its
// record. An event without actions counts as absent wherever events are looked up.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/action.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr std::int32_t kEventRecordVersion = 400;

struct CEvent {
  std::vector<CAction> actions;

  std::int32_t Count() const { return static_cast<std::int32_t>(actions.size()); }
  bool IsEmpty() const { return actions.empty(); }
  // Appends a code action (see MakeCodeAction) and returns it.
  CAction& AddCodeAction(std::string code);

  bool operator==(const CEvent&) const = default;
};

// Replaces the event's actions with the record's. False when the event's or an action's
// version is wrong or an action is rejected; the event is then left as it was. Short data,
// including an action count larger than the bytes left could hold, throws StreamError.
bool ReadEventRecord(CStream& stream, CEvent& event);
void WriteEventRecord(CStream& stream, const CEvent& event);

}  // namespace vrun
