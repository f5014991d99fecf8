// Where the game data comes from: the named game file, or this program's own executable.
#pragma once

#include <string>

namespace vrun {

// The file to read the game data from.
std::string GameDataPath(const std::string& gamePath);

// The application title: the file's name without its folder and extension.
std::string ApplicationTitle(const std::string& path);

}  // namespace vrun
