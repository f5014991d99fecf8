// The special keys that the game settings switch on (F1, Escape, F4, F5, F6, F9) and the file
// names that F5, F6 and F9 use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "runner/settings.h"

namespace vrun {

enum class SpecialKey {
  None,
  GameInformation,
  EndGame,
  ToggleFullScreen,
  SaveGame,
  LoadGame,
  Screenshot
};

// The special key that the last key pressed is, when its setting is on; the first in the order
// F1, Escape, F4, F5, F6, F9 wins.
SpecialKey FindSpecialKey(std::int32_t lastKey, const CGameSettings& settings);

// "_save" + game id + ".sav"
std::string SaveGameFileName(std::int32_t gameId);

// folder / "screenshot<n>.png" for the first n from 100 upwards with no such file.
std::filesystem::path FirstFreeScreenshotPath(const std::filesystem::path& folder);

}  // namespace vrun
