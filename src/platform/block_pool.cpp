// The free lists of recycled blocks, by size in steps of 16 bytes.
#include "platform/block_pool.h"

#include <array>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define VRUN_BLOCKS_UNPOOLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRUN_BLOCKS_UNPOOLED 1
#endif
#endif

namespace vrun {

namespace {

// Blocks of whole cache lines (from four up) start on a line: an object laid out with its busy
// fields first, like an instance, then finds them in as few lines as possible.
void* AllocateFromSystem(std::size_t bytes) {
  const bool lines = bytes >= 4 * kCacheLineBytes && bytes % kCacheLineBytes == 0;
  void* block =
      lines ? std::aligned_alloc(kCacheLineBytes, bytes) : std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

#ifndef VRUN_BLOCKS_UNPOOLED

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 2048;
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
// What one thread's lists keep at most: enough for the pieces of a room of many thousand
// instances, so that the next room (or the next loaded game) reuses them.
constexpr std::size_t kKeptBytes = std::size_t{96} << 20;

// The kept blocks of one size, as a stack of addresses rather than a chain through the blocks:
// taking one then reads no memory of the block itself, which is usually long gone from the
// caches (a chain would make every allocation wait on memory).
struct BlockStack {
  void** blocks;
  std::size_t count;
  std::size_t capacity;
};

// Plain data, so that it stays usable after the thread's destructors ran (static objects
// destroyed later still free their blocks: they then go to free).
struct BlockLists {
  std::array<BlockStack, kClassCount> stacks;
  std::size_t keptBytes;
  bool closerRegistered;
  bool closed;
};

thread_local BlockLists tLists{};

// Gives every kept block back to the system when the thread ends.
struct ListsCloser {
  bool named = false;
  ~ListsCloser() {
    for (BlockStack& stack : tLists.stacks) {
      for (std::size_t i = 0; i < stack.count; ++i)
        std::free(stack.blocks[i]);
      std::free(static_cast<void*>(stack.blocks));
      stack = BlockStack{};
    }
    tLists.keptBytes = 0;
    tLists.closed = true;
  }
};

thread_local ListsCloser tCloser;

// Names the closer, so that the thread runs it at its end, before the first block is kept.
void RegisterCloser(BlockLists& lists) {
  tCloser.named = true;
  lists.closerRegistered = true;
}

bool Grow(BlockStack& stack) noexcept {
  const std::size_t capacity = stack.capacity == 0 ? 256 : stack.capacity * 2;
  void* grown = std::realloc(static_cast<void*>(stack.blocks), capacity * sizeof(void*));
  if (grown == nullptr) return false;
  stack.blocks = static_cast<void**>(grown);
  stack.capacity = capacity;
  return true;
}

std::size_t ClassOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGranule;
}

#endif

}  // namespace

#ifdef VRUN_BLOCKS_UNPOOLED

void* AllocateBlock(std::size_t bytes) {
  return AllocateFromSystem(bytes);
}

void FreeBlock(void* block, std::size_t) noexcept {
  std::free(block);
}

#else

// The rare paths stay out of line, so that the common ones (a block taken from or put on a
// stack) compile to a few instructions that save no registers.
namespace {

[[gnu::noinline]] void FreeBlockSlow(void* block, std::size_t bytes) noexcept {
  BlockLists& lists = tLists;
  const std::size_t sizeClass = ClassOf(bytes);
  const std::size_t size = (sizeClass + 1) * kGranule;
  if (bytes > kLargestPooled || lists.closed || lists.keptBytes + size > kKeptBytes) {
    std::free(block);
    return;
  }
  if (!lists.closerRegistered) RegisterCloser(lists);
  BlockStack& stack = lists.stacks[sizeClass];
  if (stack.count == stack.capacity && !Grow(stack)) {
    std::free(block);
    return;
  }
  stack.blocks[stack.count++] = block;
  lists.keptBytes += size;
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes > kLargestPooled) return AllocateFromSystem(bytes);
  const std::size_t sizeClass = ClassOf(bytes);
  BlockLists& lists = tLists;
  BlockStack& stack = lists.stacks[sizeClass];
  if (stack.count > 0) {
    void* block = stack.blocks[--stack.count];
    // The next block of this size is fetched now, so that its first use does not wait.
    if (stack.count > 0) __builtin_prefetch(stack.blocks[stack.count - 1], 1, 3);
    lists.keptBytes -= (sizeClass + 1) * kGranule;
    return block;
  }
  return AllocateFromSystem((sizeClass + 1) * kGranule);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes <= kLargestPooled) {
    BlockLists& lists = tLists;
    const std::size_t sizeClass = ClassOf(bytes);
    const std::size_t size = (sizeClass + 1) * kGranule;
    BlockStack& stack = lists.stacks[sizeClass];
    // A stack with room implies lists that are open and a closer already named.
    if (stack.count < stack.capacity && lists.keptBytes + size <= kKeptBytes) {
      stack.blocks[stack.count++] = block;
      lists.keptBytes += size;
      return;
    }
  }
  FreeBlockSlow(block, bytes);
}

#endif

}  // namespace vrun
