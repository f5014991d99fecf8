// The plain (already unscrambled) main block of the game data: filler, the ignored flag, game
// id, GUID and the sixteen sections. The game file reader calls it after unscrambling; the
// fuzz target and tests call it directly to reach the section readers without a scrambled file.
#pragma once

#include <random>

#include "resources/game_file.h"

namespace vrun {

// Reads the main block from the stream's position into `game`, telling `observer` each section
// as it starts. Returns ResourceData or ExtensionPackages when a section rejects its data;
// short or damaged data throws StreamError and `game` may then be partly filled.
LoadFailure ReadMainBlock(CStream& main, GameData& game, LoadObserver* observer = nullptr);

// All-or-nothing form for a stream that holds only a main block: damaged data gives Corrupted,
// and on any failure `game` is left as it was.
LoadFailure ReadPlainMainBlock(CStream& main, GameData& game);

// Writes the plain main block that ReadMainBlock reads; the filler comes from rng.
void WriteMainBlock(CStream& main, const GameData& game, std::mt19937& rng);

}  // namespace vrun
