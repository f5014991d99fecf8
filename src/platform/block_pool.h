// Recycled small blocks: the memory of instances, variable lists, arrays and strings is taken
// from and given back to free lists by size instead of going to malloc and free piece by piece,
// so that a room of many instances is made and freed cheaply, and freeing thousands of pieces
// does not leave the system allocator merging them all when the next large request comes.
//
// An empty list is filled with blocks cut from slabs of one huge page each (2 MiB), so that the
// pieces of a large room share a few address-translation entries. Slabs are never given back to
// the system: what a room used is kept for the next room or loaded game. Each thread has its own
// lists; a block may be freed on any thread, and the blocks of a thread that ends are left to
// the others. Blocks larger than 2 KiB go to malloc and free. Under AddressSanitizer every block
// goes straight to malloc and free, so stale uses stay caught.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VRUN_BLOCKS_UNPOOLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRUN_BLOCKS_UNPOOLED 1
#endif
#endif

namespace vrun {

#ifdef VRUN_BLOCKS_UNPOOLED
inline constexpr bool kBlocksRecycled = false;
#else
inline constexpr bool kBlocksRecycled = true;
#endif

inline constexpr std::size_t kCacheLineBytes = 64;

// `bytes` rounded up to whole cache lines: asked for in that size, a block starts on a line.
constexpr std::size_t WholeCacheLines(std::size_t bytes) {
  return (bytes + kCacheLineBytes - 1) / kCacheLineBytes * kCacheLineBytes;
}

// A block of at least `bytes` bytes, aligned as malloc aligns, and on a cache line when `bytes`
// is a whole number of lines, four or more; throws std::bad_alloc.
void* AllocateBlock(std::size_t bytes);
// Gives back a block from AllocateBlock with the same `bytes`. Null is ignored.
void FreeBlock(void* block, std::size_t bytes) noexcept;

// A standard allocator over the blocks, for containers of small elements.
template <typename T>
struct PoolAllocator {
  using value_type = T;

  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateBlock(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { FreeBlock(block, count * sizeof(T)); }

  template <typename U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace vrun
