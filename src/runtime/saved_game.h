// Saved games: the file that game_save writes and game_load reads, built whole in memory and
// read in two stages. Reading checks the whole file into new rooms, instances, loop values and
// a new global store; only a file that passed every check replaces the running state, so a
// damaged or foreign file leaves the game as it was. Writing to disk goes through a temporary
// file in the target's folder that is renamed over the target.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "resources/game_data.h"
#include "runtime/instance.h"
#include "runtime/run_room.h"
#include "script/globals.h"

namespace vrun {

class CGameRuntime;
class CStream;

inline constexpr std::int32_t kSavedGameVersion = 540;

// A saved game read and checked, waiting to replace the running state.
struct CStagedGame {
  std::int32_t currentRoomIndex = -1;
  std::int32_t transitionKind = 0;
  std::int32_t score = 0;
  std::int32_t lives = 0;
  double health = 0;
  std::int32_t cursorSprite = -1;
  std::int32_t cursorFrame = 0;
  bool automaticDraw = true;
  CGlobalStore globals;
  std::vector<std::unique_ptr<CRunRoom>> rooms;  // empty slots are null
  std::int32_t lastInstanceId = 0;
  std::int32_t lastTileId = 0;
};

enum class SavedGameStatus : std::uint8_t { Ok, OtherVersion, OtherGame, Damaged };

// The whole file for the running game's present state.
std::vector<std::uint8_t> WriteSavedGame(CGameRuntime& game);
// The same written into `buffer`, emptied first but keeping its memory, so that saving again
// and again neither allocates nor clears it again; the bytes stay valid until it changes.
std::span<const std::uint8_t> WriteSavedGameInto(CGameRuntime& game, CStream& buffer);

// Reads and checks the file for `game` into `staged`; instances are made with `tables`, which
// must outlive them. Anything but Ok leaves `staged` unusable and changes nothing else.
SavedGameStatus ReadSavedGame(std::span<const std::uint8_t> bytes, const GameData& game,
                              const InstanceTables& tables, CStagedGame& staged);

// Replaces the running state with a staged game. No event is performed.
void ApplySavedGame(CGameRuntime& game, CStagedGame&& staged);

// Writes the bytes to `path` through a temporary file in the same folder, flushed to disk and
// renamed over the target; on failure the temporary file is removed and the target untouched.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// game_save: secure-mode check, then the file written; failures reported (non-fatal). The
// runner's own save key names its file in the game's folder itself and skips the check.
bool SaveGameToFile(CGameRuntime& game, const std::string& name, bool checkSecureMode = true);
// game_load as the loop carries it out: nothing when the file does not exist; failures and
// refused files reported (non-fatal) with the running game unchanged.
bool LoadGameFromFile(CGameRuntime& game, const std::string& name);

// The texts of the refusals.
inline constexpr const char* kOtherVersionMessage = "Cannot load game saved with other version.";
inline constexpr const char* kOtherGameMessage = "This is a save file for a different game!";
inline constexpr const char* kDamagedPrefix = "The saved game file is damaged: ";

}  // namespace vrun
