// The game that the loading benchmark loads: many large sprite records of deterministic,
// poorly compressible bytes; and the walk that finds every compressed block of its file.
#pragma once

#include <cstddef>
#include <vector>

#include "resources/game_data.h"

namespace vrun {

// A one-room game with `slots` sprite records of `slotBytes` bytes each.
GameData LargeGame(std::size_t slots, std::size_t slotBytes);

// Every non-empty compressed block of a game file made from LargeGame (header blocks and each
// resource entry), in file order. Unscrambles the main block to find them.
std::vector<Bytes> CollectCompressedBlocks(CStream& file);

}  // namespace vrun
