// Finding the game data file.
#include "app/game_location.h"

#include <filesystem>

namespace vrun {

std::string GameDataPath(const std::string& gamePath) {
  if (!gamePath.empty()) return gamePath;
  std::error_code error;
  // Without a game path the data is read from this executable, found through /proc/self/exe; if
  // that link cannot be read, the link path itself is used.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("/proc/self/exe") : self.string();
}

std::string ApplicationTitle(const std::string& path) {
  // Only the last extension goes: "/g/my.game.exe" gives "my.game".
  return std::filesystem::path(path).stem().string();
}

}  // namespace vrun
