// Reading a whole game file (locating the data, the plain header, the scrambled main block and
// its sixteen sections) and writing one back in the same format.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "resources/game_data.h"

namespace vrun {

enum class LoadFailure {
  None,
  CannotRead,         // the file cannot be read
  NotValid,           // no magic number at any offset
  WrongVersion,       // header version is not 800
  ResourceData,       // a section or record was rejected
  ExtensionPackages,  // an extension package was rejected
  Corrupted,          // short data or a damaged compressed block
};

// The messages shown for a failure, in the order they are shown.
std::vector<std::string> LoadFailureMessages(LoadFailure failure);

// Told about the load's progress; start-up shows the loading window with it.
class LoadObserver {
 public:
  virtual ~LoadObserver() = default;
  // The header and settings are read; the main block comes next.
  virtual void HeaderRead(const GameData& /*game*/) {}
  virtual void Progress(int /*percent*/, std::string_view /*text*/) {}
};

// Reads the game data from the bytes of a game file (or of a runner with the data appended).
// The file's content is used up (its main block is unscrambled in place). On failure `game`
// is left as it was.
LoadFailure ReadGameFile(CStream& file, GameData& game, LoadObserver* observer = nullptr);
// Runs `read` into a fresh GameData: short or damaged data (and an allocation that fails)
// becomes Corrupted, and only a successful read replaces `game`.
LoadFailure ReadAllOrNothing(GameData& game,
                             const std::function<LoadFailure(GameData& loaded)>& read);
LoadFailure LoadGameFile(const std::string& path, GameData& game, LoadObserver* observer = nullptr);

// The game data from the magic number on, with a main block scrambled by a fresh table from rng.
Bytes WriteGameData(const GameData& game, std::mt19937& rng);
// A whole game file: `prefix` (a runner's bytes, or nothing), zero padding up to the first
// offset of the form 699392 + k * 10000 at or after it, then the game data.
Bytes WriteGameFile(const GameData& game, std::mt19937& rng, const Bytes& prefix = {});
bool SaveGameFile(const std::string& path, const GameData& game, std::mt19937& rng,
                  const Bytes& prefix = {});

}  // namespace vrun
