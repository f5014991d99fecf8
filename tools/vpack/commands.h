// The three vpack commands, apart from the command line so that tests can call them. Each
// returns the exit status: 0 on success, 1 on failure after a message on `err`.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "resources/game_data.h"

namespace vrun {

inline constexpr const char* kGameFileExtension = ".vgame";

struct BuildOptions {
  std::filesystem::path projectFolder;
  std::optional<std::filesystem::path> output;  // default: DefaultOutputPath(projectFolder)
  std::optional<std::filesystem::path> runner;  // its bytes go first; the result is executable
};

// The folder's name with ".vgame", beside the folder.
std::filesystem::path DefaultOutputPath(const std::filesystem::path& projectFolder);

int RunBuild(const BuildOptions& options, std::ostream& out, std::ostream& err);
int RunUnpack(const std::filesystem::path& gameFile, const std::filesystem::path& folder,
              std::ostream& out, std::ostream& err);
int RunInfo(const std::filesystem::path& gameFile, std::ostream& out, std::ostream& err);

// The lines `vpack info` prints for a game.
std::vector<std::string> DescribeGame(const GameData& game);

}  // namespace vrun
