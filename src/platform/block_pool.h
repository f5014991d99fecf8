// Recycled small blocks: the memory of instances, variable lists, arrays and strings is taken
// from and given back to free lists by size instead of going to malloc and free piece by piece,
// so that a room of many instances is made and freed cheaply, and freeing thousands of pieces
// does not leave the system allocator merging them all when the next large request comes.
//
// A list is filled from malloc when empty and keeps what it is given up to a budget (beyond it,
// blocks go back to free). Each thread has its own lists; a block may be freed on any thread.
// Under AddressSanitizer blocks go straight to malloc and free, so stale uses stay caught.
#pragma once

#include <cstddef>
#include <new>

namespace vrun {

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
