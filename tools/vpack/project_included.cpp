// Included files: included/<n>-<name>.json holds one file's properties, in the order of the
// numbers; its packed contents, when it has them, are included/data/<n>-<name>.
#include "vpack/file_names.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "included";
constexpr const char* kDataFolder = "data";

// Names used for exportKind. Any other value is written and read as a plain number.
constexpr std::pair<std::int32_t, const char*> kExportKinds[] = {
    {0, "none"}, {1, "temporary"}, {2, "working"}, {3, "folder"}};

// Only a file with both flags set carries its contents in the game data.
bool CarriesData(const CDataFile& file) {
  return file.hasData && file.dataIncluded;
}

}  // namespace

void WriteIncludedFiles(const GameData& game, const fs::path& root) {
  // An empty list writes nothing, not even the included folder.
  if (game.includedFiles.empty()) return;
  CreateFolder(root / kFolder);
  for (std::size_t i = 0; i < game.includedFiles.size(); ++i) {
    const CDataFile& file = game.includedFiles[i];
    // The base name comes from the file's position, so reading the numbered files back restores
    // the list order. The JSON and the data file share this base.
    std::string base = IndexedFileName(i, file.fileName, "");
    Json json = Json::object();
    json["fileName"] = ToUtf8(file.fileName);
    json["sourcePath"] = ToUtf8(file.sourcePath);
    json["hasData"] = file.hasData;
    json["dataIncluded"] = file.dataIncluded;
    // size is written separately from the data. On reading, a missing size defaults to the length
    // of the data that was read.
    json["size"] = file.size;
    // Contents are written only for a file with both flags set. For any other file "dataFile" is
    // left out, so the reader never expects contents for it.
    if (CarriesData(file)) {
      json["dataFile"] = base;
      CreateFolder(root / kFolder / kDataFolder);
      WriteFileBytes(root / kFolder / kDataFolder / base, file.data);
    }
    json["exportKind"] = NamedIntToJson(file.exportKind, kExportKinds);
    json["folder"] = ToUtf8(file.folder);
    json["overwrite"] = file.overwrite;
    json["freeAfterExport"] = file.freeAfterExport;
    json["removeAtEnd"] = file.removeAtEnd;
    WriteJsonFile(root / kFolder / (base + ".json"), json);
  }
}

void ReadIncludedFiles(const fs::path& root, GameData& game) {
  game.includedFiles.clear();
  for (const NumberedFile& entry : NumberedFiles(root / kFolder, ".json", kFolder, {kDataFolder})) {
    std::string where = std::string(kFolder) + "/" + entry.path.filename().string();
    Json json = ReadJsonFile(entry.path, where);
    JsonFields fields(json, where);
    CDataFile file;
    file.fileName = fields.Text("fileName", "");
    file.sourcePath = fields.Text("sourcePath", "");
    const Json* dataFile = fields.Member("dataFile");
    // A file given with its contents and nothing else is packed with them.
    file.hasData = fields.Bool("hasData", dataFile != nullptr);
    file.dataIncluded = fields.Bool("dataIncluded", dataFile != nullptr);
    // Example: dataFile given with hasData true but dataIncluded false is refused rather than
    // dropping the contents.
    if (dataFile && !CarriesData(file)) {
      throw ProjectError(fields.Where("dataFile") +
                         ": contents are packed only when hasData and dataIncluded are both true");
    }
    if (CarriesData(file)) {
      const std::string name =
          FileNameMember(dataFile, fields.Where("dataFile"),
                         "a file in " + std::string(kFolder) + "/" + kDataFolder + "/ itself");
      file.data = ReadFileBytes(root / kFolder / kDataFolder / name);
    }
    // The default for size is the length of the data read. Data longer than INT32_MAX falls back
    // to 0, and an explicit "size" member always wins.
    std::int32_t dataSize =
        file.data.size() <= INT32_MAX ? static_cast<std::int32_t>(file.data.size()) : 0;
    file.size = fields.Int("size", dataSize);
    // exportKind accepts a name from kExportKinds or any 32-bit number.
    file.exportKind = fields.NamedInt("exportKind", kExportKinds, file.exportKind);
    file.folder = fields.Text("folder", "");
    file.overwrite = fields.Bool("overwrite", file.overwrite);
    file.freeAfterExport = fields.Bool("freeAfterExport", file.freeAfterExport);
    file.removeAtEnd = fields.Bool("removeAtEnd", file.removeAtEnd);
    fields.Finish();
    game.includedFiles.push_back(std::move(file));
  }
}

}  // namespace vrun
