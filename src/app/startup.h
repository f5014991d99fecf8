// The start-up sequence of a run: the temporary folder, secure mode, finding and loading the
// game data with the loading window, the preparation steps, the game loop, and the clean-up.
#pragma once

#include "app/command_line.h"

namespace vrun {

// Runs the game the options name and returns the process's exit status: 0 when the game
// ended normally, 1 when loading failed or a fatal error ended it.
int RunGame(const RunOptions& options);

}  // namespace vrun
