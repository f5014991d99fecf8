// The recycled blocks: every size comes back usable, blocks of whole cache lines start on one
// (the instances' layout counts on it), and the blocks of a thread that ended are used again.
#include "platform/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace vrun {
namespace {

TEST(BlockPool, BlocksOfWholeLinesStartOnALine) {
  for (const std::size_t bytes : {256U, 320U, 512U, 1024U, 2048U, 4096U}) {
    std::vector<void*> blocks;
    // Enough of them that freed blocks are taken again from the lists as well.
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 40; ++i)
        blocks.push_back(AllocateBlock(bytes));
      for (void* block : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0U) << bytes << " bytes";
        std::memset(block, 0xA5, bytes);
      }
      for (void* block : blocks)
        FreeBlock(block, bytes);
      blocks.clear();
    }
  }
}

TEST(BlockPool, EverySizeComesBackWhole) {
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t bytes = 0; bytes <= 2100; bytes += 7) {
    void* block = AllocateBlock(bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, static_cast<int>(bytes & 0xFF), bytes);
    blocks.emplace_back(block, bytes);
  }
  for (const auto& [block, bytes] : blocks) {
    const auto* first = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
      ASSERT_EQ(first[i], bytes & 0xFF) << bytes << " bytes";
    FreeBlock(block, bytes);
  }
}

TEST(BlockPool, BlocksOfAnEndedThreadAreTakenByAnother) {
  if (!kBlocksRecycled) GTEST_SKIP() << "blocks go straight to malloc and free";
  // A size no other test uses, so that this thread's own list of it holds nothing to speak of.
  constexpr std::size_t kBytes = 1936;
  std::set<void*> left;
  std::thread([&] {
    std::vector<void*> blocks;
    for (int i = 0; i < 16; ++i)
      blocks.push_back(AllocateBlock(kBytes));
    left.insert(blocks.begin(), blocks.end());
    for (void* block : blocks)
      FreeBlock(block, kBytes);
  }).join();

  std::vector<void*> taken;
  std::size_t found = 0;
  for (int i = 0; i < 1000 && found < left.size(); ++i) {
    taken.push_back(AllocateBlock(kBytes));
    found += left.count(taken.back());
  }
  EXPECT_EQ(found, left.size());
  for (void* block : taken)
    FreeBlock(block, kBytes);
}

}  // namespace
}  // namespace vrun
