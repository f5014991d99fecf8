// Every registered function, called with awkward arguments (non-finite and huge numbers,
// empty and binary strings, fewer or more arguments than it takes), returns a value and
// never crashes; errors stay non-fatal. Meant to be run under the sanitizers as well.
#include <limits>

#include "builtins/builtin_harness.h"
#include "script/random.h"

namespace vrun {
namespace {

TEST(BuiltinHostileArguments, EveryFunctionSurvives) {
  testing::BuiltinHarness h;
  SetRandomizeSource([] { return 1u; });
  const double inf = std::numeric_limits<double>::infinity();
  const RValue awkward[] = {
      RValue::Real(std::numeric_limits<double>::quiet_NaN()),
      RValue::Real(inf),
      RValue::Real(-inf),
      RValue::Real(1e300),
      RValue::Real(-1e300),
      RValue::Real(-0.0),
      RValue::Real(2147483648.0),
      RValue::Real(std::numeric_limits<double>::denorm_min()),
      RValue::String(""),
      RValue::String(RString(std::string_view("\0\xFF", 2))),
      RValue::String("1e999"),
  };
  const int kinds = static_cast<int>(std::size(awkward));
  for (int index = 0; index < h.table.Size(); ++index) {
    const int declared = h.table.ArgumentCount(index);
    for (const int count : {0, declared < 0 ? 16 : declared, kMaxCallArguments}) {
      for (int pattern = 0; pattern < kinds * 3; ++pattern) {
        RValue slots[kMaxCallArguments];
        for (int i = 0; i < kMaxCallArguments; ++i)
          slots[i] = awkward[(pattern + i * 7) % kinds];
        const RValue result = h.table.Call(index, BuiltinCall{nullptr, nullptr, count, slots});
        EXPECT_TRUE(result.IsReal() || result.IsString());
      }
    }
  }
  SetRandomizeSource(nullptr);
}

}  // namespace
}  // namespace vrun
