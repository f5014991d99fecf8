// `vpack info` for time lines and objects: one line per slot with a short summary.
#include "vpack/describe_objects.h"

#include "vpack/describe_table.h"

namespace vrun {

namespace {

// Prints the number, a blank and the label, so 5 and "actions" give "5 actions". The label is used
// unchanged even for a count of one.
std::string Count(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what;
}

// "tl_intro" (3 moments, 5 actions)
std::string TimeLineSummary(const TimeLineTable::Slot& slot) {
  // Actions are summed over the event of every moment, so moments with 2 and 3 actions report 5
  // actions.
  std::size_t actions = 0;
  for (const RMoment& moment : slot.resource.moments)
    actions += moment.event.actions.size();
  return Quoted(slot.name) + " (" + Count(slot.resource.moments.size(), "moments") + ", " +
         Count(actions, "actions") + ")";
}

// "obj_player" (sprite 0, parent -1, depth 0, 4 events, 9 actions)
std::string ObjectSummary(const ObjectTable::Slot& slot) {
  const CObject& object = slot.resource;
  std::size_t events = 0;
  std::size_t actions = 0;
  // Asks every event type from 0 up to kEventTypeCount for its events. Each entry counts as one
  // event, and the actions in its second member are added to the total.
  for (std::int32_t type = 0; type < kEventTypeCount; ++type) {
    for (const auto& entry : object.EventsOfType(type)) {
      ++events;
      actions += entry.second.actions.size();
    }
  }
  return Quoted(slot.name) + " (sprite " + std::to_string(object.sprite) + ", parent " +
         std::to_string(object.parent) + ", depth " + std::to_string(object.depth) + ", " +
         Count(events, "events") + ", " + Count(actions, "actions") + ")";
}

}  // namespace

void DescribeObjectKinds(const GameData& game, std::vector<std::string>& lines) {
  DescribeTable("time-lines", game.timeLines, TimeLineSummary, lines);
  DescribeTable("objects", game.objects, ObjectSummary, lines);
}

}  // namespace vrun
