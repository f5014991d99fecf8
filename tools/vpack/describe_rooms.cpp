// `vpack info` for triggers, sounds, paths and rooms: one line per slot with a short summary.
#include "vpack/describe_rooms.h"

#include <cstdio>

#include "vpack/describe_table.h"

namespace vrun {

namespace {

// Formats a double with %g, so 100.0 prints as "100" and 0.5 as "0.5", with no trailing zeros.
std::string Real(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Unlike the other summaries, the quoted name is taken from the trigger resource's own name field,
// not from the slot's name.
std::string TriggerSummary(const TriggerTable::Slot& slot) {
  const CTrigger& t = slot.resource;
  return Quoted(t.name) + " (constant " + Quoted(t.constantName) + ", moment " +
         std::to_string(t.moment) + ")";
}

// A sound without data reports "no data"; otherwise it reports the size of its data in bytes.
std::string SoundSummary(const SoundTable::Slot& slot) {
  const CSound& s = slot.resource;
  return Quoted(slot.name) + " (kind " + std::to_string(s.kind) + ", " + Quoted(s.fileType) + ", " +
         (s.data ? std::to_string(s.data->size()) + " bytes" : std::string("no data")) + ")";
}

// Any kind other than kPathKindSmooth is reported as straight, and the path length is formatted
// through Real.
std::string PathSummary(const PathTable::Slot& slot) {
  const CPath& p = slot.resource;
  return Quoted(slot.name) + " (" + (p.Kind() == kPathKindSmooth ? "smooth" : "straight") +
         (p.Closed() ? ", closed, " : ", open, ") + std::to_string(p.PointCount()) +
         " points, length " + Real(p.Length()) + ")";
}

std::string RoomSummary(const RoomTable::Slot& slot) {
  const CRoom& r = slot.resource;
  return Quoted(slot.name) + " (" + std::to_string(r.width) + "x" + std::to_string(r.height) +
         ", speed " + std::to_string(r.speed) + ", " + std::to_string(r.instances.size()) +
         " instances, " + std::to_string(r.tiles.size()) + " tiles)";
}

}  // namespace

// The lines are appended in the order triggers, sounds, paths, rooms.
void DescribeRoomKinds(const GameData& game, std::vector<std::string>& lines) {
  DescribeTable("triggers", game.triggers, TriggerSummary, lines);
  DescribeTable("sounds", game.sounds, SoundSummary, lines);
  DescribeTable("paths", game.paths, PathSummary, lines);
  DescribeTable("rooms", game.rooms, RoomSummary, lines);
}

}  // namespace vrun
