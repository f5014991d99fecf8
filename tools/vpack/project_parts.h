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

// fonts/index.json, fonts/<index>-<name>.json and the glyph sheets as .png.
void WriteFonts(const GameData& game, const std::filesystem::path& root);
void ReadFonts(const std::filesystem::path& root, GameData& game);

// sprites/index.json, sprites/<n>-<name>.json with one PNG per frame (and the masks that
// settings cannot rebuild); backgrounds/index.json, backgrounds/<n>-<name>.json and .png.
void WriteSprites(const GameData& game, const std::filesystem::path& root);
void ReadSprites(const std::filesystem::path& root, GameData& game);
void WriteBackgrounds(const GameData& game, const std::filesystem::path& root);
void ReadBackgrounds(const std::filesystem::path& root, GameData& game);

// triggers/, sounds/, paths/ and rooms/: index.json and one JSON file (a folder for a room) per
// resource, code as .txt files, a sound's data as its own file. Rooms are read last: their
// stretched layers take their scales from the backgrounds.
void WriteTriggers(const GameData& game, const std::filesystem::path& root);
void ReadTriggers(const std::filesystem::path& root, GameData& game);
void WriteSounds(const GameData& game, const std::filesystem::path& root);
void ReadSounds(const std::filesystem::path& root, GameData& game);
void WritePaths(const GameData& game, const std::filesystem::path& root);
void ReadPaths(const std::filesystem::path& root, GameData& game);
void WriteRooms(const GameData& game, const std::filesystem::path& root);
void ReadRooms(const std::filesystem::path& root, GameData& game);

// objects/index.json, objects/<index>-<name>.json and the code of their actions as .txt.
void WriteObjects(const GameData& game, const std::filesystem::path& root);
void ReadObjects(const std::filesystem::path& root, GameData& game);

// time-lines/index.json, time-lines/<index>-<name>.json and their code as .txt.
void WriteTimeLines(const GameData& game, const std::filesystem::path& root);
void ReadTimeLines(const std::filesystem::path& root, GameData& game);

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
