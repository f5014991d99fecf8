// Helpers for the vpack tests: a scratch folder, running the built programs, reading a whole
// folder for comparison, and a game with every section populated.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "resources/game_file.h"
#include "support/run_program.h"
#include "tools/vpack_object_fixtures.h"
#include "tools/vpack_room_fixtures.h"

namespace vrun::test {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vpack-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Runs a program with the given (already quoted) arguments, as a shell would, through the
// tests' shared runner (support/run_program.h).
inline RunResult RunProgram(const std::string& program, const std::string& arguments,
                            const fs::path&) {
  const ProgramResult run = RunProgram(Quote(program) + " " + arguments);
  return RunResult{run.exitStatus, run.standardOutput, run.standardError};
}

// Every file below the folder by its relative path, with its bytes; folders as "/" entries.
inline std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string relative = fs::relative(entry.path(), folder).string();
    contents[relative] = entry.is_directory() ? "/" : ReadText(entry.path());
  }
  return contents;
}

// The game as a load of its written form gives it: what a game file can actually hold.
inline GameData AsLoaded(const GameData& game) {
  std::mt19937 rng(7);
  CStream file(WriteGameFile(game, rng));
  GameData loaded;
  if (ReadGameFile(file, loaded) != LoadFailure::None)
    throw std::runtime_error("fixture not loadable");
  return loaded;
}

inline Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

inline Bytes ScriptRecordOf(const std::string& text) {
  CStream stream;
  stream.WriteInteger(800);
  stream.WriteString(text);
  return stream.Content();
}

inline RawResource Raw(const std::string& name, const std::string& record) {
  return RawResource{name, BytesOf(record)};
}

// Names a file system would choke on, repeated names, an empty name, 8-bit characters
// (including one the code page leaves undefined) and a name too long for a file name.
inline std::vector<std::string> UnusualNames() {
  return {"snd/jump",
          "..",
          "../../escape",
          "C:\\evil",
          "dup",
          "dup",
          "",
          "caf\xE9\x81",
          "tab\tnew\nline",
          "con",
          ".hidden",
          "trailing. ",
          std::string(300, 'x'),
          "100%"};
}

inline GameData FullGame() {
  GameData game;
  game.debugMode = true;
  game.mainFlag = true;
  game.gameId = 4242;
  for (int i = 0; i < 16; ++i)
    game.guid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 17);
  game.d3dxLibrary = BytesOf(std::string("MZ\0\x01library", 11));

  CGameSettings& s = game.settings;
  s.startFullScreen = true;
  s.scaling = -1;
  s.outsideColour = 0x123456;
  s.priority = 2;
  s.loadingImageAlpha = 128;
  s.uninitialisedAreZero = true;
  s.progressBackImage = BytesOf(std::string("BM\0back", 7));
  s.loadingImage = BytesOf("BMloading");

  CExtensionPackage first;
  first.name = "Tools";
  first.folderName = "temp12";
  first.seed = 98765;
  CExtensionFile library;
  library.fileName = "tools.dll";
  library.kind = 1;
  library.initFunction = "tools_init";
  library.contents = BytesOf(std::string("MZ\0\0dll", 7));
  CExtensionFunction call;
  call.name = "tools_call";
  call.externalName = "ToolsCall";
  call.callingConvention = 12;
  call.id = 3;
  call.argumentCount = 3;
  call.argumentTypes[1] = 1;
  call.resultType = 1;
  library.functions.push_back(call);
  CExtensionFunction many = call;
  many.name = "tools_many";
  many.id = 4;
  many.argumentCount = 6;
  library.functions.push_back(many);
  library.constants.push_back({"TOOLS_VERSION", "2"});
  CExtensionFile script;
  script.fileName = "tools.txt";
  script.kind = 2;
  script.contents =
      BytesOf("ignored\r\n#define tools_one\r\nreturn 1\r\n#define tools_two \r\nreturn 2;");
  CExtensionFunction one;
  one.name = "tools_one";
  one.externalName = "tools_one";
  one.id = 5;
  script.functions.push_back(one);
  CExtensionFile action;
  action.fileName = "actions";
  action.kind = 3;
  CExtensionFile other;
  other.fileName = "data/table.dat";
  other.kind = 4;
  other.contents = BytesOf("table");
  CExtensionFile odd;
  odd.fileName = "tools.dll";  // the same name again, and a kind with no name of its own
  odd.kind = 9;
  first.files = {library, script, action, other, odd};
  CExtensionPackage second;
  second.name = "tools";  // differs from the first only in case
  second.folderName = "temp5";
  CExtensionPackage third;
  third.name = "../up/and away";
  game.extensions = {first, second, third};

  game.triggers = FixtureTriggers();
  game.constants = {{"LIVES", "3"}, {"NAME", "\"caf\xE9\""}, {"", ""}};
  game.sounds = FixtureSounds();
  std::vector<std::string> names = UnusualNames();
  for (const std::string& name : names) {
    game.sounds.slots.push_back(SoundTable::Slot{name, CSound{}});
  }
  game.backgrounds.slots = {std::nullopt};
  game.paths = FixturePaths();
  // A script record of code text alone is kept as text; anything else stays bytes.
  RawResource scriptText{"scr_text", ScriptRecordOf("x = \"caf\xE9\";\r\nreturn x;")};
  game.scripts.slots = {Raw("scr_main", "s"), std::nullopt, Raw("scr_main", "t"), scriptText};
  game.fonts.slots = {FontTable::Slot{"font", CFont{}}};
  game.timeLines = FixtureTimeLines();
  game.objects = FixtureObjects();
  game.rooms = FixtureRooms();
  game.lastInstanceId = 100123;
  game.lastTileId = 10000456;

  CDataFile withData;
  withData.fileName = "readme.txt";
  withData.sourcePath = "C:\\games\\readme.txt";
  withData.hasData = true;
  withData.dataIncluded = true;
  withData.data = BytesOf("read me\n");
  withData.size = 8;
  CDataFile notIncluded;
  notIncluded.fileName = "../outside.dat";
  notIncluded.hasData = true;
  notIncluded.size = 99;
  notIncluded.exportKind = 3;
  notIncluded.folder = "sub\\dir";
  notIncluded.overwrite = true;
  CDataFile nothing;
  nothing.fileName = "readme.txt";
  nothing.exportKind = 9;
  nothing.freeAfterExport = false;
  nothing.removeAtEnd = false;
  CDataFile emptyData = withData;
  emptyData.fileName = "empty";
  emptyData.data.clear();
  emptyData.size = 0;
  game.includedFiles = {withData, notIncluded, nothing, emptyData};

  game.gameInfo.caption =
      "\xDC"
      "ber";
  game.gameInfo.showInGameWindow = true;
  game.gameInfo.left = 10;
  game.gameInfo.width = 5000;
  game.gameInfo.text = "{\\rtf1\\ansi caf\xE9\\par}\r\n";
  // More than ten pieces, so that 10 must come after 9.
  for (int i = 0; i < 12; ++i)
    game.libraryInitCode.push_back("global.piece" + std::to_string(i) + " = 1;");
  game.libraryInitCode[3] = "";
  game.libraryInitCode[4] = "show_debug_message(\"caf\xE9\x80\")\r\n";
  game.roomOrder = {0, 3, 1};
  return game;
}

}  // namespace vrun::test
