// The free lists of recycled blocks, by size in steps of 16 bytes, and the slabs they are cut from.
#include "platform/block_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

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
// Blocks are cut from slabs of one huge page each, asked of the system as such: a large room's
// pieces then share a few translation entries instead of needing one per 4 KiB page, which a
// pass over thousands of instances would otherwise miss on for nearly every piece.
constexpr std::size_t kSlabBytes = std::size_t{2} << 20;
// How much of a slab one empty stack is refilled with at a time.
constexpr std::size_t kRefillBytes = std::size_t{16} << 10;

// The kept blocks of one size, as a stack of addresses rather than a chain through the blocks:
// taking one then reads no memory of the block itself, which is usually long gone from the
// caches (a chain would make every allocation wait on memory).
struct BlockStack {
  void** blocks;
  std::size_t count;
  std::size_t capacity;
};

// Plain data, so that it stays usable after the thread's destructors ran (static objects
// destroyed later still free their blocks: they then go to the shared blocks).
struct BlockLists {
  std::array<BlockStack, kClassCount> stacks;
  char* slabNext;  // the part of the thread's slab not cut yet
  char* slabEnd;
  bool closerRegistered;
  bool closed;
};

thread_local BlockLists tLists{};

// Slabs are never given back to the system: their blocks are kept for the next room. The blocks
// of a thread that ended wait here for any other thread.
struct SharedBlocks {
  std::mutex lock;
  std::array<std::vector<void*>, kClassCount> left;
};

SharedBlocks& Shared() {
  // Never destroyed: threads may end after static destructors ran.
  static auto* shared = new SharedBlocks;
  return *shared;
}

void LeaveToShared(std::size_t sizeClass, void* const* blocks, std::size_t count) noexcept {
  SharedBlocks& shared = Shared();
  const std::lock_guard<std::mutex> hold(shared.lock);
  try {
    shared.left[sizeClass].insert(shared.left[sizeClass].end(), blocks, blocks + count);
  } catch (const std::bad_alloc&) {
    // Out of memory while a thread ends: the blocks are lost, as freed memory would be.
  }
}

// Hands every kept block to the shared blocks when the thread ends.
struct ListsCloser {
  bool named = false;
  ~ListsCloser() {
    for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
      BlockStack& stack = tLists.stacks[sizeClass];
      if (stack.count > 0) LeaveToShared(sizeClass, stack.blocks, stack.count);
      std::free(static_cast<void*>(stack.blocks));
      stack = BlockStack{};
    }
    tLists.closed = true;
  }
};

thread_local ListsCloser tCloser;

// Names the closer, so that the thread runs it at its end, before the first block is kept.
void RegisterCloser(BlockLists& lists) {
  tCloser.named = true;
  lists.closerRegistered = true;
}

bool Grow(BlockStack& stack, std::size_t wanted) noexcept {
  std::size_t capacity = stack.capacity == 0 ? 256 : stack.capacity * 2;
  while (capacity < wanted)
    capacity *= 2;
  void* grown = std::realloc(static_cast<void*>(stack.blocks), capacity * sizeof(void*));
  if (grown == nullptr) return false;
  stack.blocks = static_cast<void**>(grown);
  stack.capacity = capacity;
  return true;
}

std::size_t ClassOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGranule;
}

char* NewSlab() {
  void* slab = std::aligned_alloc(kSlabBytes, kSlabBytes);
  if (slab == nullptr) throw std::bad_alloc();
  // Only a hint: without huge pages the slab works the same, on small pages.
  ::madvise(slab, kSlabBytes, MADV_HUGEPAGE);
  return static_cast<char*>(slab);
}

