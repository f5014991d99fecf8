// The mathematics functions: type tests, random draws, rounding, arithmetic with its error
// reports, choosing among arguments, and plane geometry.
#include <cmath>
#include <limits>
#include <numbers>

#include "builtins/builtin_harness.h"
#include "script/random.h"

namespace vrun {
namespace {

using testing::Arg;
using testing::BuiltinHarness;

// One table row: a builtin's name, the arguments to pass, and the real value it must return, which
// the loops below compare with exact equality.
struct RealCase {
  const char* function;
  std::vector<Arg> args;
  double expected;
};

// Calls with a vector of arguments (the harness takes an initializer list).
double CallReal(BuiltinHarness& harness, const RealCase& c) {
  // The arguments are copied into a fixed array of kMaxCallArguments values, and count tells the
  // builtin how many of the leading slots it may read.
  std::array<RValue, kMaxCallArguments> slots;
  int count = 0;
  for (const Arg& arg : c.args)
    slots[static_cast<std::size_t>(count++)] = arg.value;
  // Find gives a negative index for a name the table does not hold, and the expectation names the
  // function so the failing row can be found.
  const int index = harness.table.Find(c.function);
  EXPECT_GE(index, 0) << c.function;
  // The two leading fields of BuiltinCall are left null, so these builtins are called with nothing
  // but the argument count and the slot array.
  const RValue result =
      harness.table.Call(index, BuiltinCall{nullptr, nullptr, count, slots.data()});
  // A non-real result fails here, but the real field is still returned so the caller's comparison
  // also runs.
  EXPECT_TRUE(result.IsReal()) << c.function;
  return result.real;
}

// All rows share one harness and the error list is checked once at the end, so a report from any
// row fails the whole test.
TEST(MathFunctions, ExactResults) {
  BuiltinHarness h;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Rounding goes to the even neighbour on halves: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
  // sign treats a magnitude of 1e-14 as zero but 1e-13 as nonzero, and a NaN argument gives 1.
  const RealCase cases[] = {
      {"is_real", {3}, 1},
      {"is_real", {"3"}, 0},
      {"is_string", {"x"}, 1},
      {"is_string", {0}, 0},
      {"abs", {-2.5}, 2.5},
      {"round", {2.5}, 2},
      {"round", {3.5}, 4},
      {"round", {-2.5}, -2},
      {"round", {-0.5}, 0},
      {"round", {1.4999}, 1},
      {"round", {1e20}, 1e20},
      {"floor", {-1.5}, -2},
      {"floor", {3e10 + 0.5}, 3e10},
      {"ceil", {-1.5}, -1},
      {"ceil", {1.0000001}, 2},
      {"sign", {0.00000000000001}, 0},
      {"sign", {-0.00000000000001}, 0},
      {"sign", {-1e-13}, -1},
      {"sign", {1e-13}, 1},
      {"sign", {-7}, -1},
      {"sign", {nan}, 1},
      {"frac", {-1.5}, -0.5},
      {"frac", {2.25}, 0.25},
      {"sqrt", {16}, 4},
      {"sqr", {-3}, 9},
      {"exp", {0}, 1},
      {"ln", {1}, 0},
      {"log2", {8}, 3},
      {"log10", {1000}, 3},
      {"arctan2", {0, 0}, 0},
      {"degtorad", {180}, 180 * 0.017453292519943295769},
      {"radtodeg", {1}, 57.295779513082320877},
      {"power", {2, 10}, 1024},
      {"power", {-8, 3}, -512},
      {"logn", {2, 1024}, 10},
      // A string argument counts as its number field, which is 0 here.
      {"abs", {"-5"}, 0},
  };
  for (const RealCase& c : cases) {
    // The comparison is exact, so results such as log2(8) and logn(2, 1024) must come out as whole
    // numbers, not merely near them.
    EXPECT_EQ(CallReal(h, c), c.expected) << c.function;
  }
  EXPECT_TRUE(h.errors.empty());
}

// Each row runs in a fresh harness, so the error list holds only that row's report. The message is
// the same for every function except for its name.
TEST(MathFunctions, UndefinedOrOverflowingOperationsReportAndGiveZero) {
  const RealCase cases[] = {
      {"ln", {0}, 0},
      {"ln", {-1}, 0},
      {"exp", {1000}, 0},
      {"arcsin", {2}, 0},
      {"arccos", {-1.5}, 0},
      {"power", {0, -1}, 0},
      {"power", {-8, 0.5}, 0},
      {"logn", {1, 5}, 0},
      {"log2", {0}, 0},
      {"log10", {-3}, 0},
      {"arctan", {std::numeric_limits<double>::quiet_NaN()}, 0},
  };
  for (const RealCase& c : cases) {
    BuiltinHarness h;
    EXPECT_EQ(CallReal(h, c), 0.0) << c.function;
    // ASSERT ends the test at the first row whose call reports more or fewer than one error, so
    // the message check never indexes an empty list.
    ASSERT_EQ(h.errors.size(), 1u) << c.function;
    EXPECT_EQ(h.errors[0], std::string("Error in function ") + c.function + "().");
  }
}

// A negative square root does not use the generic message from the test above.
TEST(MathFunctions, SqrtOfNegativeHasItsOwnMessage) {
  BuiltinHarness h;
  EXPECT_EQ(h.Real("sqrt", {-4}), 0.0);
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], "Cannot apply sqrt to negative number.");
}

