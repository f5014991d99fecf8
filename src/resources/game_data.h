// GameData: everything a game file holds, from the plain header to the room order, and the
// table of the sixteen sections through which it is read and written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/background.h"
#include "resources/extension_package.h"
#include "resources/font.h"
#include "resources/object.h"
#include "resources/path.h"
#include "resources/raw_table.h"
#include "resources/room.h"
#include "resources/sound.h"
#include "resources/sprite.h"
#include "resources/time_line.h"
#include "resources/trigger.h"
#include "runner/data_file.h"
#include "runner/game_info.h"
#include "runner/settings.h"

namespace vrun {

inline constexpr std::int32_t kGameMagic = 1234321;
inline constexpr std::int32_t kGameVersion = 800;
inline constexpr std::size_t kFirstDataOffset = 699392;
inline constexpr std::size_t kDataOffsetStep = 10000;

struct CConstantDef {
  std::string name;
  std::string value;
  bool operator==(const CConstantDef&) const = default;
};

struct GameData {
  // Plain header.
  bool debugMode = false;
  CGameSettings settings;
  std::string d3dxFileName = "D3DX8.dll";
  Bytes d3dxLibrary;

  // Main block.
  bool mainFlag = false;  // read and ignored by the runner
  std::int32_t gameId = 0;
  std::array<std::uint8_t, 16> guid{};

  std::vector<CExtensionPackage> extensions;
  TriggerTable triggers;
  std::vector<CConstantDef> constants;
  SoundTable sounds;
  SpriteTable sprites;
  BackgroundTable backgrounds;
  PathTable paths;
  RawResourceTable scripts;
  FontTable fonts;
  TimeLineTable timeLines;
  ObjectTable objects;
  RoomTable rooms;
  std::int32_t lastInstanceId = 100000;
  std::int32_t lastTileId = 10000000;
  std::vector<CDataFile> includedFiles;
  CGameInfo gameInfo;
  std::vector<std::string> libraryInitCode;
  std::vector<std::int32_t> roomOrder;

  bool operator==(const GameData&) const = default;
};

// One of the sixteen sections: where the loading bar stands, what it says, the version the
// section must carry, and how the section is read and written.
struct SectionDef {
  int progress;
  const char* text;
  std::int32_t version;
  bool (*read)(CStream& stream, GameData& game);  // false: a record was rejected
  void (*write)(CStream& stream, const GameData& game);
};

// The sections in the order they stand in the main block.
const std::array<SectionDef, 16>& GameSections();

}  // namespace vrun
