// The stored trigger record and the lookup by constant name.
#include "resources/trigger.h"

namespace vrun {

// All four fields go into a local trigger that is assigned only at the end, so a throw leaves the
// target unchanged. The field order must match WriteTriggerRecord.
bool ReadTriggerRecord(CStream& stream, CTrigger& trigger) {
  if (stream.ReadInteger() != kTriggerRecordVersion) return false;
  CTrigger read;
  read.name = stream.ReadString();
  read.condition = stream.ReadString();
  read.moment = stream.ReadInteger();
  read.constantName = stream.ReadString();
  trigger = std::move(read);
  return true;
}

void WriteTriggerRecord(CStream& stream, const CTrigger& trigger) {
  stream.WriteInteger(kTriggerRecordVersion);
  stream.WriteString(trigger.name);
  stream.WriteString(trigger.condition);
  stream.WriteInteger(trigger.moment);
  stream.WriteString(trigger.constantName);
}

// Slots for which Get returns null are skipped. The comparison is exact, and the lowest matching
// index wins.
std::int32_t FindTriggerByConstantName(const TriggerTable& triggers, std::string_view name) {
  for (std::int32_t i = 0; i < triggers.Count(); ++i) {
    const CTrigger* trigger = triggers.Get(i);
    if (trigger && trigger->constantName == name) return i;
  }
  return -1;
}

}  // namespace vrun