TEST(MathFunctions, TrigonometryReportsNothing) {
  BuiltinHarness h;
  EXPECT_DOUBLE_EQ(h.Real("sin", {std::numbers::pi / 2}), 1.0);
  EXPECT_DOUBLE_EQ(h.Real("cos", {0}), 1.0);
  EXPECT_DOUBLE_EQ(h.Real("tan", {std::numbers::pi / 4}), 1.0);
  EXPECT_DOUBLE_EQ(h.Real("arctan2", {1, -1}), 3 * std::numbers::pi / 4);
  // tan of infinity gives NaN without a report, unlike arctan of NaN, which reports and returns 0.
  EXPECT_TRUE(std::isnan(h.Real("tan", {std::numeric_limits<double>::infinity()})));
  EXPECT_TRUE(h.errors.empty());
}

TEST(MathFunctions, RandomDrawsFollowTheSeed) {
  BuiltinHarness h;
  h.Call("random_set_seed", {0});
  // After seed 0, irandom(9) gives 0 and leaves the seed at 1.
  EXPECT_EQ(h.Real("irandom", {9}), 0.0);
  EXPECT_EQ(h.Real("random_get_seed", {}), 1.0);
  h.Call("random_set_seed", {0});
  // The first draw after seed 0 is 1 / 2^32, not 0, so random(1) never returns exactly the seed-0
  // value of 0.
  EXPECT_EQ(h.Real("random", {1}), 1.0 / 4294967296.0);

  // Whatever function draws, the same seed gives the same sequence of seeds.
  h.Call("random_set_seed", {12345});
  h.Call("random", {10});
  h.Call("choose", {1, 2, 3});
  h.Call("irandom_range", {1, 6});
  // random, choose and irandom_range each take exactly one draw, so three NextReal calls on a
  // generator started at 12345 reach the same seed. The getter returns a signed number, so it is
  // cast through int32 to uint32 before comparing.
  RandomGenerator reference(12345);
  for (int i = 0; i < 3; ++i)
    reference.NextReal();
  EXPECT_EQ(static_cast<std::uint32_t>(static_cast<std::int32_t>(h.Real("random_get_seed", {}))),
            reference.Seed());

  // The seed is kept as its low 32 bits and read back signed.
  h.Call("random_set_seed", {4294967295.0});
  // 4294967295 is 2^32 - 1, whose low 32 bits read as signed give -1; 2^32 + 7 keeps only 7; and
  // 2.5 is truncated to 2.
  EXPECT_EQ(h.Real("random_get_seed", {}), -1.0);
  h.Call("random_set_seed", {4294967296.0 + 7});
  EXPECT_EQ(h.Real("random_get_seed", {}), 7.0);
  h.Call("random_set_seed", {2.5});
  EXPECT_EQ(h.Real("random_get_seed", {}), 2.0);
}

// irandom(5.9) draws whole numbers from 0 to 5, and irandom_range(2.7, 5.2) draws from 2 to 5; the
// limits are floored before the draw.
TEST(MathFunctions, IntegerDrawsStayInTheirRanges) {
  BuiltinHarness h;
  h.Call("random_set_seed", {99});
  for (int i = 0; i < 500; ++i) {
    const double a = h.Real("irandom", {5.9});
    EXPECT_TRUE(a >= 0 && a <= 5 && a == std::floor(a)) << a;
    const double b = h.Real("irandom_range", {2.7, 5.2});
    EXPECT_TRUE(b >= 2 && b <= 5 && b == std::floor(b)) << b;
    // Ends in either order, and negative limits, draw between the two ends.
    const double c = h.Real("irandom_range", {5, 1});
    EXPECT_TRUE(c >= 1 && c <= 5) << c;
    const double d = h.Real("irandom", {-5});
    EXPECT_TRUE(d >= -5 && d <= 0) << d;
    const double e = h.Real("random_range", {-2, 3});
    EXPECT_TRUE(e >= -2 && e < 3) << e;
    const double f = h.Real("irandom", {1e300});
    // A limit of 1e300 is clamped, so the draw never leaves the int32 range.
    EXPECT_TRUE(f >= 0 && f <= 2147483647.0) << f;
    const double g = h.Real("irandom_range", {-1e300, 1e300});
    EXPECT_TRUE(g >= -2147483648.0 && g <= 2147483647.0) << g;
  }
  // A NaN limit gives 0.
  EXPECT_EQ(h.Real("irandom", {std::numeric_limits<double>::quiet_NaN()}), 0.0);
}

