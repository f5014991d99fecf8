// Unscrambling with AVX-512 byte permutes: a 256-entry table is four registers, looked up
// with two two-register permutes and a select on the index's top bit; the 512-byte window of
// the second pass is eight registers, gathered the same way with four permutes.
#include "runner/scramble_vector.h"

#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VRUN_VECTOR_UNSCRAMBLE 1
#endif

namespace vrun {

namespace {
std::atomic<bool> gVectorUnscrambleAllowed{true};
}  // namespace

void AllowVectorUnscramble(bool allowed) {
  gVectorUnscrambleAllowed = allowed;
}

#ifdef VRUN_VECTOR_UNSCRAMBLE

#define VRUN_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

bool HaveVectorUnscramble() {
  return gVectorUnscrambleAllowed && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
}

namespace {

// Looks up each byte of index in the 256-byte table held in t[0..3].
VRUN_VBMI inline __m512i Lookup256(const __m512i (&t)[4], __m512i index) {
  __m512i low = _mm512_permutex2var_epi8(t[0], index, t[1]);
  __m512i high = _mm512_permutex2var_epi8(t[2], index, t[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

}  // namespace

VRUN_VBMI void FirstPassVector(std::uint8_t* d, std::size_t begin, std::size_t end,
                               std::uint8_t previous, const std::uint8_t (&inverse)[256]) {
  __m512i table[4];
  for (int k = 0; k < 4; ++k)
    table[k] = _mm512_loadu_si512(inverse + 64 * k);
  alignas(64) std::uint8_t steps[64];
  alignas(64) std::uint8_t shiftUp[64];
  for (int k = 0; k < 64; ++k) {
    steps[k] = static_cast<std::uint8_t>(k);
    // Byte k takes byte k - 1 of the chunk; byte 0 takes byte 63 of the chunk below.
    shiftUp[k] = static_cast<std::uint8_t>(k == 0 ? 64 + 63 : k - 1);
  }
  const __m512i step = _mm512_load_si512(steps);
  const __m512i shift = _mm512_load_si512(shiftUp);
  __m512i below = _mm512_set1_epi8(static_cast<char>(previous));
  std::size_t i = begin;
  for (; i + 64 <= end; i += 64) {
    __m512i scrambled = _mm512_loadu_si512(d + i);
    __m512i neighbours = _mm512_permutex2var_epi8(scrambled, shift, below);
    __m512i position = _mm512_add_epi8(step, _mm512_set1_epi8(static_cast<char>(i)));
    __m512i plain =
        _mm512_sub_epi8(_mm512_sub_epi8(Lookup256(table, scrambled), neighbours), position);
    _mm512_storeu_si512(d + i, plain);
    below = scrambled;
  }
  std::uint8_t last = previous;
  if (i > begin) {
    alignas(64) std::uint8_t kept[64];
    _mm512_store_si512(kept, below);
    last = kept[63];
  }
  for (; i < end; ++i) {
    std::uint8_t scrambled = d[i];
    d[i] = static_cast<std::uint8_t>(inverse[scrambled] - last - static_cast<std::uint8_t>(i));
    last = scrambled;
  }
}

VRUN_VBMI void GatherRunsVector(std::uint8_t* d, std::size_t top,
                                const std::uint16_t (&source)[512]) {
  // For each of the eight output registers: the slot's low seven bits, and which quarter of the
  // window (128 bytes, two registers) it is in.
  __m512i index[8];
  __mmask64 quarter[8][4];
  for (int k = 0; k < 8; ++k) {
    alignas(64) std::uint8_t low[64];
    std::uint64_t bits[4] = {0, 0, 0, 0};
    for (int p = 0; p < 64; ++p) {
      std::uint16_t slot = source[64 * k + p];
      low[p] = static_cast<std::uint8_t>(slot & 127);
      bits[slot >> 7] |= std::uint64_t{1} << p;
    }
    index[k] = _mm512_load_si512(low);
    for (int q = 0; q < 4; ++q)
      quarter[k][q] = bits[q];
  }
  __m512i window[8];
  for (int k = 0; k < 4; ++k)
    window[4 + k] = _mm512_loadu_si512(d + top - 256 + 64 * k);
  for (std::size_t b = top - 256; b >= 256; b -= 256) {
    for (int k = 0; k < 4; ++k)
      window[k] = _mm512_loadu_si512(d + b - 256 + 64 * k);
    __m512i out[8];
    for (int k = 0; k < 8; ++k) {
      __m512i result = _mm512_setzero_si512();
      for (int q = 0; q < 4; ++q) {
        __m512i part = _mm512_permutex2var_epi8(window[2 * q], index[k], window[2 * q + 1]);
        result = _mm512_mask_blend_epi8(quarter[k][q], result, part);
      }
      out[k] = result;
    }
    for (int k = 0; k < 4; ++k) {
      _mm512_storeu_si512(d + b + 64 * k, out[4 + k]);
      window[4 + k] = out[k];
    }
  }
  for (int k = 0; k < 4; ++k)
    _mm512_storeu_si512(d + 64 * k, window[4 + k]);
}

#else

bool HaveVectorUnscramble() {
  return false;
}
void FirstPassVector(std::uint8_t*, std::size_t, std::size_t, std::uint8_t,
                     const std::uint8_t (&)[256]) {}
void GatherRunsVector(std::uint8_t*, std::size_t, const std::uint16_t (&)[512]) {}

#endif

}  // namespace vrun
