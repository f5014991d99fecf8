// Memory for large buffers: asks the system for huge pages, so that first touching hundreds of
// megabytes of game data costs hundreds of page faults instead of hundreds of thousands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vrun {

// Advises huge pages for the whole pages inside [data, data + size); a hint only.
void AdviseHugePages(void* data, std::size_t size);

// Reserves room for `size` bytes, advising huge pages when the buffer is large, before the
// memory is first touched.
void ReserveLarge(std::vector<std::uint8_t>& buffer, std::size_t size);

}  // namespace vrun
