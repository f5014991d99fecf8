// Runs of compressed blocks: large runs are inflated on worker threads, but blocks and errors
// reach the caller in stream order, as a plain loop would give them.
#include "runner/compressed_blocks.h"

#include <gtest/gtest.h>

#include <random>

namespace vrun {
namespace {

// Enough incompressible bytes that the run is inflated in parallel.
Bytes Noise(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes bytes(size);
  for (auto& b : bytes)
    b = static_cast<std::uint8_t>(rng());
  return bytes;
}

struct BlockRun {
  CStream stream;
  std::vector<Bytes> blocks;
};

BlockRun MakeRun(bool large) {
  BlockRun run;
  for (unsigned i = 0; i < 4; ++i) {
    run.blocks.push_back(Noise(large ? (2u << 20) : 100, i));
    run.stream.WriteCompressedSubStream(run.blocks.back());
  }
  run.stream.WriteInteger(77);
  run.stream.Seek(0);
  return run;
}

TEST(CompressedBlocks, DeliversEveryBlockInOrder) {
  for (bool large : {false, true}) {
    BlockRun run = MakeRun(large);
    std::vector<Bytes> seen;
    EXPECT_TRUE(ReadCompressedBlocks(run.stream, 4, [&](std::size_t index, CStream& block) {
      EXPECT_EQ(index, seen.size());
      seen.push_back(block.Content());
      return true;
    }));
    EXPECT_EQ(seen, run.blocks);
    EXPECT_EQ(run.stream.ReadInteger(), 77);  // the stream stands after the last block
  }
}

TEST(CompressedBlocks, ErrorsSurfaceWhereAPlainLoopMeetsThem) {
  for (bool large : {false, true}) {
    BlockRun run = MakeRun(large);
    // Damage the third block's zlib data; stop at the second: no error is seen.
    Bytes damaged = run.stream.Content();
    std::size_t third = 0;
    {
      CStream probe(damaged);
      probe.ReadBlockView();
      probe.ReadBlockView();
      third = probe.Position() + 4;
    }
    damaged[third + 10] ^= 0xFF;
    damaged[third + 11] ^= 0xFF;

    CStream stopEarly(damaged);
    EXPECT_FALSE(
        ReadCompressedBlocks(stopEarly, 4, [](std::size_t index, CStream&) { return index < 1; }));

    CStream readOn(damaged);
    std::size_t consumed = 0;
    EXPECT_THROW(ReadCompressedBlocks(readOn, 4,
                                      [&](std::size_t, CStream&) {
                                        ++consumed;
                                        return true;
                                      }),
                 StreamError);
    EXPECT_EQ(consumed, 2u);

    // Asking for more blocks than there are: all real ones first, then the short read.
    BlockRun shortRun = MakeRun(large);
    consumed = 0;
    EXPECT_THROW(ReadCompressedBlocks(shortRun.stream, 6,
                                      [&](std::size_t, CStream&) {
                                        ++consumed;
                                        return true;
                                      }),
                 StreamError);
    EXPECT_EQ(consumed, 4u);  // the fifth "block" claims 77 bytes that are not there
  }
}

}  // namespace
}  // namespace vrun
