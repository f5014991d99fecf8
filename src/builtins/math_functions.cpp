// Type tests, random numbers, rounding, arithmetic, exponents, logarithms and trigonometry.
#include <cmath>
#include <cstdint>
#include <utility>

#include "builtins/arguments.h"
#include "builtins/math_string_tables.h"
#include "script/random.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

// The functions that report a failed operation: an undefined or overflowing result (NaN or
// infinite) becomes an error and 0.
void SetCheckedReal(RValue& result, double value, std::string_view functionName) {
  // NaN and both infinities fail isfinite; such a value is not stored, and the function's name is
  // reported instead.
  if (std::isfinite(value)) {
    SetReal(result, value);
  } else {
    ReportFunctionError(functionName);
  }
}

void IsReal(const BuiltinCall& call, RValue& result) {
  // A missing argument counts as not real, giving 0.
  const RValue* value = ArgumentAt(call, 0);
  SetReal(result, value && value->IsReal() ? 1.0 : 0.0);
}

void IsString(const BuiltinCall& call, RValue& result) {
  const RValue* value = ArgumentAt(call, 0);
  SetReal(result, value && value->IsString() ? 1.0 : 0.0);
}

void Random(const BuiltinCall& call, RValue& result) {
  // Scales the draw by the argument: random(10) with a draw of 0.25 gives 2.5, and a negative
  // argument gives a negative result.
  SetReal(result, GameRandom().NextReal() * RealArg(call, 0));
}

void RandomRange(const BuiltinCall& call, RValue& result) {
  const double low = RealArg(call, 0);
  const double high = RealArg(call, 1);
  // A high end below the low one also works: low 10, high 4 with a draw of 0.5 gives 7.
  SetReal(result, low + GameRandom().NextReal() * (high - low));
}

// A whole number between the two ends, both included, in either order.
double IntegerBetween(std::int64_t low, std::int64_t high) {
  // Swapping first keeps the span positive: ends 5 and 2 become 2..5, the span is 4, and a draw of
  // 0..3 is added to 2.
  if (low > high) std::swap(low, high);
  const auto span = static_cast<std::uint64_t>(high - low) + 1;
  return static_cast<double>(low + std::int64_t{GameRandom().NextInteger(span)});
}

// The limit is floored first, so irandom(3.9) draws from 0..3.
void IRandom(const BuiltinCall& call, RValue& result) {
  // A negative limit draws from limit .. 0.
  SetReal(result, IntegerBetween(0, FloorToInt(RealArg(call, 0))));
}

void IRandomRange(const BuiltinCall& call, RValue& result) {
  // Both ends are floored before the draw, so irandom_range(1.5, 3.5) draws from 1..3.
  SetReal(result, IntegerBetween(FloorToInt(RealArg(call, 0)), FloorToInt(RealArg(call, 1))));
}

void RandomSetSeed(const BuiltinCall& call, RValue&) {
  // Keeping the low 32 bits of the rounded value is the conversion itself.
  GameRandom().SetSeed(static_cast<std::uint32_t>(Int64Arg(call, 0)));
}

void RandomGetSeed(const BuiltinCall&, RValue& result) {
  // The seed is read back as a signed 32-bit value, so a seed set from -1 comes back as -1.
  SetReal(result, static_cast<std::int32_t>(GameRandom().Seed()));
}

void Randomize(const BuiltinCall&, RValue&) {
  RandomizeGameRandom();
}

void Abs(const BuiltinCall& call, RValue& result) {
  SetReal(result, std::fabs(RealArg(call, 0)));
}

void Round(const BuiltinCall& call, RValue& result) {
  // Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  SetReal(result, std::nearbyint(RealArg(call, 0)));
}

void Floor(const BuiltinCall& call, RValue& result) {
  SetReal(result, std::floor(RealArg(call, 0)));
}

void Ceil(const BuiltinCall& call, RValue& result) {
  SetReal(result, std::ceil(RealArg(call, 0)));
}

void Sign(const BuiltinCall& call, RValue& result) {
  const double x = RealArg(call, 0);
  // Values within 1e-13 of zero count as zero, so tiny leftovers give 0: -1e-14 gives 0, while
  // -1e-13 gives -1.
  if (x <= -1e-13) {
    SetReal(result, -1.0);
  } else if (x > -1e-13 && x < 1e-13) {
    SetReal(result, 0.0);
  } else {
    SetReal(result, 1.0);
  }
}

void Frac(const BuiltinCall& call, RValue& result) {
  const double x = RealArg(call, 0);
  // Subtracting the truncated part keeps the sign, so frac(-2.75) is -0.75.
  SetReal(result, x - std::trunc(x));
}

