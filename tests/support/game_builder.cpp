// Game files for tests.
#include "support/game_builder.h"

#include <filesystem>
#include <random>

#include <unistd.h>

namespace vrun::test {

// The game mixes present, empty and unnamed entries: the sprite table has a null slot between two
// named ones, the only trigger has an empty name, and the one included file carries its two bytes
// inline. Tests that load it therefore meet gaps, blank names and embedded file data in a single
// file.
GameData SmallGame() {
  GameData game;
  game.gameId = 42;
  game.guid[3] = 9;
  game.d3dxLibrary = Bytes(300, 7);
  game.constants = {{"max_speed", "8"}, {"title", "\"Hello\""}};
  game.sprites.slots = {SpriteTable::Slot{"spr_a", CSprite{}}, std::nullopt,
                        SpriteTable::Slot{"spr_c", CSprite{}}};
  game.triggers.slots = {TriggerTable::Slot{"", CTrigger{}}};
  game.rooms.slots = {RoomTable::Slot{"room0", CRoom{}}};
  game.lastInstanceId = 100005;
  game.lastTileId = 10000003;
  CDataFile file;
  file.fileName = "readme.txt";
  file.hasData = true;
  file.dataIncluded = true;
  file.data = Bytes{'h', 'i'};
  file.size = 2;
  file.exportKind = 0;
  game.includedFiles.push_back(file);
  game.gameInfo.caption = "About";
  game.gameInfo.text = "{\\rtf1 hello}";
  game.libraryInitCode = {"", "x = 1"};
  game.roomOrder = {0};
  return game;
}

// The seed is fixed, so the same game and tweaks always give the same scramble table and the same
// bytes. Every default tweak reproduces a valid file, and each tweak alters only its own field.
Bytes BuildGameFile(const GameData& game, const GameTweaks& tweaks) {
  std::mt19937 rng(12345);
  CStream out;
  out.Seek(tweaks.magicOffset);
  out.WriteInteger(kGameMagic);
  out.WriteInteger(tweaks.headerVersion);
  out.WriteBoolean(game.debugMode);
  // Settings are written to their own stream first so that their leading integer can be
  // overwritten with the tweaked version after the normal writer has run.
  CStream settings;
  WriteGameSettings(settings, game.settings);
  settings.Seek(0);
  settings.WriteInteger(tweaks.settingsVersion);
  out.WriteBuffer(settings.Data(), settings.Size());
  out.WriteString(game.d3dxFileName);
  out.WriteCompressedSubStream(game.d3dxLibrary);

  CStream main;
  main.WriteInteger(2);
  main.WriteInteger(11);
  main.WriteInteger(22);
  main.WriteBoolean(game.mainFlag);
  main.WriteInteger(game.gameId);
  main.WriteBuffer(game.guid.data(), game.guid.size());
  // Each section is its version integer followed by its body, and a tweak can replace either one
  // independently. This indexes the 16-entry tweak arrays by section number, so it needs
  // GameSections() to have at most 16 entries.
  for (std::size_t i = 0; i < GameSections().size(); ++i) {
    const SectionDef& section = GameSections()[i];
    main.WriteInteger(tweaks.sectionVersions[i].value_or(section.version));
    if (tweaks.sectionBodies[i]) {
      tweaks.sectionBodies[i](main);
    } else {
      section.write(main, game);
    }
  }
  // The mainBlock hook sees the finished plain bytes of every section before scrambling, so a
  // corruption lands exactly where the reader will find it after unscrambling.
  Bytes plain = main.TakeContent();
  if (tweaks.mainBlock) tweaks.mainBlock(plain);
  std::uint8_t table[256];
  RandomScrambleTable(rng, table);
  ScrambleGameData(plain, table, 1, 3, rng, out);
  return out.TakeContent();
}

// The folder name includes the process id, so parallel test processes never share files. Within
// one process, a second call with the same name overwrites the earlier file, and
// create_directories leaves an existing folder as it is.
std::string WriteTempFile(const std::string& name, const Bytes& bytes) {
  auto folder = std::filesystem::temp_directory_path() / ("vrun-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string path = (folder / name).string();
  CStream(bytes).SaveToFile(path);
  return path;
}

}  // namespace vrun::test
