// The random generator: the seed's recurrence and the real and integer draws made from it.
#include <gtest/gtest.h>

#include <cstdint>

#include "script/random.h"

namespace vrun {
namespace {

// Each draw first advances the seed, seed = seed * 134775813 + 1 mod 2^32, and then reads the new
// seed.
TEST(RandomGenerator, SeedSequenceFollowsTheRecurrence) {
  RandomGenerator generator(0);
  const std::uint32_t expectedSeeds[] = {
      1u,           // 0 * 134775813 + 1
      134775814u,   // 1 * 134775813 + 1
      3698175007u,  // 134775814 * 134775813 + 1 mod 2^32
  };
  for (const std::uint32_t expected : expectedSeeds) {
    generator.NextReal();
    EXPECT_EQ(generator.Seed(), expected);
  }
  // The recurrence wraps at 2^32.
  RandomGenerator wrapping(0xFFFFFFFFu);
  // NextInteger advances the seed exactly as NextReal does.
  wrapping.NextInteger(1);
  EXPECT_EQ(wrapping.Seed(), static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1));
}

// NextReal returns the new seed / 2^32, so seed 1 gives 1/2^32. NextInteger(n) returns (seed * n)
// >> 32: 134775814 * 100 = 13477581400, and shifting right by 32 gives 3. A bound of 0 gives 0, a
// bound of 2^32 returns the seed itself, and larger bounds are capped at 2^32.
TEST(RandomGenerator, DrawsComeFromTheAdvancedSeed) {
  RandomGenerator generator(0);
  EXPECT_EQ(generator.NextReal(), 1.0 / 4294967296.0);
  EXPECT_EQ(generator.NextReal(), 134775814.0 / 4294967296.0);

  generator.SetSeed(1);  // advances to 134775814
  EXPECT_EQ(generator.NextInteger(100),
            static_cast<std::uint32_t>((134775814ull * 100) >> 32));  // 3
  generator.SetSeed(1);
  EXPECT_EQ(generator.NextInteger(0), 0u);
  generator.SetSeed(1);
  EXPECT_EQ(generator.NextInteger(std::uint64_t{1} << 32), 134775814u);  // the seed itself
  generator.SetSeed(1);
  EXPECT_EQ(generator.NextInteger(~std::uint64_t{0}), 134775814u);  // bounds cap at 2^32
}

// The seed stays below 2^32, so (seed * n) >> 32 stays below n and NextReal stays below 1.
TEST(RandomGenerator, IntegerDrawsStayBelowTheBound) {
  RandomGenerator generator(777);
  for (const std::uint64_t bound : {1ull, 2ull, 7ull, 1000ull, 4294967295ull}) {
    for (int i = 0; i < 1000; ++i)
      ASSERT_LT(generator.NextInteger(bound), bound);
  }
  for (int i = 0; i < 1000; ++i) {
    const double draw = generator.NextReal();
    ASSERT_TRUE(draw >= 0.0 && draw < 1.0);
  }
}

TEST(RandomGenerator, RandomizeUsesTheSource) {
  SetRandomizeSource([] { return 31337u; });
  RandomizeGameRandom();
  EXPECT_EQ(GameRandom().Seed(), 31337u);
  // The source is global state, so it is reset to nullptr afterwards and later tests do not see
  // it.
  SetRandomizeSource(nullptr);
}

}  // namespace
}  // namespace vrun
