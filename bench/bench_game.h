// Running a game built in code through the real game loop, headless, for a number of steps,
// and timing the steps (the room's creation is not timed). Shared by the runtime benchmarks.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/prepare_actions_game.h"
#include "app/runtime_setup.h"
#include "bench_timing.h"
#include "platform/clock.h"
#include "platform/game_window.h"
#include "platform/input_state.h"
#include "runtime/game_loop.h"
#include "runtime/game_runtime.h"

namespace vrun::bench {

// A game of the one object given, and one room of the room's size holding `count` instances of
// it spread over the room, with ids from the first instance id on.
inline GameData GameOfOneRoom(const char* objectName, CObject object, CRoom room, int count) {
  GameData game;
  game.objects.slots = {ObjectTable::Slot{objectName, std::move(object)}};
  for (int i = 0; i < count; ++i) {
    RRoomInstance placed;
    placed.x = (i * 37) % room.width;
    placed.y = (i * 53) % room.height;
    placed.objectIndex = 0;
    placed.id = kFirstInstanceId + 1 + i;
    room.instances.push_back(placed);
  }
  game.rooms.slots = {RoomTable::Slot{"rm_room", std::move(room)}};
  game.roomOrder = {0};
  game.lastInstanceId = kFirstInstanceId + count;
  return game;
}

// Seconds per step of `steps` steps of the game; `wall` times wall-clock instead of processor
// time. Exits when the game's actions do not compile.
inline double TimeGameSteps(GameData& game, int steps, bool wall) {
  UseGameResourceNames(&game);
  if (!CompileObjectActions(game)) std::exit(1);
  std::unique_ptr<IClock> clock = CreateClock(true);
  CHeadlessGameWindow window;
  CInputHandlers input;
  CGameSettings settings;
  CGameLoopOptions loopOptions;
  loopOptions.frameLimit = steps;
  CGameLoop loop(*clock, window, input, settings, loopOptions);
  CGameRuntime runtime(game, loop.State(), input.State());
  CompiledTriggers noTriggers;
  ConnectGameRuntime(runtime, noTriggers, true);
  runtime.ConnectLoop(loop.Hooks());
  // The room is entered by Game init inside Start; time from the first step on.
  double start = 0;
  auto beginStep = loop.Hooks().beginStep;
  loop.Hooks().beginStep = [&] {
    if (start == 0) start = Now(wall);
    beginStep();
  };
  loop.Start();
  const double end = Now(wall);
  UseGameResourceNames(nullptr);
  return (end - start) / steps;
}

// The options both room benchmarks take: --steps N, --runs N, --wall, --only COUNT.
struct RoomBenchOptions {
  int steps = 0;
  int runs = 5;
  bool wall = false;
  int only = 0;
};

// Takes the option at argv[i] (and its value, advancing i); false when it is not one of them.
inline bool TakeRoomBenchOption(int& i, int argc, char** argv, RoomBenchOptions& options) {
  const std::string_view option = argv[i];
  if (option == "--steps" && i + 1 < argc) {
    options.steps = std::max(10, std::atoi(argv[++i]));
  } else if (option == "--runs" && i + 1 < argc) {
    options.runs = std::max(1, std::atoi(argv[++i]));
  } else if (option == "--wall") {
    options.wall = true;
  } else if (option == "--only" && i + 1 < argc) {
    options.only = std::max(1, std::atoi(argv[++i]));
  } else {
    return false;
  }
  return true;
}

// Seconds per step of a room of the given number of instances run for the given steps.
using StepTimer = std::function<double(int instances, int steps)>;

// Prints the cost of one step at 1000 and at 10000 instances and the ratio of the two, against
// `goal`; or, with `only` above 0, the cost at that size alone (for profiling). The two sizes
// alternate run by run and the ratio is taken within each pair, so a machine that slows down
// or speeds up during the benchmark moves both sides of a ratio together. The larger room runs
// a tenth of the steps.
inline void CompareRoomSizes(const StepTimer& secondsPerStep, int steps, int runs, int only,
                             double goal) {
  if (only > 0) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
      times.push_back(secondsPerStep(only, steps));
    std::printf("%d instances: %.3f ms per step\n", only, Median(times) * 1e3);
    return;
  }
  std::vector<double> small, large, ratios;
  for (int run = 0; run < runs; ++run) {
    small.push_back(secondsPerStep(1000, steps));
    large.push_back(secondsPerStep(10000, std::max(10, steps / 10)));
    ratios.push_back(large.back() / small.back());
  }
  std::printf("1000 instances:  %.3f ms per step, %.0f steps per second\n", Median(small) * 1e3,
              1.0 / Median(small));
  std::printf("10000 instances: %.3f ms per step, %.0f steps per second\n", Median(large) * 1e3,
              1.0 / Median(large));
  std::printf("cost per step, 10000 / 1000 instances: %.2f (goal: at most %g)\n", Median(ratios),
              goal);
}

}  // namespace vrun::bench
