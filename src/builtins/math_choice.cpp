// Functions that pick among their arguments: min, max, mean, median and choose.
#include <string_view>

#include "builtins/arguments.h"
#include "builtins/math_string_tables.h"
#include "script/random.h"

namespace vrun {
namespace {

enum class Pick { Smallest, Largest };

// The result keeps the kind it has so far: while it is a real, later arguments compete by
// number; while it is a string, by text, byte by byte. Ties keep the earlier argument.
void PickExtreme(const BuiltinCall& call, RValue& result, Pick pick) {
  const int count = ArgumentCountOf(call);
  if (count <= 0) return;
  result = call.arguments[0];
  for (int i = 1; i < count; ++i) {
    const RValue& candidate = call.arguments[i];
    bool replaces;
    if (result.IsReal()) {
      replaces =
          pick == Pick::Smallest ? candidate.real < result.real : candidate.real > result.real;
    } else {
      const int order = TextArg(call, i).compare(result.text.View());
      replaces = pick == Pick::Smallest ? order < 0 : order > 0;
    }
    if (replaces) result = candidate;
  }
}

void Min(const BuiltinCall& call, RValue& result) {
  PickExtreme(call, result, Pick::Smallest);
}
void Max(const BuiltinCall& call, RValue& result) {
  PickExtreme(call, result, Pick::Largest);
}

void Mean(const BuiltinCall& call, RValue& result) {
  const int count = ArgumentCountOf(call);
  if (count <= 0) return;
  double sum = 0.0;
  for (int i = 0; i < count; ++i)
    sum += call.arguments[i].real;
  SetReal(result, sum / count);
}

// The first argument with fewer than half of the numbers below it and at least half at or
// below it: with an even count, the lower middle value.
void Median(const BuiltinCall& call, RValue& result) {
  const int count = ArgumentCountOf(call);
  const double half = count / 2.0;
  for (int i = 0; i < count; ++i) {
    const double v = call.arguments[i].real;
    int below = 0;
    int atMost = 0;
    for (int j = 0; j < count; ++j) {
      if (call.arguments[j].real < v) ++below;
      if (call.arguments[j].real <= v) ++atMost;
    }
    if (below < half && atMost >= half) {
      result = call.arguments[i];
      return;
    }
  }
}

void Choose(const BuiltinCall& call, RValue& result) {
  const int count = ArgumentCountOf(call);
  if (count <= 0) return;
  const std::uint32_t pick = GameRandom().NextInteger(static_cast<std::uint64_t>(count));
  result = call.arguments[pick];
}

constexpr BuiltinFunctionDef kChoiceFunctions[] = {
    {"min", Min, kAnyArgumentCount},
    {"max", Max, kAnyArgumentCount},
    {"min3", Min, 3},
    {"max3", Max, 3},
    {"mean", Mean, kAnyArgumentCount},
    {"median", Median, kAnyArgumentCount},
    {"choose", Choose, kAnyArgumentCount},
};

}  // namespace

std::span<const BuiltinFunctionDef> ChoiceFunctionTable() {
  return kChoiceFunctions;
}

}  // namespace vrun
