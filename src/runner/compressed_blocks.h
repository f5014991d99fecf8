// Reading a run of compressed sub-streams, such as the entries of a resource table. The blocks
// are independent, so large runs are inflated on worker threads; the caller still sees each
// block, and each error, in stream order, exactly as a plain loop would.
#pragma once

#include <cstddef>
#include <functional>

#include "runner/stream.h"

namespace vrun {

// Reads `count` compressed sub-streams from the stream's position and calls consume(index,
// block) for each in order; consume returning false stops the read and the result is false.
// Short or damaged data throws StreamError at the block where a plain loop would meet it.
bool ReadCompressedBlocks(CStream& stream, std::size_t count,
                          const std::function<bool(std::size_t index, CStream& block)>& consume);

}  // namespace vrun
