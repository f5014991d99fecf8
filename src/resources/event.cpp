// Reading and writing event records.
#include "resources/event.h"

namespace vrun {

namespace {

// The smallest action record: version, eleven integer or boolean fields, two empty strings.
constexpr std::size_t kMinActionRecord = 4 * 16;

}  // namespace

CAction& CEvent::AddCodeAction(std::string code) {
  return actions.emplace_back(MakeCodeAction(std::move(code)));
}

bool ReadEventRecord(CStream& stream, CEvent& event) {
  if (stream.ReadInteger() != kEventRecordVersion) return false;
  std::vector<CAction> actions;
  if (!ReadItems(stream, kMinActionRecord, actions, ReadActionRecord)) return false;
  event.actions = std::move(actions);
  return true;
}

void WriteEventRecord(CStream& stream, const CEvent& event) {
  stream.WriteInteger(kEventRecordVersion);
  stream.WriteInteger(event.Count());
  for (const CAction& action : event.actions)
    WriteActionRecord(stream, action);
}

}  // namespace vrun
