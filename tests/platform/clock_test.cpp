// The clocks: the virtual clock's exact waits and fixed seed, and the real clock's wait.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vrun {
namespace {

TEST(Clock, VirtualWaitAdvancesExactlyAndPumpsOnce) {
  CVirtualClock clock;
  int pumps = 0;
  const MessagePump pump = [&] { ++pumps; };
  clock.Wait(28333, pump);
  EXPECT_EQ(clock.NowMicros(), 28333);
  EXPECT_EQ(pumps, 1);
  clock.Advance(5000);
  clock.Wait(1, pump);
  EXPECT_EQ(clock.NowMicros(), 33334);
  EXPECT_EQ(pumps, 2);
}

TEST(Clock, WaitsOfZeroOrLessReturnAtOnce) {
  CVirtualClock virtualClock;
  CRealClock realClock;
  int pumps = 0;
  const MessagePump pump = [&] { ++pumps; };
  for (std::int64_t micros : {0, -5}) {
    virtualClock.Wait(micros, pump);
    realClock.Wait(micros, pump);
  }
  virtualClock.Advance(-100);
  EXPECT_EQ(virtualClock.NowMicros(), 0);
  EXPECT_EQ(pumps, 0);
}

TEST(Clock, VirtualSeedIsFixed) {
  CVirtualClock first;
  CVirtualClock second;
  second.Wait(123456, nullptr);
  EXPECT_EQ(first.SeedFromClock(), second.SeedFromClock());
  EXPECT_EQ(CreateClock(true)->SeedFromClock(), CVirtualClock::kSeed);
}

TEST(Clock, RealWaitLastsAtLeastTheWaitAndPumpsWhileSpinning) {
  CRealClock clock;
  // Below 2 ms the wait only spins; above, it sleeps first and spins for the rest.
  for (std::int64_t micros : {1500, 4000}) {
    int pumps = 0;
    const std::int64_t start = clock.NowMicros();
    clock.Wait(micros, [&] { ++pumps; });
    EXPECT_GE(clock.NowMicros() - start, micros);
    EXPECT_GE(pumps, 1);
  }
}

}  // namespace
}  // namespace vrun
