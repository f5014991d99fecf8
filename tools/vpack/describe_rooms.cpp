// `vpack info` for triggers, sounds, paths and rooms: one line per slot with a short summary.
#include "vpack/describe_rooms.h"

#include <cstdio>

#include "vpack/project_io.h"

namespace vrun {

namespace {

std::string Quoted(const std::string& name) {
  return Json(ToUtf8(name)).dump();
}

std::string Real(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string TriggerSummary(const TriggerTable::Slot& slot) {
  const CTrigger& t = slot.resource;
  return Quoted(t.name) + " (constant " + Quoted(t.constantName) + ", moment " +
         std::to_string(t.moment) + ")";
}

std::string SoundSummary(const SoundTable::Slot& slot) {
  const CSound& s = slot.resource;
  return Quoted(slot.name) + " (kind " + std::to_string(s.kind) + ", " + Quoted(s.fileType) + ", " +
         (s.data ? std::to_string(s.data->size()) + " bytes" : std::string("no data")) + ")";
}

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

template <typename T, typename Summary>
void AddTable(const char* kind, const ResourceTable<T>& table, Summary&& summary,
              std::vector<std::string>& lines) {
  lines.push_back(std::string(kind) + " = " + std::to_string(table.slots.size()));
  for (std::size_t i = 0; i < table.slots.size(); ++i) {
    const auto& slot = table.slots[i];
    lines.push_back(std::string(kind) + " " + std::to_string(i) + " = " +
                    (slot ? summary(*slot) : std::string("<empty>")));
  }
}

}  // namespace

void DescribeRoomKinds(const GameData& game, std::vector<std::string>& lines) {
  AddTable("triggers", game.triggers, TriggerSummary, lines);
  AddTable("sounds", game.sounds, SoundSummary, lines);
  AddTable("paths", game.paths, PathSummary, lines);
  AddTable("rooms", game.rooms, RoomSummary, lines);
}

}  // namespace vrun
