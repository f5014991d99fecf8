// Writes the seed corpora of the fuzz targets: a few small, valid games, once as game data
// from the magic number on (for fuzz_game_file) and once as a plain main block (for
// fuzz_main_block). Usage: fuzz_seeds OUTDIR  ->  OUTDIR/game_file/, OUTDIR/main_block/.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "resources/game_file.h"
#include "resources/main_block.h"
#include "resources/script_record.h"

namespace vrun {
namespace {

// Copies the string's characters with no terminating zero; the image and file contents below are
// built this way.
Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A script record as the game stores it: its version, then the code text.
RawResource Script(const std::string& name, const std::string& code) {
  // The record's stream content becomes the raw resource's data; the name goes only into the slot.
  CStream record;
  record.WriteInteger(kScriptRecordVersion);
  record.WriteString(code);
  return RawResource{name, record.Content()};
}

// The room order lists index 0, which the single pushed room slot fills.
GameData MinimalGame() {
  GameData game;
  game.roomOrder = {0};
  game.rooms.slots.push_back(RoomTable::Slot{"room0", CRoom{}});
  return game;
}

// Builds one file of each kind (script, library, action entry), so the extension reader meets all
// three.
CExtensionPackage SamplePackage() {
  CExtensionPackage package;
  package.name = "sample";
  package.folderName = "sample_folder";
  package.seed = 12345;

  CExtensionFile script;
  script.fileName = "helpers.txt";
  script.kind = static_cast<std::int32_t>(ExtensionFileKind::Script);
  script.initFunction = "helpers_init";
  CExtensionFunction first;
  // The blanks around this name are written as stored. This function has no external name, while
  // the second has one.
  first.name = " first ";
  first.argumentCount = 2;
  CExtensionFunction second;
  second.name = "second";
  second.externalName = "second";
  second.argumentCount = 6;
  second.resultType = 1;
  script.functions = {first, second};
  script.constants = {{"HELPER_MAX", "10"}};
  // Two define sections with CR LF line ends, one for each function named above.
  script.contents =
      Text("#define first\r\nreturn argument0;\r\n#define second\r\nreturn \"\";\r\n");

  CExtensionFile library;
  library.fileName = "native.so";
  library.kind = static_cast<std::int32_t>(ExtensionFileKind::Library);
  CExtensionFunction call;
  call.name = "native_call";
  call.externalName = "NativeCall";
  call.callingConvention = 12;
  call.argumentCount = 1;
  library.functions = {call};
  // The library's bytes are arbitrary and are only stored and written back.
  library.contents = Text("not really a library");

  CExtensionFile actions;
  actions.fileName = "actions";
  actions.kind = static_cast<std::int32_t>(ExtensionFileKind::ActionEntry);

  package.files = {script, library, actions};
  return package;
}

// Fills every resource table on top of the minimal game. Several tables hold an empty slot
// (nullopt) among used ones, so the readers meet both kinds of slot.
GameData FullGame() {
  GameData game = MinimalGame();
  game.debugMode = true;
  game.gameId = 4242;
  // Byte i is i * 17: 0, 17, 34 and so on. The cast keeps the low eight bits of any larger
  // product.
  for (std::size_t i = 0; i < game.guid.size(); ++i)
    game.guid[i] = static_cast<std::uint8_t>(i * 17);
  game.settings.progressBackImage = Text("BM back");
  game.settings.loadingImage = Text("BM loading");
  game.extensions = {SamplePackage()};
  // A trigger slot with an empty name, followed by an empty slot.
  game.triggers.slots = {TriggerTable::Slot{"", CTrigger{"near", "return 1;", 0, "tr_near"}},
                         std::nullopt};
  game.constants = {{"SPEED", "4"}, {"NAME", "\"hero\""}};
  game.sounds.slots = {SoundTable::Slot{"snd_jump", CSound{}}, std::nullopt,
                       SoundTable::Slot{"snd_hit", CSound{}}};
  game.sprites.slots = {SpriteTable::Slot{"spr_player", CSprite{}}};
  game.backgrounds.slots = {std::nullopt};
  game.paths.slots = {PathTable::Slot{"path0", CPath{}}};
  game.scripts.slots = {Script("scr_move", "x += 1;")};
  game.fonts.slots = {FontTable::Slot{"fnt_main", CFont{}}};
  game.timeLines.slots = {TimeLineTable::Slot{"tl_intro", CTimeLine{}}};
  game.objects.slots = {ObjectTable::Slot{"obj_player", CObject{}},
                        ObjectTable::Slot{"obj_wall", CObject{}}};
  // Slot 1 stays empty and slot 2 is filled, so the room order {0, 2} below skips the gap.
  game.rooms.slots.push_back(std::nullopt);
  game.rooms.slots.push_back(RoomTable::Slot{"room2", CRoom{}});
  game.roomOrder = {0, 2};
  CDataFile file;
  file.fileName = "level.txt";
  file.hasData = true;
  file.dataIncluded = true;
  file.data = Text("level data");
  // The size matches the data's length, here 10.
  file.size = static_cast<std::int32_t>(file.data.size());
  CDataFile external;
  external.fileName = "music.ogg";
  external.exportKind = 0;
  game.includedFiles = {file, external};
  game.gameInfo.caption = "About";
  game.gameInfo.text = "{\\rtf1 hello}";
  game.libraryInitCode = {"global.ready = 1;", ""};
  return game;
}

// Turns the progress bar off and stores large last instance and tile ids, next to the minimal
// game's defaults.
GameData QuietGame() {
  GameData game = MinimalGame();
  game.settings.showProgressBar = false;
  game.settings.loadingImage = Text("BM");
  game.lastInstanceId = 100123;
  game.lastTileId = 10000456;
  return game;
}

// Reports a failed write on stderr and returns false, so the caller can keep going with the other
// seeds.
bool Save(const std::filesystem::path& path, const Bytes& bytes) {
  CStream stream(bytes);
  if (stream.SaveToFile(path.string())) return true;
  std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return false;
}

}  // namespace
}  // namespace vrun

int main(int argc, char** argv) {
  using namespace vrun;
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  // Fresh every time: a fuzzer run given this folder adds its own inputs to it.
  std::filesystem::remove_all(out / "game_file");
  std::filesystem::remove_all(out / "main_block");
  std::filesystem::create_directories(out / "game_file");
  std::filesystem::create_directories(out / "main_block");
  struct Seed {
    const char* name;
    GameData game;
  };
  // Each seed's name is both its file name and the folder entry it gets under game_file and
  // main_block.
  std::vector<Seed> seeds = {
      {"minimal", MinimalGame()}, {"full", FullGame()}, {"quiet", QuietGame()}};
  bool ok = true;
  for (const Seed& seed : seeds) {
    // The generator is re-seeded for each game, so every run writes the same bytes. The second
    // write continues the same sequence.
    std::mt19937 rng(7);
    // ok is combined with &=, so a failed write does not stop the remaining seeds.
    ok &= Save(out / "game_file" / seed.name, WriteGameData(seed.game, rng));
    CStream main;
    WriteMainBlock(main, seed.game, rng);
    ok &= Save(out / "main_block" / seed.name, main.Content());
  }
  return ok ? 0 : 1;
}
