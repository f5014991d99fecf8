// The games that the loading benchmark loads: many large raw records of deterministic, poorly
// compressible bytes, or many sprite frames and backgrounds; and the walk that finds every
// compressed block of their files.
#pragma once

#include <cstddef>
#include <vector>

#include "resources/game_data.h"

namespace vrun {

// A one-room game with `slots` raw records (in the sound table) of `slotBytes` bytes each.
GameData LargeGame(std::size_t slots, std::size_t slotBytes);

// A one-room game of pictures: `frames` sprite frames of frameSide × frameSide (ten frames a
// sprite, a precise mask for each) and `backgrounds` backgrounds of backgroundSide squared.
// The pixels are smooth shapes with a little noise, which deflate about as real art does.
GameData LargeImageGame(std::size_t frames, std::int32_t frameSide, std::size_t backgrounds,
                        std::int32_t backgroundSide);

// Every non-empty compressed block of a game file made from LargeGame (header blocks and each
// resource entry), in file order. Unscrambles the main block to find them.
std::vector<Bytes> CollectCompressedBlocks(CStream& file);

}  // namespace vrun
