// game.json: the header and main-block values and every setting by name; the settings'
// images as BMP files under settings/; the graphics helper library's bytes.
#include <cstdint>

#include "vpack/game_fields.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

// The only formatVersion that ReadGameJson accepts. A game.json without that member is read as
// this version.
constexpr std::int32_t kFormatVersion = 1;
constexpr const char* kGameJson = "game.json";
constexpr const char* kSettingsFolder = "settings";
constexpr const char* kLibraryFile = "d3dx-library.bin";

// Wraps the 16 bytes in a stream so the stream's hex helper can write them out. HexToGuid reverses
// it when the "guid" member is read.
std::string GuidToHex(const std::array<std::uint8_t, 16>& guid) {
  CStream stream(Bytes(guid.begin(), guid.end()));
  return ToHexString(stream);
}

std::array<std::uint8_t, 16> HexToGuid(const std::string& text, const std::string& where) {
  CStream stream;
  // The length is checked before parsing. 32 hex digits are two per byte of the 16-byte guid that
  // the copy below fills.
  if (text.size() != 32 || !FromHexString(stream, text)) {
    throw ProjectError(where + ": expected 32 hexadecimal digits");
  }
  std::array<std::uint8_t, 16> guid{};
  std::copy(stream.Content().begin(), stream.Content().end(), guid.begin());
  return guid;
}

// Walks the shared SettingFields table, so each listed setting is written under its table name.
// std::visit resolves each entry's member pointer to its own type, so a bool setting becomes a
// JSON boolean and the others numbers.
Json SettingsToJson(const CGameSettings& settings) {
  Json json = Json::object();
  for (const SettingField& setting : SettingFields()) {
    std::visit([&](auto field) { json[setting.name] = settings.*field; }, setting.field);
  }
  return json;
}

// Reads through the same table SettingsToJson writes with. A setting absent from the JSON keeps
// the value already in `settings`. A bool member must be true or false, and every other field type
// goes through Int.
void SettingsFromJson(const Json& json, CGameSettings& settings, const std::string& where) {
  JsonFields fields(json, where);
  for (const SettingField& setting : SettingFields()) {
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(settings.*field)>;
          if constexpr (std::is_same_v<T, bool>) {
            settings.*field = fields.Bool(setting.name, settings.*field);
          } else {
            settings.*field = fields.Int(setting.name, settings.*field);
          }
        },
        setting.field);
  }
  // Runs after the loop so that any key in "settings" that no table entry asked for, such as a
  // misspelt setting name, is refused.
  fields.Finish();
}

}  // namespace

// Writes game.json first, then each image that is set, then the library when it has bytes.
// ReadGameJson treats an absent image or library file as "leave as it is".
void WriteGameJson(const GameData& game, const fs::path& root) {
  Json json = Json::object();
  json["formatVersion"] = kFormatVersion;
  json["gameId"] = game.gameId;
  json["guid"] = GuidToHex(game.guid);
  json["debugMode"] = game.debugMode;
  // The field mainFlag is stored under the key "reservedFlag", and ReadGameJson reads it back
  // under the same key.
  json["reservedFlag"] = game.mainFlag;
  json["lastInstanceId"] = game.lastInstanceId;
  json["lastTileId"] = game.lastTileId;
  json["roomOrder"] = game.roomOrder;
  json["d3dxFileName"] = ToUtf8(game.d3dxFileName);
  json["settings"] = SettingsToJson(game.settings);
  WriteJsonFile(root / kGameJson, json);

  // The settings folder is created only once an image is actually present, so a game without
  // images leaves no empty folder.
  for (const SettingImage& image : SettingImages()) {
    const std::optional<Bytes>& bytes = game.settings.*image.field;
    if (!bytes) continue;
    CreateFolder(root / kSettingsFolder);
    WriteFileBytes(root / kSettingsFolder / image.fileName, *bytes);
  }
  if (!game.d3dxLibrary.empty()) WriteFileBytes(root / kLibraryFile, game.d3dxLibrary);
}

void ReadGameJson(const fs::path& root, GameData& game) {
  if (!fs::is_regular_file(root / kGameJson)) {
    throw ProjectError(root.string() + " is not a project folder: it has no game.json");
  }
  Json json = ReadJsonFile(root / kGameJson, kGameJson);
  JsonFields fields(json, kGameJson);
  // A missing formatVersion defaults to the current one, so only an explicitly different number is
  // refused.
  std::int32_t format = fields.Int("formatVersion", kFormatVersion);
  if (format != kFormatVersion) {
    throw ProjectError(fields.Where("formatVersion") + ": this vpack reads version " +
                       std::to_string(kFormatVersion) + ", not " + std::to_string(format));
  }
  game.gameId = fields.Int("gameId", game.gameId);
  // guid is optional. When it is absent, game.guid keeps the value it came in with.
  if (const Json* guid = fields.Member("guid")) {
    game.guid = HexToGuid(JsonToText(*guid, fields.Where("guid")), fields.Where("guid"));
  }
  game.debugMode = fields.Bool("debugMode", game.debugMode);
  game.mainFlag = fields.Bool("reservedFlag", game.mainFlag);
  game.lastInstanceId = fields.Int("lastInstanceId", game.lastInstanceId);
  game.lastTileId = fields.Int("lastTileId", game.lastTileId);

  const Json* order = fields.Member("roomOrder");
  std::string orderWhere = fields.Where("roomOrder");
  // Unlike the other members, roomOrder has no default. A missing key, a non-array or [] all stop
  // the read.
  if (!order || !order->is_array() || order->empty()) {
    throw ProjectError(orderWhere + ": expected a list of room indices with at least one room");
  }
  // The list is cleared only after the checks above. Each element must be a 32-bit integer, and an
  // error names its index, e.g. "game.json: roomOrder[2]".
  game.roomOrder.clear();
  for (std::size_t i = 0; i < order->size(); ++i) {
    game.roomOrder.push_back(JsonToInt((*order)[i], orderWhere + "[" + std::to_string(i) + "]"));
  }

  game.d3dxFileName = fields.Text("d3dxFileName", game.d3dxFileName);
  if (const Json* settings = fields.Member("settings")) {
    SettingsFromJson(*settings, game.settings, fields.Where("settings"));
  }
  // Runs after guid and settings were asked for through Member, so those keys are not counted as
  // unknown even though they are read separately.
  fields.Finish();

  // Every image file present is loaded whatever the settings say. The bar's two images are then
  // dropped below when the bar is hidden.
  for (const SettingImage& image : SettingImages()) {
    fs::path path = root / kSettingsFolder / image.fileName;
    if (fs::exists(path)) game.settings.*image.field = ReadFileBytes(path);
  }
  // The bar's images are stored only with the bar shown.
  if (!game.settings.showProgressBar) {
    game.settings.progressBackImage.reset();
    game.settings.progressFrontImage.reset();
  }
  // With no library file, game.d3dxLibrary is left as the caller had it.
  if (fs::exists(root / kLibraryFile)) game.d3dxLibrary = ReadFileBytes(root / kLibraryFile);
}

}  // namespace vrun
