// Four samples at a time for the mixer's and the effects' block loops, through the compiler's
// vector extension (SSE2 on x86-64, NEON on ARM). At -O2 the compiler vectorises only loops
// whose length it knows, and these are the loops every voice runs for every block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace vrun {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Double2 = double __attribute__((vector_size(16)));

inline Float4 Load4(const float* from) {
  Float4 v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

inline void Store4(float* to, Float4 v) {
  std::memcpy(to, &v, sizeof v);
}

inline Float4 Splat4(float x) {
  return Float4{x, x, x, x};
}

inline Float4 Abs4(Float4 v) {
  return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7FFFFFFF);
}

inline Float4 Max4(Float4 a, Float4 b) {
#if defined(__SSE__)
  return _mm_max_ps(a, b);
#else
  const Int4 greater = a > b;
  return reinterpret_cast<Float4>((reinterpret_cast<Int4>(a) & greater) |
                                  (reinterpret_cast<Int4>(b) & ~greater));
#endif
}

// Asks for the cache line `ahead` samples after `at` to be brought in. A voice reads its next
// block only after every other channel had its turn: without this the loads of each block wait
// on memory. The address is only a hint, never read, so it may lie past the samples.
inline void PrefetchAhead(const float* at, std::size_t ahead) {
  __builtin_prefetch(
      reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + ahead * sizeof(float)),
      0, 2);
}

// Samples per cache line: the loops below ask for one line ahead per line they use.
inline constexpr std::size_t kLineSamples = 64 / sizeof(float);

// {v1, v0, v3, v2}: each frame's two sides swapped.
inline Float4 SwapPairs(Float4 v) {
#if defined(__SSE__)
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));
#else
  return Float4{v[1], v[0], v[3], v[2]};
#endif
}

// The louder side of each of two interleaved frames, in both lanes of its frame.
inline Float4 FramePeaks(Float4 twoFrames) {
  const Float4 magnitude = Abs4(twoFrames);
  return Max4(magnitude, SwapPairs(magnitude));
}

// to[i] += from[i] for `count` samples, or to[i] = from[i] with kCopy; prefetching `ahead`
// samples on in `from`.
template <bool kCopy>
inline void MixSamples(float* to, const float* from, std::size_t count, std::size_t ahead) {
  const auto put = [to, from](std::size_t at) {
    if constexpr (kCopy)
      Store4(to + at, Load4(from + at));
    else
      Store4(to + at, Load4(to + at) + Load4(from + at));
  };
  std::size_t i = 0;
  for (; i + kLineSamples <= count; i += kLineSamples) {
    PrefetchAhead(from + i, ahead);
    for (std::size_t k = i; k < i + kLineSamples; k += 4)
      put(k);
  }
  for (; i + 4 <= count; i += 4)
    put(i);
  for (; i < count; ++i)
    to[i] = kCopy ? from[i] : to[i] + from[i];
}

// The largest of the four.
inline float LargestOf(Float4 v) {
  const float low = v[0] > v[1] ? v[0] : v[1];
  const float high = v[2] > v[3] ? v[2] : v[3];
  return low > high ? low : high;
}

}  // namespace vrun
