// Objects and time lines in the project folder. Each kind has a folder with index.json (the
// slots in order, null for an empty one) and one JSON file per existing slot; the code of
// their actions lies beside it in .txt files (see project_actions.h).
#include "vpack/file_names.h"
#include "vpack/project_actions.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kObjectsFolder = "objects";
constexpr const char* kTimeLinesFolder = "time-lines";

// Read through NamedInt, so an event's type may be given by these names or as a plain number.
constexpr std::pair<std::int32_t, const char*> kEventTypes[] = {
    {kEventCreate, "create"},     {kEventDestroy, "destroy"},       {kEventAlarm, "alarm"},
    {kEventStep, "step"},         {kEventCollision, "collision"},   {kEventKeyboard, "keyboard"},
    {kEventMouse, "mouse"},       {kEventOther, "other"},           {kEventDraw, "draw"},
    {kEventKeyPress, "keypress"}, {kEventKeyRelease, "keyrelease"}, {kEventTrigger, "trigger"},
};

std::string EventTypeName(std::int32_t type) {
  // type is used directly as a position in kEventTypes. Callers pass only values from 0 below
  // kEventTypeCount, and the table's n-th entry stands for type n.
  return kEventTypes[static_cast<std::size_t>(type)].second;
}

// Writes index.json and, through writeOne(resource, baseName), one JSON file per slot.
template <typename T, typename WriteOne>
void WriteTable(const ResourceTable<T>& table, const fs::path& folder, WriteOne&& writeOne) {
  WriteTableFolder(table, folder, true, "file",
                   [&](const typename ResourceTable<T>::Slot& slot, std::size_t index) {
                     // The same base name prefixes the slot's action files, so they sit beside its
                     // JSON. The returned name is what WriteTableFolder records for the slot.
                     const std::string baseName = IndexedFileName(index, slot.name, "");
                     writeOne(slot.resource, baseName);
                     return baseName + ".json";
                   });
}

// Reads index.json and each slot's JSON file through readOne(fields, folder, resource); a
// missing folder is an empty table.
template <typename T, typename ReadOne>
void ReadTable(const fs::path& root, const char* folderName, ResourceTable<T>& table,
               ReadOne&& readOne) {
  const fs::path folder = root / folderName;
  ReadTableFolder(folder, folderName, true, "file", table,
                  [&](typename ResourceTable<T>::Slot& slot, const std::string& fileName) {
                    const std::string fileWhere = std::string(folderName) + "/" + fileName;
                    // Held in a named local because JsonFields keeps only a reference and refuses
                    // temporaries. It must live through readOne and Finish.
                    const Json json = ReadJsonFile(folder / fileName, fileWhere);
                    JsonFields fields(json, fileWhere);
                    readOne(fields, folder, slot.resource);
                    // Runs after readOne so that any member readOne never asked for is rejected as
                    // unknown.
                    fields.Finish();
                  });
}

void WriteObject(const CObject& object, const fs::path& folder, const std::string& baseName) {
  Json json = Json::object();
  json["sprite"] = object.sprite;
  json["solid"] = object.solid;
  json["visible"] = object.visible;
  json["depth"] = object.depth;
  json["persistent"] = object.persistent;
  json["parent"] = object.parent;
  json["mask"] = object.mask;
  // Written only when different from kLastEventType. ReadObject defaults to that value, so the
  // round trip gives the same number.
  if (object.lastEventType != kLastEventType) json["lastEventType"] = object.lastEventType;
  Json events = Json::array();
  for (std::int32_t type = 0; type < kEventTypeCount; ++type) {
    for (const auto& [number, event] : object.EventsOfType(type)) {
      const std::string prefix =
          baseName + "." + EventTypeName(type) + "-" + std::to_string(number);
      Json entry = Json::object();
      entry["type"] = EventTypeName(type);
      entry["number"] = number;
      entry["actions"] = ActionsToJson(event, {folder, prefix});
      events.push_back(std::move(entry));
    }
  }
  json["events"] = std::move(events);
  WriteJsonFile(folder / (baseName + ".json"), json);
}

