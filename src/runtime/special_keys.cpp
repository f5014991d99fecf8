// Matching the last key against the special keys, and their file names.
#include "runtime/special_keys.h"

#include <limits>
#include <system_error>

namespace vrun {

SpecialKey FindSpecialKey(std::int32_t lastKey, const CGameSettings& settings) {
  struct Entry {
    std::int32_t keyCode;
    bool CGameSettings::*setting;
    SpecialKey key;
  };
  // Rows are tried in order, and the first match wins. The two rows for F5 and F6 share the
  // keyF5F6 setting, so one switch turns both on.
  static constexpr Entry kTable[] = {
      {112, &CGameSettings::keyF1, SpecialKey::GameInformation},
      {27, &CGameSettings::keyEscape, SpecialKey::EndGame},
      {115, &CGameSettings::keyF4, SpecialKey::ToggleFullScreen},
      {116, &CGameSettings::keyF5F6, SpecialKey::SaveGame},
      {117, &CGameSettings::keyF5F6, SpecialKey::LoadGame},
      {120, &CGameSettings::keyF9, SpecialKey::Screenshot},
  };
  for (const Entry& entry : kTable) {
    // The member pointer reads that row's bool from the settings.
    if (entry.keyCode == lastKey && settings.*entry.setting) return entry.key;
  }
  return SpecialKey::None;
}

std::string SaveGameFileName(std::int32_t gameId) {
  return "_save" + std::to_string(gameId) + ".sav";
}

std::filesystem::path FirstFreeScreenshotPath(const std::filesystem::path& folder) {
  std::int32_t number = 100;
  std::filesystem::path path;
  for (;;) {
    path = folder / ("screenshot" + std::to_string(number) + ".png");
    std::error_code error;
    // An error from exists counts as no file. At the int32 maximum that path is returned even if
    // it exists, so the loop always ends.
    if (!std::filesystem::exists(path, error) || number == std::numeric_limits<std::int32_t>::max())
      return path;
    ++number;
  }
}

}  // namespace vrun