void Sqrt(const BuiltinCall& call, RValue& result) {
  const double x = RealArg(call, 0);
  // A negative input is reported and the result is left as it was, instead of taking NaN.
  if (x < 0.0) {
    ReportRuntimeError("Cannot apply sqrt to negative number.", false);
    return;
  }
  SetReal(result, std::sqrt(x));
}

void Sqr(const BuiltinCall& call, RValue& result) {
  const double x = RealArg(call, 0);
  SetReal(result, x * x);
}

void Exp(const BuiltinCall& call, RValue& result) {
  // exp(1000) overflows to infinity and is reported under the name exp.
  SetCheckedReal(result, std::exp(RealArg(call, 0)), "exp");
}

void Ln(const BuiltinCall& call, RValue& result) {
  // ln(0) is minus infinity and ln(-1) is NaN, and both are reported.
  SetCheckedReal(result, std::log(RealArg(call, 0)), "ln");
}

void Log2(const BuiltinCall& call, RValue& result) {
  SetCheckedReal(result, std::log2(RealArg(call, 0)), "log2");
}

void Log10(const BuiltinCall& call, RValue& result) {
  SetCheckedReal(result, std::log10(RealArg(call, 0)), "log10");
}

void Sin(const BuiltinCall& call, RValue& result) {
  SetReal(result, std::sin(RealArg(call, 0)));
}
void Cos(const BuiltinCall& call, RValue& result) {
  SetReal(result, std::cos(RealArg(call, 0)));
}
void Tan(const BuiltinCall& call, RValue& result) {
  SetReal(result, std::tan(RealArg(call, 0)));
}

void ArcSin(const BuiltinCall& call, RValue& result) {
  // Outside -1..1 asin gives NaN, which is reported.
  SetCheckedReal(result, std::asin(RealArg(call, 0)), "arcsin");
}

void ArcCos(const BuiltinCall& call, RValue& result) {
  SetCheckedReal(result, std::acos(RealArg(call, 0)), "arccos");
}

void ArcTan(const BuiltinCall& call, RValue& result) {
  SetCheckedReal(result, std::atan(RealArg(call, 0)), "arctan");
}

void ArcTan2(const BuiltinCall& call, RValue& result) {
  SetCheckedReal(result, std::atan2(RealArg(call, 0), RealArg(call, 1)), "arctan2");
}

void DegToRad(const BuiltinCall& call, RValue& result) {
  // Multiplies by pi/180, so degtorad(180) gives pi.
  SetReal(result, RealArg(call, 0) * 0.017453292519943295769);
}

void RadToDeg(const BuiltinCall& call, RValue& result) {
  SetReal(result, RealArg(call, 0) * 57.295779513082320877);
}

void Power(const BuiltinCall& call, RValue& result) {
  // pow gives NaN for a negative base with a fractional exponent, such as power(-8, 0.5), and that
  // case is reported.
  SetCheckedReal(result, std::pow(RealArg(call, 0), RealArg(call, 1)), "power");
}

void LogN(const BuiltinCall& call, RValue& result) {
  // ln of the second argument over ln of the first: logn(2, 8) is 3. A base of 1 divides by zero,
  // giving infinity or NaN, which is reported.
  SetCheckedReal(result, std::log(RealArg(call, 1)) / std::log(RealArg(call, 0)), "logn");
}

constexpr BuiltinFunctionDef kMathFunctions[] = {
    {"is_real", IsReal, 1},
    {"is_string", IsString, 1},
    {"random", Random, 1},
    {"random_range", RandomRange, 2},
    {"irandom", IRandom, 1},
    {"irandom_range", IRandomRange, 2},
    {"random_set_seed", RandomSetSeed, 1},
    {"random_get_seed", RandomGetSeed, 0},
    {"randomize", Randomize, 0},
    {"abs", Abs, 1},
    {"round", Round, 1},
    {"floor", Floor, 1},
    {"ceil", Ceil, 1},
    {"sign", Sign, 1},
    {"frac", Frac, 1},
    {"sqrt", Sqrt, 1},
    {"sqr", Sqr, 1},
    {"exp", Exp, 1},
    {"ln", Ln, 1},
    {"log2", Log2, 1},
    {"log10", Log10, 1},
    {"sin", Sin, 1},
    {"cos", Cos, 1},
    {"tan", Tan, 1},
    {"arcsin", ArcSin, 1},
    {"arccos", ArcCos, 1},
    {"arctan", ArcTan, 1},
    {"arctan2", ArcTan2, 2},
    {"degtorad", DegToRad, 1},
    {"radtodeg", RadToDeg, 1},
    {"power", Power, 2},
    {"logn", LogN, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> MathFunctionTable() {
  return kMathFunctions;
}

}  // namespace vrun
