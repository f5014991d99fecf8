// Objects and time lines in the project folder. Each kind has a folder with index.json (the
// slots in order, null for an empty one) and one JSON file per existing slot; the code of
// their actions lies beside it in .txt files (see project_actions.h).
#include "vpack/file_names.h"
#include "vpack/project_actions.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kObjectsFolder = "objects";
constexpr const char* kTimeLinesFolder = "time-lines";
constexpr const char* kIndexFile = "index.json";

constexpr std::pair<std::int32_t, const char*> kEventTypes[] = {
    {kEventCreate, "create"},     {kEventDestroy, "destroy"},       {kEventAlarm, "alarm"},
    {kEventStep, "step"},         {kEventCollision, "collision"},   {kEventKeyboard, "keyboard"},
    {kEventMouse, "mouse"},       {kEventOther, "other"},           {kEventDraw, "draw"},
    {kEventKeyPress, "keypress"}, {kEventKeyRelease, "keyrelease"}, {kEventTrigger, "trigger"},
};

std::string EventTypeName(std::int32_t type) {
  return kEventTypes[static_cast<std::size_t>(type)].second;
}

// Writes index.json and, through writeOne(resource, baseName), one JSON file per slot.
template <typename T, typename WriteOne>
void WriteTable(const ResourceTable<T>& table, const fs::path& folder, WriteOne&& writeOne) {
  CreateFolder(folder);
  Json index = Json::array();
  for (std::size_t i = 0; i < table.slots.size(); ++i) {
    const auto& slot = table.slots[i];
    if (!slot) {
      index.push_back(nullptr);
      continue;
    }
    const std::string baseName = IndexedFileName(i, slot->name, "");
    Json entry = Json::object();
    entry["name"] = ToUtf8(slot->name);
    entry["file"] = baseName + ".json";
    index.push_back(std::move(entry));
    writeOne(slot->resource, baseName);
  }
  WriteJsonFile(folder / kIndexFile, index);
}

// Reads index.json and each slot's JSON file through readOne(fields, resource); a missing
// folder is an empty table.
template <typename T, typename ReadOne>
void ReadTable(const fs::path& root, const char* folderName, ResourceTable<T>& table,
               ReadOne&& readOne) {
  const fs::path folder = root / folderName;
  table.slots.clear();
  const std::string where = std::string(folderName) + "/" + kIndexFile;
  if (!fs::exists(folder / kIndexFile)) {
    if (fs::exists(folder)) throw ProjectError(std::string(folderName) + ": has no " + kIndexFile);
    return;
  }
  const Json index = ReadJsonFile(folder / kIndexFile, where);
  if (!index.is_array()) throw ProjectError(where + ": expected a list of slots in brackets");
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (index[i].is_null()) {
      table.slots.emplace_back();
      continue;
    }
    JsonFields entry(index[i], where + ": [" + std::to_string(i) + "]");
    std::string name = entry.Text("name", "");
    const Json* file = entry.Member("file");
    const std::string fileName =
        file != nullptr && file->is_string() ? file->get<std::string>() : std::string();
    if (!IsPlainFileName(fileName)) {
      throw ProjectError(entry.Where("file") + ": expected the name of a file in " + folderName +
                         "/ itself, without a path");
    }
    entry.Finish();
    const std::string fileWhere = std::string(folderName) + "/" + fileName;
    const Json json = ReadJsonFile(folder / fileName, fileWhere);
    JsonFields fields(json, fileWhere);
    T resource{};
    readOne(fields, folder, resource);
    fields.Finish();
    table.slots.emplace_back(typename ResourceTable<T>::Slot{std::move(name), std::move(resource)});
  }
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
  object.sprite = fields.Int("sprite", -1);
  object.solid = fields.Bool("solid", false);
  object.visible = fields.Bool("visible", true);
  object.depth = fields.Int("depth", 0);
  object.persistent = fields.Bool("persistent", false);
  object.parent = fields.Int("parent", -1);
  object.mask = fields.Int("mask", -1);
  object.lastEventType = fields.Int("lastEventType", kLastEventType);
  if (object.lastEventType > kLastEventType) {
    throw ProjectError(fields.Where("lastEventType") + ": expected a number up to 11");
  }
  const Json* events = fields.Member("events");
  if (events == nullptr) return;
  const std::string where = fields.Where("events");
  if (!events->is_array()) throw ProjectError(where + ": expected a list of events in brackets");
  for (std::size_t i = 0; i < events->size(); ++i) {
    JsonFields event((*events)[i], where + "[" + std::to_string(i) + "]");
    const std::int32_t type = event.NamedInt("type", kEventTypes, -1);
    if (type < 0 || type >= kEventTypeCount || type > object.lastEventType) {
      throw ProjectError(event.Where("type") + ": expected an event type (\"create\" .. " +
                         "\"trigger\") no later than lastEventType");
    }
    const std::int32_t number = event.Int("number", 0);
    if (number < 0) throw ProjectError(event.Where("number") + ": may not be negative");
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
  if (moments == nullptr) return;
  const std::string where = fields.Where("moments");
  if (!moments->is_array()) throw ProjectError(where + ": expected a list of moments in brackets");
  for (std::size_t i = 0; i < moments->size(); ++i) {
    JsonFields moment((*moments)[i], where + "[" + std::to_string(i) + "]");
    RMoment& read = timeLine.moments.emplace_back();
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
