// The game's one random generator, shared by every part of the engine that draws random
// numbers: a 32-bit linear congruential generator, so a seed always gives the same draws.
#pragma once

#include <cstdint>
#include <functional>

namespace vrun {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 0) : seed_(seed) {}

  void SetSeed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t Seed() const { return seed_; }

  // A real in [0, 1): the advanced seed over 2^32.
  double NextReal();
  // The upper 32 bits of (advanced seed) x bound, in 0 .. bound - 1 for bound >= 1 (0 for
  // bound 0). Bounds above 2^32 count as 2^32, which gives the seed itself.
  std::uint32_t NextInteger(std::uint64_t bound);

 private:
  void Advance() { seed_ = seed_ * 134775813u + 1u; }

  std::uint32_t seed_;
};

RandomGenerator& GameRandom();

// Where `randomize` takes its seed from; the program wires the clock here. Without a source
// the low 32 bits of the steady clock's nanoseconds are used.
void SetRandomizeSource(std::function<std::uint32_t()> source);
void RandomizeGameRandom();

}  // namespace vrun
