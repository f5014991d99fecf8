// Running a game built in code through the real game loop, headless, for a number of steps,
// and timing the steps (the room's creation is not timed). Shared by the runtime benchmarks.
#pragma once

#include <cstdlib>
#include <memory>

#include "app/prepare_actions_game.h"
#include "app/runtime_setup.h"
#include "bench_timing.h"
#include "platform/clock.h"
#include "platform/game_window.h"
#include "platform/input_state.h"
#include "runtime/game_loop.h"
#include "runtime/game_runtime.h"

namespace vrun::bench {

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

}  // namespace vrun::bench
