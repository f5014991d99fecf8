// Triggers in the project folder: triggers/index.json lists the slots; each trigger is a JSON
// file of its name, moment and constant name, with its condition as a text file of its own.
#include "resources/trigger.h"
#include "vpack/project_parts.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

// This name is both the folder under root and the kind used in error locations, such as
// triggers/index.json.
constexpr const char* kFolder = "triggers";
// A moment is saved by its text name and read back through the same table, so the middle moment
// appears as "step" in the files.
constexpr std::pair<std::int32_t, const char*> kMoments[] = {{kTriggerMomentMiddle, "step"},
                                                             {kTriggerMomentBegin, "begin step"},
                                                             {kTriggerMomentEnd, "end step"}};

}  // namespace

// The index is written unnamed because each trigger's JSON carries its own name. The callback
// returns the JSON file name that the index stores under "file".
void WriteTriggers(const GameData& game, const fs::path& root) {
  const fs::path folder = root / kFolder;
  WriteTableFolder(game.triggers, folder, false, "file",
                   [&](const TriggerTable::Slot& slot, std::size_t index) {
                     const CTrigger& trigger = slot.resource;
                     // The condition text file and the JSON file share this base and differ only
                     // in extension. The JSON refers to the condition by its file name.
                     std::string base = IndexedFileName(index, trigger.name, "");
                     Json json = Json::object();
                     json["name"] = ToUtf8(trigger.name);
                     json["condition"] = base + ".txt";
                     json["moment"] = NamedIntToJson(trigger.moment, kMoments);
                     json["constantName"] = ToUtf8(trigger.constantName);
                     WriteFileText(folder / (base + ".txt"), ToUtf8(trigger.condition));
                     WriteJsonFile(folder / (base + ".json"), json);
                     return base + ".json";
                   });
}

// A fresh slot is filled for each index entry. The condition and moment are optional and keep the
// new trigger's defaults when absent.
void ReadTriggers(const fs::path& root, GameData& game) {
  const fs::path folder = root / kFolder;
  ReadTableFolder(folder, kFolder, false, "file", game.triggers,
                  [&](TriggerTable::Slot& slot, const std::string& file) {
                    std::string where = std::string(kFolder) + "/" + file;
                    const Json json = ReadJsonFile(folder / file, where);
                    JsonFields fields(json, where);
                    CTrigger& trigger = slot.resource;
                    trigger.name = fields.Text("name", "");
                    // The condition file named here is read from the triggers folder and decoded
                    // from UTF-8.
                    if (const Json* condition = fields.Member("condition")) {
                      std::string text =
                          PlainFileMember(*condition, fields.Where("condition"), kFolder);
                      Bytes bytes = ReadFileBytes(folder / text);
                      trigger.condition = FromUtf8(std::string(bytes.begin(), bytes.end()),
                                                   std::string(kFolder) + "/" + text);
                    }
                    trigger.moment = fields.NamedInt("moment", kMoments, trigger.moment);
                    trigger.constantName = fields.Text("constantName", "");
                    fields.Finish();
                    // The index holds no names for this kind, so the slot takes its name from the
                    // trigger's own JSON.
                    slot.name = trigger.name;
                  });
}

}  // namespace vrun
