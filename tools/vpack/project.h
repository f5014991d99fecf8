// The project folder: a game as readable files for people and for version control, and the
// conversion between it and GameData. Reading a folder and loading the game built from it
// give equal GameData; writing a game and reading it back gives the same game.
#pragma once

#include <filesystem>

#include "resources/game_data.h"
#include "vpack/project_io.h"

namespace vrun {

// Writes the game as a project folder at `folder`, which must not exist yet or be an empty
// folder. The folder appears complete or not at all: it is written beside under a temporary
// name and renamed. Throws ProjectError.
void WriteProject(const GameData& game, const std::filesystem::path& folder);

// Writes the project's files into `root`, an existing empty folder.
void WriteProjectFiles(const GameData& game, const std::filesystem::path& root);

// Reads a project folder. Throws ProjectError naming the file and member at fault.
GameData ReadProject(const std::filesystem::path& folder);

}  // namespace vrun
