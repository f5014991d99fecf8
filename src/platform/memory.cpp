// Huge-page advice for large buffers.
#include "platform/memory.h"

#include <sys/mman.h>

namespace vrun {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void AdviseHugePages(void* data, std::size_t size) {
  auto begin = reinterpret_cast<std::uintptr_t>(data);
  // Begin is rounded up and the end down to 2 MiB boundaries, so only whole pages are advised.
  // Example: begin 0x100000 with 5 MiB gives 0x200000..0x600000, two pages.
  std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void ReserveLarge(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (size <= buffer.capacity()) return;
  buffer.reserve(size);
  // Advice is given only for at least 4 MiB, and covers the capacity actually reserved.
  if (size >= 2 * kHugePage) AdviseHugePages(buffer.data(), buffer.capacity());
}

}  // namespace vrun
