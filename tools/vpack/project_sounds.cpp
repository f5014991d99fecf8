// Sounds in the project folder: sounds/index.json lists the slots; each sound is a JSON file of
// its properties, and the sound file it carries sits beside it with its own extension.
#include <algorithm>

#include "resources/sound.h"
#include "vpack/project_parts.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "sounds";
// Each pair maps a stored sound kind to the word written in the JSON.
constexpr std::pair<std::int32_t, const char*> kKinds[] = {{kSoundKindNormal, "normal"},
                                                           {kSoundKindBackground, "background"},
                                                           {kSoundKind3D, "3d"},
                                                           {kSoundKindMultimedia, "multimedia"}};

// The stored extension when it is a plain one (".wav", ".mid"); anything else, or one that
// would collide with the sound's own JSON file, gets a neutral one.
std::string DataExtension(const std::string& fileType) {
  // A plain extension is a dot followed by one to nine ASCII letters or digits. For example,
  // ".wav" and ".MID" pass, while "wav", ".", "" and ".w-v" fail.
  const bool plain =
      fileType.size() >= 2 && fileType.size() <= 10 && fileType[0] == '.' &&
      std::all_of(fileType.begin() + 1, fileType.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
  // The lowercase copy is used only for the collision test, so the returned extension keeps its
  // original case. For example, ".JSON" becomes ".data", while ".Wav" stays ".Wav".
  std::string lower = fileType;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  if (!plain || lower == ".json") return ".data";
  return fileType;
}

// The "data" member is written only when the sound carries data, and the reader loads a data file
// only when this member is present.
Json SoundToJson(const CSound& sound, const std::string& dataFile) {
  Json json = Json::object();
  json["kind"] = NamedIntToJson(sound.kind, kKinds);
  json["fileType"] = ToUtf8(sound.fileType);
  json["fileName"] = ToUtf8(sound.fileName);
  if (sound.data) json["data"] = dataFile;
  json["effects"] = sound.effects;
  json["volume"] = RealToJson(sound.volume);
  json["pan"] = RealToJson(sound.pan);
  json["preload"] = sound.preload;
  return json;
}

}  // namespace

void WriteSounds(const GameData& game, const fs::path& root) {
  const fs::path folder = root / kFolder;
  WriteTableFolder(game.sounds, folder, true, "file",
                   [&](const SoundTable::Slot& slot, std::size_t index) {
                     const CSound& sound = slot.resource;
                     std::string base = IndexedFileName(index, slot.name, "");
                     // The data name is formed even when there is no data, but a file is written
                     // only when there is. For example, base "2-beep" with fileType ".wav" gives
                     // "2-beep.wav" beside "2-beep.json".
                     std::string dataFile = base + DataExtension(sound.fileType);
                     if (sound.data) WriteFileBytes(folder / dataFile, *sound.data);
                     WriteJsonFile(folder / (base + ".json"), SoundToJson(sound, dataFile));
                     return base + ".json";
                   });
}

void ReadSounds(const fs::path& root, GameData& game) {
  const fs::path folder = root / kFolder;
  ReadTableFolder(folder, kFolder, true, "file", game.sounds,
                  [&](SoundTable::Slot& slot, const std::string& file) {
                    std::string where = std::string(kFolder) + "/" + file;
                    const Json json = ReadJsonFile(folder / file, where);
                    JsonFields fields(json, where);
                    CSound& sound = slot.resource;
                    // An absent kind keeps the slot's current kind. The other defaults are empty
                    // texts, effects 0, volume 1, pan 0 and preload true.
                    sound.kind = fields.NamedInt("kind", kKinds, sound.kind);
                    sound.fileType = fields.Text("fileType", "");
                    sound.fileName = fields.Text("fileName", "");
                    if (const Json* data = fields.Member("data")) {
                      // The data file name is taken from the JSON rather than rebuilt from
                      // fileType, so whatever file the member names is the one loaded.
                      sound.data = ReadFileBytes(
                          folder / PlainFileMember(*data, fields.Where("data"), kFolder));
                    }
                    sound.effects = fields.Int("effects", 0);
                    sound.volume = RealMember(fields, "volume", 1);
                    sound.pan = RealMember(fields, "pan", 0);
                    sound.preload = fields.Bool("preload", true);
                    fields.Finish();
                  });
}

}  // namespace vrun
