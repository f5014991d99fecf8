// Instance benchmark: a room of N instances, each with a step event that moves it and reads and
// writes a few variables, run by the real game loop headless (no drawing). Prints the cost of
// one step at 1000 and at 10000 instances and the ratio of the two per-step costs; ten times
// the instances should cost at most eleven times as much.
//
//   bench_instances [--steps N] [--runs N] [--wall] [--only COUNT]
//       N steps per run (default 200 at 1000 instances; a tenth of that at 10000), --runs runs
//       of each size taken in turn (default 5), medians printed; --wall times wall-clock
//       instead of processor time; --only runs one room of COUNT instances, for profiling.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/script_setup.h"
#include "bench_game.h"

namespace vrun::bench {
namespace {

constexpr const char* kStepCode =
    "x += dx; y += dy;\n"
    "if (x < 0 || x > room_width) dx = -dx;\n"
    "if (y < 0 || y > room_height) dy = -dy;\n"
    "moved += 1;\n";
constexpr const char* kCreateCode = "dx = 1 + (id mod 3); dy = 1 + (id mod 5); moved = 0;";

// A game of one object and one room holding `count` instances of it.
GameData MakeGame(int count) {
  CObject walker;
  walker.EventSlot(kEventCreate, 0)->AddCodeAction(kCreateCode);
  walker.EventSlot(kEventStep, 0)->AddCodeAction(kStepCode);
  CRoom room;
  room.width = 1024;
  room.height = 768;
  return GameOfOneRoom("obj_walker", walker, room, count);
}

// Seconds per step with `count` instances.
double SecondsPerStep(int count, int steps, const RoomBenchOptions& options) {
  GameData game = MakeGame(count);
  return TimeGameSteps(game, steps, options.wall);
}

}  // namespace
}  // namespace vrun::bench

int main(int argc, char** argv) {
  using namespace vrun::bench;
  RoomBenchOptions options;
  options.steps = 200;
  for (int i = 1; i < argc; ++i) {
    if (TakeRoomBenchOption(i, argc, argv, options)) continue;
    std::fprintf(stderr, "usage: bench_instances [--steps N] [--runs N] [--wall] [--only COUNT]\n");
    return 2;
  }
  if (!vrun::SetUpScriptEngine()) return 1;
  CompareRoomSizes(
      [&](int instances, int steps) { return SecondsPerStep(instances, steps, options); },
      options.steps, options.runs, options.only, 11);
  return 0;
}