TEST(MathFunctions, RandomizeTakesTheInstalledSource) {
  BuiltinHarness h;
  // The source is installed through a free function rather than on the harness, so it is cleared
  // again at the end of the test.
  SetRandomizeSource([] { return 4242u; });
  h.Call("randomize", {});
  EXPECT_EQ(h.Real("random_get_seed", {}), 4242.0);
  SetRandomizeSource(nullptr);
}

// A result keeps the kind of the argument it came from, so min and max can return strings as well
// as reals.
TEST(MathFunctions, MinMaxKeepKindAndEarlierTies) {
  BuiltinHarness h;
  EXPECT_EQ(h.Real("min", {3, 1, 2}), 1.0);
  EXPECT_EQ(h.Real("max", {3, 1, 2}), 3.0);
  EXPECT_EQ(h.Real("min", {}), 0.0);
  EXPECT_EQ(h.Text("max", {"a", "b"}), "b");
  EXPECT_EQ(h.Text("min", {"b", "a", "c"}), "a");
  EXPECT_EQ(h.Real("min3", {4, -1, 7}), -1.0);
  EXPECT_EQ(h.Real("max3", {4, -1, 7}), 7.0);
  // Byte order: character 200 sorts after "z".
  EXPECT_EQ(h.Text("max", {"z", "\xC8"}), "\xC8");
  // A real result is replaced by a string with a larger number field (0 > -1)...
  EXPECT_EQ(h.Text("max", {-1, "x"}), "x");
  // ...and a string result by a real whose (empty) text sorts earlier.
  EXPECT_TRUE(h.Call("min", {"b", 5}).IsReal());
  // Ties keep the earlier argument, kind included.
  EXPECT_EQ(h.Text("max", {"", 0}), "");
}

TEST(MathFunctions, MeanMedianChoose) {
  BuiltinHarness h;
  // mean and median return 0 when given no arguments.
  EXPECT_DOUBLE_EQ(h.Real("mean", {1, 2, 4}), 7.0 / 3.0);
  EXPECT_EQ(h.Real("mean", {}), 0.0);
  EXPECT_EQ(h.Real("median", {5, 1, 3}), 3.0);
  // With an even count, median takes the lower of the two middle values, and the order of the
  // arguments does not matter: both {1, 2, 3, 4} and {4, 3, 2, 1} give 2.
  EXPECT_EQ(h.Real("median", {1, 2, 3, 4}), 2.0);
  EXPECT_EQ(h.Real("median", {4, 3, 2, 1}), 2.0);
  EXPECT_EQ(h.Real("median", {7, 7, 1}), 7.0);
  EXPECT_EQ(h.Real("median", {}), 0.0);
  EXPECT_EQ(h.Text("median", {"a", 9, -9}), "a");  // "a" counts as 0, the middle value
  EXPECT_EQ(h.Real("choose", {}), 0.0);

  h.Call("random_set_seed", {0});
  EXPECT_EQ(h.Text("choose", {"first", 2, 3}), "first");  // the draw after seed 0 is 0
  // 200 draws from three choices: each value must turn up at least once.
  bool seen[3] = {};
  for (int i = 0; i < 200; ++i) {
    const double picked = h.Real("choose", {0, 1, 2});
    seen[static_cast<int>(picked)] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// point_direction counts y downwards, so (1, -1) is 45 and (0, 5) is 270. lengthdir_y flips its
// sign to match: at 90 it gives -10.
TEST(MathFunctions, Geometry) {
  BuiltinHarness h;
  const RealCase cases[] = {
      {"point_distance", {0, 0, 3, 4}, 5},     {"point_distance", {1, 1, 1, 1}, 0},
      {"point_direction", {0, 0, 1, -1}, 45},  {"point_direction", {0, 0, 0, 5}, 270},
      {"point_direction", {0, 0, 0, -5}, 90},  {"point_direction", {3, 3, 3, 3}, 0},
      {"point_direction", {0, 0, -1, 0}, 180}, {"point_direction", {0, 0, 1, 0}, 0},
      {"point_direction", {0, 0, 1, 1}, 315},  {"lengthdir_x", {10, 90}, 0},
      {"lengthdir_y", {10, 90}, -10},          {"lengthdir_x", {10, 180}, -10},
      {"lengthdir_y", {10, 270}, 10},          {"lengthdir_x", {2, 60}, 1},
  };
  // Exact equality: lengthdir_x(10, 90) must give exactly 0 and lengthdir_x(2, 60) exactly 1.
  for (const RealCase& c : cases)
    EXPECT_EQ(CallReal(h, c), c.expected) << c.function;
  // Neither function may return a negative zero at 0 degrees.
  EXPECT_FALSE(std::signbit(h.Real("point_direction", {0, 0, 1, 0})));
  EXPECT_FALSE(std::signbit(h.Real("lengthdir_y", {10, 0})));
  // An angle that is not a multiple of 90 is checked only to within a few units in the last place.
  EXPECT_DOUBLE_EQ(h.Real("lengthdir_x", {10, 45}), 10 * std::cos(std::numbers::pi / 4));
}

}  // namespace
}  // namespace vrun
