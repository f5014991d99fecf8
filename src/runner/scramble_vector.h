// The two passes of unscrambling the main block with 512-bit byte permutes, for processors
// that have them; the scalar passes in scramble.cpp are the reference and the fallback.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrun {

// True when this processor can run the functions below and they are allowed.
bool HaveVectorUnscramble();
// Allowed by default; tests turn them off to run the scalar passes on any processor.
void AllowVectorUnscramble(bool allowed);

// First pass over bytes [begin, end) of d: d[i] = inverse[d[i]] - (scrambled d[i - 1]) - i, all
// modulo 256, upwards; `previous` is the scrambled byte below begin.
void FirstPassVector(std::uint8_t* d, std::size_t begin, std::size_t end, std::uint8_t previous,
                     const std::uint8_t (&inverse)[256]);

// The aligned runs of the second pass, from the run at top - 256 down to the run at 256: each
// gathers the 512 bytes [b - 256, b + 256) through source (slot p takes slot source[p]); the
// run's own 256 bytes are final and the 256 below carry over. Ends with bytes [0, 256) written.
void GatherRunsVector(std::uint8_t* d, std::size_t top, const std::uint16_t (&source)[512]);

}  // namespace vrun
