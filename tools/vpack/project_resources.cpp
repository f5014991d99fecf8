// The resource tables, kept as raw records until each kind has a reader of its own: one folder
// per kind with index.json (the slots in order; null for an empty slot) and one .bin file of
// record bytes per existing slot. A script whose record is just its code text is kept as a
// .txt file of that text instead, so scripts can be read and edited.
#include "resources/script_record.h"
#include "vpack/file_names.h"
#include "vpack/game_fields.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexFile = "index.json";
constexpr std::string_view kScriptTextExtension = ".txt";

bool IsScriptTable(const ResourceKind& kind) {
  return kind.table == &GameData::scripts;
}

Bytes ScriptRecordOf(std::string_view text) {
  CStream stream;
  stream.WriteInteger(kScriptRecordVersion);
  stream.WriteString(text);
  return stream.Content();
}

// The code text of a script record that holds nothing else, so that writing the text back
// gives the same bytes.
std::optional<std::string> PlainScriptText(const Bytes& record) {
  std::optional<std::string> text = ReadScriptRecord(record);
  if (!text || ScriptRecordOf(*text) != record) return std::nullopt;
  return text;
}

void WriteTable(const RawResourceTable& table, const ResourceKind& kind, const fs::path& folder) {
  CreateFolder(folder);
  Json index = Json::array();
  for (std::size_t i = 0; i < table.slots.size(); ++i) {
    const auto& slot = table.slots[i];
    if (!slot) {
      index.push_back(nullptr);
      continue;
    }
    const std::optional<std::string> scriptText =
        IsScriptTable(kind) ? PlainScriptText(slot->record) : std::nullopt;
    std::string file = IndexedFileName(i, slot->name, scriptText ? kScriptTextExtension : ".bin");
    Json entry = Json::object();
    if (kind.named) entry["name"] = ToUtf8(slot->name);
    entry["file"] = file;
    index.push_back(std::move(entry));
    if (scriptText) {
      WriteFileText(folder / file, ToUtf8(*scriptText));
    } else {
      WriteFileBytes(folder / file, slot->record);
    }
  }
  WriteJsonFile(folder / kIndexFile, index);
}

void ReadTable(const fs::path& folder, const ResourceKind& kind, RawResourceTable& table) {
  table.slots.clear();
  std::string where = std::string(kind.folder) + "/" + kIndexFile;
  if (!fs::exists(folder / kIndexFile)) {
    if (fs::exists(folder)) throw ProjectError(std::string(kind.folder) + ": has no " + kIndexFile);
    return;
  }
  Json index = ReadJsonFile(folder / kIndexFile, where);
  if (!index.is_array()) throw ProjectError(where + ": expected a list of slots in brackets");
  for (std::size_t i = 0; i < index.size(); ++i) {
    const Json& entry = index[i];
    if (entry.is_null()) {
      table.slots.emplace_back();
      continue;
    }
    JsonFields fields(entry, where + ": [" + std::to_string(i) + "]");
    RawResource resource;
    if (kind.named) resource.name = fields.Text("name", "");
    const Json* file = fields.Member("file");
    if (!file) throw ProjectError(fields.Where("file") + ": missing (the slot's record file)");
    const std::string fileName = PlainFileMember(*file, fields.Where("file"), kind.folder);
    fields.Finish();
    resource.record = ReadFileBytes(folder / fs::path(fileName));
    if (IsScriptTable(kind) && fs::path(fileName).extension() == kScriptTextExtension) {
      resource.record = ScriptRecordOf(FromUtf8(
          std::string(resource.record.begin(), resource.record.end()), where + ": " + fileName));
    }
    table.slots.emplace_back(std::move(resource));
  }
}

}  // namespace

void WriteResourceTables(const GameData& game, const fs::path& root) {
  for (const ResourceKind& kind : ResourceKinds()) {
    WriteTable(game.*kind.table, kind, root / kind.folder);
  }
}

void ReadResourceTables(const fs::path& root, GameData& game) {
  for (const ResourceKind& kind : ResourceKinds()) {
    ReadTable(root / kind.folder, kind, game.*kind.table);
  }
}

}  // namespace vrun
