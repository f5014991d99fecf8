// Backgrounds in the project folder: backgrounds/index.json lists the slots, each background
// has a JSON file naming its PNG image (no image member: an empty image).
#include "vpack/project_images.h"
#include "vpack/project_parts.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "backgrounds";

}  // namespace

void WriteBackgrounds(const GameData& game, const fs::path& root) {
  fs::path folder = root / kFolder;
  WriteTableFolder(game.backgrounds, folder, true, "file",
                   [&](const BackgroundTable::Slot& slot, std::size_t i) {
                     std::string base = IndexedFileName(i, slot.name, "");
                     Json json = Json::object();
                     Json image = WriteImageFile(slot.resource.image, folder, base + ".png");
                     if (!image.is_null()) json["image"] = std::move(image);
                     WriteJsonFile(folder / (base + ".json"), json);
                     return base + ".json";
                   });
}

void ReadBackgrounds(const fs::path& root, GameData& game) {
  fs::path folder = root / kFolder;
  ReadTableFolder(folder, kFolder, true, "file", game.backgrounds,
                  [&](BackgroundTable::Slot& slot, const std::string& fileName) {
                    std::string where = std::string(kFolder) + "/" + fileName;
                    Json json = ReadJsonFile(folder / fileName, where);
                    JsonFields fields(json, where);  // keeps a reference to json
                    if (const Json* image = fields.Member("image")) {
                      slot.resource.image =
                          ReadImageFile(*image, fields.Where("image"), folder, kFolder);
                    }
                    fields.Finish();
                  });
}

}  // namespace vrun
