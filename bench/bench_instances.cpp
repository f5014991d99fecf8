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

struct Options {
  int steps = 200;
  int runs = 5;
  bool wall = false;
  int only = 0;
};

constexpr const char* kStepCode =
    "x += dx; y += dy;\n"
    "if (x < 0 || x > room_width) dx = -dx;\n"
    "if (y < 0 || y > room_height) dy = -dy;\n"
    "moved += 1;\n";
constexpr const char* kCreateCode = "dx = 1 + (id mod 3); dy = 1 + (id mod 5); moved = 0;";

// A game of one object and one room holding `count` instances of it.
GameData MakeGame(int count) {
  GameData game;
  CObject walker;
  walker.EventSlot(kEventCreate, 0)->AddCodeAction(kCreateCode);
  walker.EventSlot(kEventStep, 0)->AddCodeAction(kStepCode);
  game.objects.slots = {ObjectTable::Slot{"obj_walker", walker}};
  CRoom room;
  room.width = 1024;
  room.height = 768;
  for (int i = 0; i < count; ++i) {
    RRoomInstance placed;
    placed.x = (i * 37) % room.width;
    placed.y = (i * 53) % room.height;
    placed.objectIndex = 0;
    placed.id = kFirstInstanceId + 1 + i;
    room.instances.push_back(placed);
  }
  game.rooms.slots = {RoomTable::Slot{"rm_field", room}};
  game.roomOrder = {0};
  game.lastInstanceId = kFirstInstanceId + count;
  return game;
}

// Seconds per step with `count` instances.
double SecondsPerStep(int count, int steps, const Options& options) {
  GameData game = MakeGame(count);
  return TimeGameSteps(game, steps, options.wall);
}

}  // namespace
}  // namespace vrun::bench

int main(int argc, char** argv) {
  using namespace vrun::bench;
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc) {
      options.steps = std::max(10, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--wall") == 0) {
      options.wall = true;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      options.only = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: bench_instances [--steps N] [--runs N] [--wall] [--only COUNT]\n");
      return 2;
    }
  }
  if (!vrun::SetUpScriptEngine()) return 1;
  if (options.only > 0) {
    std::vector<double> times;
    for (int run = 0; run < options.runs; ++run)
      times.push_back(SecondsPerStep(options.only, options.steps, options));
    std::printf("%d instances: %.3f ms per step\n", options.only, Median(times) * 1e3);
    return 0;
  }
  // The two sizes alternate run by run and the ratio is taken within each pair, so a machine
  // that slows down or speeds up during the benchmark moves both sides of a ratio together.
  std::vector<double> small, large, ratios;
  for (int run = 0; run < options.runs; ++run) {
    small.push_back(SecondsPerStep(1000, options.steps, options));
    large.push_back(SecondsPerStep(10000, std::max(10, options.steps / 10), options));
    ratios.push_back(large.back() / small.back());
  }
  std::printf("1000 instances:  %.3f ms per step, %.0f steps per second\n", Median(small) * 1e3,
              1.0 / Median(small));
  std::printf("10000 instances: %.3f ms per step, %.0f steps per second\n", Median(large) * 1e3,
              1.0 / Median(large));
  std::printf("cost per step, 10000 / 1000 instances: %.2f (goal: at most 11)\n", Median(ratios));
  return 0;
}
