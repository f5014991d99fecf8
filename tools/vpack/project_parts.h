// The pieces of the project folder, each written into and read from the folder's root. Every
// writer is deterministic (the same game gives the same bytes); every reader throws
// ProjectError naming the file and member at fault, and treats a missing optional file or
// folder as empty.
#pragma once

#include <filesystem>

#include "resources/game_data.h"

namespace vrun {

// game.json (header and main-block values, settings), settings/*.bmp, d3dx-library.bin.
void WriteGameJson(const GameData& game, const std::filesystem::path& root);
void ReadGameJson(const std::filesystem::path& root, GameData& game);

// <kind>/index.json and <kind>/<index>-<name>.bin for each resource table.
void WriteResourceTables(const GameData& game, const std::filesystem::path& root);
void ReadResourceTables(const std::filesystem::path& root, GameData& game);

// extensions/index.json, extensions/<package>/package.json and the packages' files.
void WriteExtensions(const GameData& game, const std::filesystem::path& root);
void ReadExtensions(const std::filesystem::path& root, GameData& game);

// constants.json, library-init/<n>.txt, game-info.json and game-info.rtf.
void WriteGameTexts(const GameData& game, const std::filesystem::path& root);
void ReadGameTexts(const std::filesystem::path& root, GameData& game);

// included/<n>-<name>.json and included/data/.
void WriteIncludedFiles(const GameData& game, const std::filesystem::path& root);
void ReadIncludedFiles(const std::filesystem::path& root, GameData& game);

}  // namespace vrun
