// String appends: `s += "ab"` repeated 800 000 times against the same loop 100 000 times,
// scaled by 8. Appending to a variable's own text grows it where it lies, so the ratio stays
// near 1; a copy per append would make it near 8. One line per kind of variable.
//
//   bench_string_append [--rounds N] [--wall]
//       N rounds (default 5, at least 3) of each size; --wall compares wall-clock time instead
//       of processor time.
//
// Exit status 1 when a program fails or gives a wrong length.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/script_setup.h"
#include "bench_timing.h"
#include "script/compiled_code.h"
#include "script/instance_access.h"
#include "script/interpreter.h"

namespace vrun::bench {
namespace {

struct Kind {
  const char* name;
  const char* start;   // makes the variable an empty string
  const char* append;  // appends "ab" to it
  const char* read;    // the variable
};

constexpr Kind kKinds[] = {
    {"instance variable", "s = \"\"", "s += \"ab\"", "s"},
    {"var local", "var s; s = \"\"", "s += \"ab\"", "s"},
    {"global", "global.s = \"\"", "global.s += \"ab\"", "global.s"},
    {"array element", "a[3] = \"\"", "a[3] += \"ab\"", "a[3]"},
};

// Seconds for one run of `count` appends, or a negative value when it failed.
double TimeAppends(const Kind& kind, int count, bool wall) {
  const std::string text = std::string(kind.start) + "; repeat (" + std::to_string(count) + ") " +
                           kind.append + "; return string_length(" + kind.read + ");";
  CCode code(text, false);
  GameNameResolver names;
  CompileError error;
  if (!code.Compile(names, names, error)) {
    std::fprintf(stderr, "%s\n", code.FormatError(error).c_str());
    return -1;
  }
  TemporaryInstanceAccess instances;
  Interpreter interpreter(instances);
  RValue result;
  const double start = Now(wall);
  const bool ran = interpreter.RunCode(instances.Instance(), instances.Instance(), code, result);
  const double seconds = Now(wall) - start;
  if (!ran || result.real != 2.0 * count) {
    std::fprintf(stderr, "%s: %s\n", kind.name,
                 ran ? "wrong length" : interpreter.Pending().Format().c_str());
    return -1;
  }
  return seconds;
}

int Main(int argc, char** argv) {
  int rounds = 5;
  bool wall = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(3, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--wall") == 0) {
      wall = true;
    } else {
      std::fprintf(stderr, "usage: bench_string_append [--rounds N] [--wall]\n");
      return 2;
    }
  }
  if (!SetUpScriptEngine()) return 1;
  constexpr int kSmall = 100000;
  constexpr int kLarge = 800000;
  std::printf("%-18s %12s %12s %8s\n", "variable", "100k s", "800k s", "ratio");
  for (const Kind& kind : kKinds) {
    std::vector<double> small;
    std::vector<double> large;
    for (int round = 0; round < rounds; ++round) {
      small.push_back(TimeAppends(kind, kSmall, wall));
      large.push_back(TimeAppends(kind, kLarge, wall));
      if (small.back() < 0 || large.back() < 0) return 1;
    }
    const double smallMedian = Median(small);
    const double largeMedian = Median(large);
    // Linear growth gives 1: the large run costs 8 times the small one.
    const double ratio = largeMedian / (smallMedian * (kLarge / kSmall));
    std::printf("%-18s %12.4f %12.4f %8.2f\n", kind.name, smallMedian, largeMedian, ratio);
  }
  return 0;
}

}  // namespace
}  // namespace vrun::bench

int main(int argc, char** argv) {
  return vrun::bench::Main(argc, argv);
}