void ReadObject(JsonFields& fields, const fs::path& folder, CObject& object) {
  // The defaults are -1 for sprite, parent and mask, and visible is true; the other flags default
  // to false and depth to 0.
  object.sprite = fields.Int("sprite", -1);
  object.solid = fields.Bool("solid", false);
  object.visible = fields.Bool("visible", true);
  object.depth = fields.Int("depth", 0);
  object.persistent = fields.Bool("persistent", false);
  object.parent = fields.Int("parent", -1);
  object.mask = fields.Int("mask", -1);
  object.lastEventType = fields.Int("lastEventType", kLastEventType);
  // Only an upper bound is checked here. Events whose type lies above lastEventType are refused in
  // the loop below.
  if (object.lastEventType > kLastEventType) {
    throw ProjectError(fields.Where("lastEventType") + ": expected a number up to 11");
  }
  const Json* events = fields.Member("events");
  if (events == nullptr) return;
  const std::string where = fields.Where("events");
  if (!events->is_array()) throw ProjectError(where + ": expected a list of events in brackets");
  for (std::size_t i = 0; i < events->size(); ++i) {
    JsonFields event((*events)[i], where + "[" + std::to_string(i) + "]");
    // A missing type defaults to -1, which the range check that follows refuses.
    const std::int32_t type = event.NamedInt("type", kEventTypes, -1);
    if (type < 0 || type >= kEventTypeCount || type > object.lastEventType) {
      throw ProjectError(event.Where("type") + ": expected an event type (\"create\" .. " +
                         "\"trigger\") no later than lastEventType");
    }
    const std::int32_t number = event.Int("number", 0);
    if (number < 0) throw ProjectError(event.Where("number") + ": may not be negative");
    // The duplicate check comes before EventSlot, which would otherwise create or overwrite the
    // event.
    if (object.EventsOfType(type).contains(number)) {
      throw ProjectError(event.Where("number") + ": this event is given twice");
    }
    const Json* actions = event.Member("actions");
    *object.EventSlot(type, number) =
        actions ? ActionsFromJson(*actions, folder, event.Where("actions")) : CEvent{};
    event.Finish();
  }
}

void WriteTimeLine(const CTimeLine& timeLine, const fs::path& folder, const std::string& baseName) {
  Json moments = Json::array();
  for (std::size_t i = 0; i < timeLine.moments.size(); ++i) {
    const RMoment& moment = timeLine.moments[i];
    Json entry = Json::object();
    entry["step"] = moment.step;
    entry["actions"] =
        ActionsToJson(moment.event, {folder, baseName + ".moment-" + std::to_string(i)});
    moments.push_back(std::move(entry));
  }
  Json json = Json::object();
  json["moments"] = std::move(moments);
  WriteJsonFile(folder / (baseName + ".json"), json);
}

void ReadTimeLine(JsonFields& fields, const fs::path& folder, CTimeLine& timeLine) {
  const Json* moments = fields.Member("moments");
  // With no "moments" member nothing is added to the time line. Read moments are appended in list
  // order.
  if (moments == nullptr) return;
  const std::string where = fields.Where("moments");
  if (!moments->is_array()) throw ProjectError(where + ": expected a list of moments in brackets");
  for (std::size_t i = 0; i < moments->size(); ++i) {
    JsonFields moment((*moments)[i], where + "[" + std::to_string(i) + "]");
    RMoment& read = timeLine.moments.emplace_back();
    // step defaults to 0. Neither the order nor duplicates of steps are checked here.
    read.step = moment.Int("step", 0);
    if (const Json* actions = moment.Member("actions")) {
      read.event = ActionsFromJson(*actions, folder, moment.Where("actions"));
    }
    moment.Finish();
  }
}

}  // namespace

void WriteObjects(const GameData& game, const fs::path& root) {
  const fs::path folder = root / kObjectsFolder;
  WriteTable(game.objects, folder, [&](const CObject& object, const std::string& baseName) {
    WriteObject(object, folder, baseName);
  });
}

void ReadObjects(const fs::path& root, GameData& game) {
  // The loop check runs only after every slot is read, because an object's parent may be a slot
  // that comes later in the table.
  ReadTable(root, kObjectsFolder, game.objects, ReadObject);
  // The runner refuses such a game; say so here, where it can still be fixed.
  if (HasParentLoop(game.objects)) {
    throw ProjectError(std::string(kObjectsFolder) + ": the parents of some objects form a loop");
  }
}

void WriteTimeLines(const GameData& game, const fs::path& root) {
  const fs::path folder = root / kTimeLinesFolder;
  WriteTable(game.timeLines, folder, [&](const CTimeLine& timeLine, const std::string& baseName) {
    WriteTimeLine(timeLine, folder, baseName);
  });
}

void ReadTimeLines(const fs::path& root, GameData& game) {
  ReadTable(root, kTimeLinesFolder, game.timeLines, ReadTimeLine);
}

}  // namespace vrun
