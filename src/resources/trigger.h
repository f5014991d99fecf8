// CTrigger: a user-defined event's stored part: its name, the condition code, the moment of the
// step at which it is checked, and the constant name by which code refers to it. The compiled
// condition is kept by whoever compiles it, since resources know nothing of the compiler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr std::int32_t kTriggerRecordVersion = 800;
inline constexpr const char* kDeletedTriggerName = "<Deleted>";

// Step event numbers the moment is compared with.
inline constexpr std::int32_t kTriggerMomentMiddle = 0;
inline constexpr std::int32_t kTriggerMomentBegin = 1;
inline constexpr std::int32_t kTriggerMomentEnd = 2;

struct CTrigger {
  std::string name;
  std::string condition;
  std::int32_t moment = kTriggerMomentBegin;
  std::string constantName;
  bool operator==(const CTrigger&) const = default;
};

// False for a wrong version; short data throws StreamError. The trigger is replaced only on
// success.
bool ReadTriggerRecord(CStream& stream, CTrigger& trigger);
void WriteTriggerRecord(CStream& stream, const CTrigger& trigger);

// Trigger entries carry no name of their own: a slot's name is its trigger's name.
using TriggerTable = ResourceTable<CTrigger>;

// The first trigger whose constant name is exactly `name`, or -1.
std::int32_t FindTriggerByConstantName(const TriggerTable& triggers, std::string_view name);

}  // namespace vrun