// A block of `size` bytes cut from the thread's slab (a new slab when it has too little left).
void* CutFromSlab(BlockLists& lists, std::size_t size) {
  // Blocks of whole cache lines, from four up, start on a line (see AllocateBlock).
  const std::size_t alignment =
      size >= 4 * kCacheLineBytes && size % kCacheLineBytes == 0 ? kCacheLineBytes : kGranule;
  auto at = reinterpret_cast<std::uintptr_t>(lists.slabNext);
  at = (at + alignment - 1) / alignment * alignment;
  if (lists.slabNext == nullptr || at + size > reinterpret_cast<std::uintptr_t>(lists.slabEnd)) {
    lists.slabNext = NewSlab();
    lists.slabEnd = lists.slabNext + kSlabBytes;
    at = reinterpret_cast<std::uintptr_t>(lists.slabNext);
  }
  // Blocks of a multiple of four lines lie one line apart more: side by side at a stride of a
  // power of two, the same field of every instance would fall into a few sets of the caches, and
  // a pass over a large room would keep evicting itself.
  const std::size_t stride = size % (4 * kCacheLineBytes) == 0 ? size + kCacheLineBytes : size;
  lists.slabNext = reinterpret_cast<char*>(at + stride);
  return reinterpret_cast<void*>(at);
}

// Takes one block for the empty stack of a size, and fills the stack: with the blocks other
// threads left when there are some, else with blocks cut from the thread's slab.
[[gnu::noinline]] void* Refill(BlockLists& lists, std::size_t sizeClass) {
  BlockStack& stack = lists.stacks[sizeClass];
  // A thread past its end keeps no blocks any more; it takes them one at a time.
  const bool keeping = !lists.closed;
  if (keeping && !lists.closerRegistered) RegisterCloser(lists);
  {
    SharedBlocks& shared = Shared();
    const std::lock_guard<std::mutex> hold(shared.lock);
    std::vector<void*>& left = shared.left[sizeClass];
    if (!left.empty()) {
      void* block = left.back();
      left.pop_back();
      if (keeping && stack.capacity == 0) Grow(stack, 1);
      const std::size_t moved = keeping ? std::min(left.size(), stack.capacity) : 0;
      std::copy(left.end() - static_cast<std::ptrdiff_t>(moved), left.end(), stack.blocks);
      left.resize(left.size() - moved);
      stack.count = moved;
      return block;
    }
  }
  const std::size_t size = (sizeClass + 1) * kGranule;
  void* taken = CutFromSlab(lists, size);
  if (!keeping) return taken;
  const std::size_t more = kRefillBytes / size;
  if (more > 0 && stack.capacity < more) Grow(stack, more);
  const std::size_t count = std::min(more, stack.capacity);
  // Stacked so that they are taken in address order.
  for (std::size_t i = count; i > 0; --i)
    stack.blocks[i - 1] = CutFromSlab(lists, size);
  stack.count = count;
  return taken;
}

[[gnu::noinline]] void FreeBlockSlow(void* block, std::size_t bytes) noexcept {
  if (bytes > kLargestPooled) {
    std::free(block);
    return;
  }
  BlockLists& lists = tLists;
  const std::size_t sizeClass = ClassOf(bytes);
  BlockStack& stack = lists.stacks[sizeClass];
  if (!lists.closed) {
    if (!lists.closerRegistered) RegisterCloser(lists);
    if (stack.count < stack.capacity || Grow(stack, stack.count + 1)) {
      stack.blocks[stack.count++] = block;
      return;
    }
  }
  LeaveToShared(sizeClass, &block, 1);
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

void* AllocateBlock(std::size_t bytes) {
  if (bytes > kLargestPooled) return AllocateFromSystem(bytes);
  const std::size_t sizeClass = ClassOf(bytes);
  BlockLists& lists = tLists;
  BlockStack& stack = lists.stacks[sizeClass];
  if (stack.count > 0) {
    void* block = stack.blocks[--stack.count];
    // A kept block was last touched long ago, and whoever takes it writes it whole: the one
    // after next of this size is fetched now, every line of it, so that filling it does not
    // wait on memory line by line.
    if (stack.count > 1) {
      const auto* ahead = static_cast<const char*>(stack.blocks[stack.count - 2]);
      const std::size_t size = (sizeClass + 1) * kGranule;
      for (std::size_t at = 0; at < size; at += kCacheLineBytes)
        __builtin_prefetch(ahead + at, 1, 3);
    }
    return block;
  }
  return Refill(lists, sizeClass);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes <= kLargestPooled) {
    BlockStack& stack = tLists.stacks[ClassOf(bytes)];
    // A stack with room implies lists that are open and a closer already named.
    if (stack.count < stack.capacity) {
      stack.blocks[stack.count++] = block;
      return;
    }
  }
  FreeBlockSlow(block, bytes);
}

#endif

}  // namespace vrun
