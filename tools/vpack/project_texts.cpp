// The game's texts: constants.json, the library init code as numbered text files under
// library-init/, and the game information (game-info.json for the window, game-info.rtf for
// the rich text, kept byte for byte).
#include "vpack/file_names.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

// A missing constants file reads back as an empty list, so a project folder without this file is
// still valid.
constexpr const char* kConstantsFile = "constants.json";
constexpr const char* kInitFolder = "library-init";
constexpr const char* kInfoFile = "game-info.json";
constexpr const char* kInfoText = "game-info.rtf";

// The whole list is written in order on every save, so an empty list still produces a file holding
// [] rather than leaving an old file in place.
void WriteConstants(const GameData& game, const fs::path& root) {
  Json json = Json::array();
  for (const auto& constant : game.constants) {
    json.push_back({{"name", ToUtf8(constant.name)}, {"value", ToUtf8(constant.value)}});
  }
  WriteJsonFile(root / kConstantsFile, json);
}

// The list is cleared first, so when the file is absent, constants from an earlier load do not
// remain. A missing name or value reads as an empty string.
void ReadConstants(const fs::path& root, GameData& game) {
  game.constants.clear();
  if (!fs::exists(root / kConstantsFile)) return;
  Json json = ReadJsonFile(root / kConstantsFile, kConstantsFile);
  if (!json.is_array()) throw ProjectError(std::string(kConstantsFile) + ": expected a list");
  for (std::size_t i = 0; i < json.size(); ++i) {
    JsonFields fields(json[i], std::string(kConstantsFile) + ": [" + std::to_string(i) + "]");
    game.constants.push_back({fields.Text("name", ""), fields.Text("value", "")});
    fields.Finish();
  }
}

// An empty list writes nothing, not even the folder. Otherwise entry i goes to i.txt, so the third
// block of init code becomes library-init/2.txt.
void WriteLibraryInit(const GameData& game, const fs::path& root) {
  if (game.libraryInitCode.empty()) return;
  CreateFolder(root / kInitFolder);
  for (std::size_t i = 0; i < game.libraryInitCode.size(); ++i) {
    WriteFileText(root / kInitFolder / (std::to_string(i) + ".txt"),
                  ToUtf8(game.libraryInitCode[i]));
  }
}

// Order comes from NumberedFiles, so file numbers, not directory listing order, decide the
// position of each block. Each file is decoded from UTF-8, and its folder-relative path is given
// to FromUtf8.
void ReadLibraryInit(const fs::path& root, GameData& game) {
  game.libraryInitCode.clear();
  for (const NumberedFile& file : NumberedFiles(root / kInitFolder, ".txt", kInitFolder)) {
    Bytes bytes = ReadFileBytes(file.path);
    game.libraryInitCode.push_back(
        FromUtf8(std::string(bytes.begin(), bytes.end()),
                 std::string(kInitFolder) + "/" + file.path.filename().string()));
  }
}

// The window settings go to JSON, but the rich text is written as it is, without ToUtf8, so its
// bytes come back unchanged.
void WriteGameInfo(const CGameInfo& info, const fs::path& root) {
  Json json = Json::object();
  json["caption"] = ToUtf8(info.caption);
  json["backgroundColour"] = info.backgroundColour;
  json["showInGameWindow"] = info.showInGameWindow;
  json["left"] = info.left;
  json["top"] = info.top;
  json["width"] = info.width;
  json["height"] = info.height;
  json["showBorder"] = info.showBorder;
  json["sizeable"] = info.sizeable;
  json["stayOnTop"] = info.stayOnTop;
  json["stopGame"] = info.stopGame;
  WriteJsonFile(root / kInfoFile, json);
  WriteFileText(root / kInfoText, info.text);
}

// Resetting to a default CGameInfo first means any field missing from the JSON, or either file
// missing entirely, keeps the default value rather than the previous game's.
void ReadGameInfo(const fs::path& root, CGameInfo& info) {
  info = CGameInfo();
  if (fs::exists(root / kInfoFile)) {
    Json json = ReadJsonFile(root / kInfoFile, kInfoFile);
    JsonFields fields(json, kInfoFile);
    info.caption = fields.Text("caption", info.caption);
    info.backgroundColour = fields.Int("backgroundColour", info.backgroundColour);
    info.showInGameWindow = fields.Bool("showInGameWindow", info.showInGameWindow);
    info.left = fields.Int("left", info.left);
    info.top = fields.Int("top", info.top);
    info.width = fields.Int("width", info.width);
    info.height = fields.Int("height", info.height);
    info.showBorder = fields.Bool("showBorder", info.showBorder);
    info.sizeable = fields.Bool("sizeable", info.sizeable);
    info.stayOnTop = fields.Bool("stayOnTop", info.stayOnTop);
    info.stopGame = fields.Bool("stopGame", info.stopGame);
    fields.Finish();
  }
  if (fs::exists(root / kInfoText)) {
    Bytes text = ReadFileBytes(root / kInfoText);
    info.text.assign(text.begin(), text.end());
  }
}

}  // namespace

// Each part writes its own files under root, so the three calls do not depend on one another's
// output.
void WriteGameTexts(const GameData& game, const fs::path& root) {
  WriteConstants(game, root);
  WriteLibraryInit(game, root);
  WriteGameInfo(game.gameInfo, root);
}

// Each reader resets its own part of the game before reading, so reloading into an already filled
// GameData leaves nothing stale.
void ReadGameTexts(const fs::path& root, GameData& game) {
  ReadConstants(root, game);
  ReadLibraryInit(root, game);
  ReadGameInfo(root, game.gameInfo);
}

}  // namespace vrun
