// The random generator's draws and its seeding from the clock.
#include "script/random.h"

#include <chrono>
#include <utility>

namespace vrun {

double RandomGenerator::NextReal() {
  Advance();
  return static_cast<double>(seed_) / 4294967296.0;
}

std::uint32_t RandomGenerator::NextInteger(std::uint64_t bound) {
  Advance();
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 32;
  if (bound > kLimit) bound = kLimit;
  // seed < 2^32 and bound <= 2^32, so the product fits in 64 bits.
  return static_cast<std::uint32_t>((std::uint64_t{seed_} * bound) >> 32);
}

RandomGenerator& GameRandom() {
  static RandomGenerator generator;
  return generator;
}

namespace {

std::function<std::uint32_t()>& RandomizeSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

}  // namespace

void SetRandomizeSource(std::function<std::uint32_t()> source) {
  RandomizeSource() = std::move(source);
}

void RandomizeGameRandom() {
  const auto& source = RandomizeSource();
  if (source) {
    GameRandom().SetSeed(source());
    return;
  }
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  GameRandom().SetSeed(static_cast<std::uint32_t>(ticks));
}

}  // namespace vrun
