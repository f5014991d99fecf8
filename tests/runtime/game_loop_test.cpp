// The game loop on the virtual clock and the headless window: step timing, frames per second,
// the checks that stop a step, pending requests, special keys, the frame limit and freezing.
#include "runtime/game_loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/special_keys.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

using Kind = CWindowEvent::Kind;

// Records each requested wait in microseconds before passing it on to the virtual clock, so tests
// can compare exact wait lengths.
class RecordingClock : public CVirtualClock {
 public:
  void Wait(std::int64_t micros, const MessagePump& pump) override {
    waits.push_back(micros);
    CVirtualClock::Wait(micros, pump);
  }
  std::vector<std::int64_t> waits;
};

class GameLoopTest : public ::testing::Test {
 protected:
  // Each call replaces loop_, so a reference taken from an earlier call must not be used
  // afterwards. The room hooks clear pendingCode themselves, standing in for what room start does.
  CGameLoop& MakeLoop(std::optional<std::int64_t> frameLimit, CGameLoopOptions options = {}) {
    options.frameLimit = frameLimit;
    loop_ = std::make_unique<CGameLoop>(clock_, window_, input_, settings_, options);
    CLoopHooks& hooks = loop_->Hooks();
    hooks.startFirstRoom = [this] {
      Trace("first room");
      loop_->State().pendingCode = kPendingNone;  // as Room start does
    };
    hooks.endRoomAtGameEnd = [this] { Trace("game end"); };
    hooks.changeRoom = [this](std::int32_t room) {
      Trace("room " + std::to_string(room));
      loop_->State().pendingCode = kPendingNone;
    };
    return *loop_;
  }
  void Trace(std::string entry) { trace_.push_back(std::move(entry)); }
  // Counts the trace entries that exactly equal entry.
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(trace_.begin(), trace_.end(), entry));
  }

  RecordingClock clock_;
  CHeadlessGameWindow window_;
  CInputHandlers input_;
  CGameSettings settings_;
  std::unique_ptr<CGameLoop> loop_;
  std::vector<std::string> trace_;
};

// The period is 1000000 divided by the room speed, in integer microseconds: speed 30 gives 33333,
// so a step lasting 5000 leaves a wait of 28333. A 40000-microsecond step overruns the period, so
// its wait is 0, and the next step is scheduled one full period later instead of catching up. A
// speed of 1000001 gives a period of 0. Speeds below 1 are set to 1, giving 1000000.
TEST_F(GameLoopTest, EachStepIsScheduledOnePeriodAfterThePreviousOne) {
  struct Case {
    std::int32_t roomSpeed;
    std::vector<std::int64_t> stepMicros;
    std::vector<std::int64_t> waits;
  } cases[] = {
      {30, {5000, 5000}, {28333, 28333}},
      {30, {40000, 0}, {0, 33333}},  // late steps are not caught up
      {1000001, {0, 0}, {0, 0}},     // period 0: no wait at all
      {0, {0}, {1000000}},           // raised to 1
      {-5, {0}, {1000000}},
  };
  for (const Case& c : cases) {
    clock_.waits.clear();
    const auto steps = static_cast<std::int64_t>(c.stepMicros.size());
    // The frame limit equals the number of step durations, so normalStep can index by StepCount()
    // - 1; this works because the count is 1-based while a step runs.
    CGameLoop& loop = MakeLoop(steps);
    std::int32_t roomSpeed = c.roomSpeed;
    // Both hooks share the local roomSpeed, so the raise to 1 done through setRoomSpeed can be
    // checked after Start.
    loop.Hooks().roomSpeed = [&] { return roomSpeed; };
    loop.Hooks().setRoomSpeed = [&](std::int32_t speed) { roomSpeed = speed; };
    loop.Hooks().normalStep = [&] {
      clock_.Advance(c.stepMicros[static_cast<std::size_t>(loop.StepCount() - 1)]);
    };
    const std::int64_t start = clock_.NowMicros();
    EXPECT_EQ(loop.Start(), LoopExit::Ended);
    EXPECT_EQ(clock_.waits, c.waits) << "room speed " << c.roomSpeed;
    // With a period of 0 and steps that take no time, the clock never moves.
    if (c.roomSpeed > 1000000) {
      EXPECT_EQ(clock_.NowMicros(), start);
    }
    if (c.roomSpeed < 1) {
      EXPECT_EQ(roomSpeed, 1);
    }
  }
}

// fps stays 0 through exactly one second's worth of steps and reads the room speed from the next
// step on. For example, 30 steps at speed 30 still give 0, while 31 give 30.
TEST_F(GameLoopTest, FpsIsTheRoomSpeedAfterTheFirstSecond) {
  struct Case {
    std::int32_t roomSpeed;
    std::int64_t steps;
    std::int32_t fps;
  } cases[] = {{30, 30, 0}, {30, 31, 30}, {60, 121, 60}, {7, 8, 7}};
  for (const Case& c : cases) {
    CGameLoop& loop = MakeLoop(c.steps);
    loop.Hooks().roomSpeed = [&] { return c.roomSpeed; };
    loop.Start();
    EXPECT_EQ(loop.State().fps, c.fps) << c.roomSpeed << " after " << c.steps;
  }
}

// Stages in the order one step runs them, with whether a check follows.
struct StageEntry {
  // A pointer to one hook member, so the table can assign a lambda to each stage in turn.
  CLoopHooks::Action CLoopHooks::*hook;
  const char* name;
  // Whether the loop looks for a pending request right after this stage.
  bool checked;
};
// Ordered as one step runs its stages; the test that uses it depends on this order.
constexpr StageEntry kStages[] = {
    {&CLoopHooks::rememberPreviousPositions, "previous", false},
    {&CLoopHooks::beginStep, "begin", true},
    {&CLoopHooks::timeLines, "timelines", true},
    {&CLoopHooks::alarms, "alarms", true},
    {&CLoopHooks::keyboardEvents, "keyboard", true},
    {&CLoopHooks::joystickEvents, "joystick", true},
    {&CLoopHooks::mouseEvents, "mouse", true},
    {&CLoopHooks::normalStep, "step", true},
    {&CLoopHooks::motionStep, "motion", false},
    {&CLoopHooks::boundaryEvents, "boundary", true},
    {&CLoopHooks::collisions, "collisions", true},
    {&CLoopHooks::endStep, "end", true},
    {&CLoopHooks::updateParticles, "particles", false},
    {&CLoopHooks::purgeDestroyed, "purge", false},
    {&CLoopHooks::drawRoom, "draw", false},
    {&CLoopHooks::scrollBackgrounds, "scroll", false},
    {&CLoopHooks::animate, "animate", false},
    {&CLoopHooks::refreshDebugger, "debugger", false},
};

TEST_F(GameLoopTest, APendingRequestStopsTheStepAtTheNextCheck) {
  // For each stage in turn, a room change (code 3) is requested in the first step while that stage
  // runs.
  for (std::size_t requestAt = 0; requestAt < std::size(kStages); ++requestAt) {
    trace_.clear();
    CGameLoop& loop = MakeLoop(1);
    for (std::size_t i = 0; i < std::size(kStages); ++i) {
      // i and requestAt are captured by value, since the enclosing loops go on changing them.
      loop.Hooks().*kStages[i].hook = [this, &loop, i, requestAt] {
        Trace(kStages[i].name);
        if (i == requestAt && loop.StepCount() == 1) loop.State().pendingCode = 3;
      };
    }
    loop.Start();
    std::vector<std::string> expected = {"first room"};
    std::size_t last = requestAt;
    // The step stops only at a checked stage, so it runs on to the first checked stage at or after
    // the request. For example, a request in "motion" runs through "boundary"; a request in
    // "previous" runs through "begin".
    while (!kStages[last].checked && last + 1 < std::size(kStages))
      ++last;
    // After "end" no checked stage follows, so a request from "particles" onward lets the whole
    // step run to "debugger".
    if (!kStages[last].checked) last = std::size(kStages) - 1;
    for (std::size_t i = 0; i <= last; ++i)
      expected.push_back(kStages[i].name);
    // The frame limit turns the pending room change into the end of the game.
    expected.push_back("game end");
    EXPECT_EQ(trace_, expected) << "request in " << kStages[requestAt].name;
  }
}

TEST_F(GameLoopTest, RoomChangeInBeginStepHappensAfterTheWaitWithPressedStatesKept) {
  CGameLoop& loop = MakeLoop(2);
  window_.QueueEvent({Kind::KeyDown, 37});
  loop.Hooks().beginStep = [&] {
    // The room change is requested in the first step only, so the second step runs normally.
    if (loop.StepCount() == 1) loop.State().pendingCode = 4;
  };
  loop.Hooks().changeRoom = [&](std::int32_t room) {
    EXPECT_EQ(room, 4);
    EXPECT_TRUE(input_.State().keyPressed[37]);
    // The room change happens after the first step's wait and before any frame is presented.
    EXPECT_EQ(clock_.waits.size(), 1U);
    EXPECT_EQ(window_.PresentCount(), 0);  // the frame of a stopped step is not shown
    EXPECT_EQ(loop.State().cursorFrame, 0);
    Trace("room");
    loop.State().pendingCode = kPendingNone;
  };
  // The second step presents one frame and advances the cursor frame; by then key 37's pressed
  // state has been cleared.
  EXPECT_EQ(loop.Start(), LoopExit::Ended);
  EXPECT_EQ(Count("room"), 1);
  EXPECT_EQ(window_.PresentCount(), 1);
  EXPECT_EQ(loop.State().cursorFrame, 1);
  EXPECT_FALSE(input_.State().keyPressed[37]);
}

TEST_F(GameLoopTest, FrameLimitEndsTheGameAfterPresentingTheLastFrame) {
  CGameLoop& loop = MakeLoop(5);
  EXPECT_EQ(loop.Start(), LoopExit::Ended);
  EXPECT_EQ(loop.StepCount(), 5);
  EXPECT_EQ(window_.PresentCount(), 5);
  EXPECT_EQ(trace_, (std::vector<std::string>{"first room", "game end"}));
  // With no request left to handle, the frame limit leaves kPendingEndGame as the final pending
  // code.
  EXPECT_EQ(loop.State().pendingCode, kPendingEndGame);
}

TEST_F(GameLoopTest, FrameLimitOfZeroRunsNoStep) {
  CGameLoop& loop = MakeLoop(0);
  EXPECT_EQ(loop.Start(), LoopExit::Ended);
  EXPECT_EQ(loop.StepCount(), 0);
  // Even with a limit of 0, the first room is entered before the game ends.
  EXPECT_EQ(trace_, (std::vector<std::string>{"first room", "game end"}));
}

TEST_F(GameLoopTest, FatalErrorEndsTheGameAndIsReported) {
  CGameLoop& loop = MakeLoop(10);
  loop.Hooks().collisions = [&] {
    // A fatal error set in the second step's collision stage ends the loop with FatalError after
    // two steps, still running the game end once.
    if (loop.StepCount() == 2) loop.State().pendingCode = kPendingFatalError;
  };
  EXPECT_EQ(loop.Start(), LoopExit::FatalError);
  EXPECT_EQ(loop.StepCount(), 2);
  EXPECT_EQ(Count("game end"), 1);
}

TEST_F(GameLoopTest, FailedExtensionStartEndsTheGameBeforeTheFirstRoom) {
  CGameLoop& loop = MakeLoop(10);
  loop.Hooks().initExtensions = [] { return false; };
  EXPECT_EQ(loop.Start(), LoopExit::FatalError);
  EXPECT_EQ(loop.StepCount(), 0);
  // Extension setup fails before any room, so only the game end runs.
  EXPECT_EQ(trace_, std::vector<std::string>{"game end"});
}

TEST_F(GameLoopTest, RestartRunsGameEndThenGameInitAndKeepsHealth) {
  CGameLoop& loop = MakeLoop(3);
  std::uint32_t seed = 1;
  loop.Hooks().seedRandom = [&](std::uint32_t value) { seed = value; };
  // Restart is requested at the end of step 1; the trace then shows a full second game start.
  loop.Hooks().endStep = [&] {
    if (loop.StepCount() != 1) return;
    loop.State().score = 50;
    loop.State().lives = 3;
    loop.State().health = 20;
    loop.State().pendingCode = kPendingRestart;
  };
  loop.Start();
  EXPECT_EQ(trace_, (std::vector<std::string>{"first room", "game end", "first room", "game end"}));
  EXPECT_EQ(loop.State().score, 0);
  EXPECT_EQ(loop.State().lives, -1);
  EXPECT_EQ(loop.State().health, 20);
  // The random seed ends at the virtual clock's fixed seed.
  EXPECT_EQ(seed, CVirtualClock::kSeed);
}

TEST_F(GameLoopTest, LoadRequestClearsInputAndLoadsBetweenSteps) {
  CGameLoop& loop = MakeLoop(2);
  window_.QueueEvent({Kind::KeyDown, 65});
  loop.Hooks().endStep = [&] {
    if (loop.StepCount() != 1) return;
    loop.State().loadFileName = "slot.sav";
    loop.State().pendingCode = kPendingLoadGame;
  };
  // By the time the game is loaded, the request has already been cleared and the held key
  // released.
  loop.Hooks().loadGame = [&](const std::string& file) {
    EXPECT_EQ(loop.State().pendingCode, kPendingNone);
    EXPECT_FALSE(input_.State().keyHeld[65]);
    Trace("load " + file);
  };
  loop.Start();
  EXPECT_EQ(Count("load slot.sav"), 1);
}

// Collects what the loop shows while the object lives.
class ShownErrors {
 public:
  // Installs a handler that records every shown message, marking fatal ones with "fatal: ", and
  // keeps the previous handler so the destructor can put it back. Copying is deleted because the
  // handler captures this.
  ShownErrors()
      : previous_(SetShowErrorHandler([this](std::string_view message, bool fatal) {
          shown.push_back((fatal ? "fatal: " : "") + std::string(message));
        })) {}
  ~ShownErrors() { SetShowErrorHandler(std::move(previous_)); }
  ShownErrors(const ShownErrors&) = delete;
  ShownErrors& operator=(const ShownErrors&) = delete;
  std::vector<std::string> shown;

 private:
  RuntimeErrorHandler previous_;
};

TEST_F(GameLoopTest, AnErrorInAStepEndsOnlyThatPassAndIsShown) {
  ShownErrors errors;
  CGameLoop& loop = MakeLoop(3);
  loop.Hooks().beginStep = [&] {
    // Only the first step throws; the error is shown once and steps 2 and 3 run their begin stage.
    if (loop.StepCount() == 1) throw std::runtime_error("broken");
    Trace("begin");
  };
  EXPECT_EQ(loop.Start(), LoopExit::Ended);
  EXPECT_EQ(Count("begin"), 2);
  EXPECT_EQ(errors.shown, std::vector<std::string>{"Unexpected error: broken"});
}

TEST_F(GameLoopTest, AStepThatFailsEveryTimeStillCountsItsFrames) {
  ShownErrors errors;
  CGameLoop& loop = MakeLoop(5);
  loop.Hooks().normalStep = [&] {
    // A guard: a loop that never counts the frames is stopped here, and fails below.
    if (loop.StepCount() > 50) {
      loop.State().pendingCode = kPendingEndGame;
      return;
    }
    // Every step throws, yet the loop must end at the frame limit of 5, with one message shown per
    // step.
    throw std::length_error("too long");
  };
  EXPECT_EQ(loop.Start(), LoopExit::Ended);
  EXPECT_EQ(loop.StepCount(), 5);
  EXPECT_EQ(errors.shown.size(), 5u);
}

TEST_F(GameLoopTest, AFailedAllocationIsAFatalErrorThatEndsTheGame) {
  ShownErrors errors;
  CGameLoop& loop = MakeLoop(1000);
  int steps = 0;
  loop.Hooks().normalStep = [&] {
    if (++steps > 50) {  // a guard, as above
      loop.State().pendingCode = kPendingEndGame;
      return;
    }
    // bad_alloc is handled differently from other exceptions: the first one ends the game at once
    // with the fatal out-of-memory message.
    throw std::bad_alloc();
  };
  EXPECT_EQ(loop.Start(), LoopExit::FatalError);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Count("game end"), 1);
  EXPECT_EQ(errors.shown, std::vector<std::string>{"fatal: Out of memory."});
}

TEST_F(GameLoopTest, PauseLeavesTheLoopAndStartResumesWithoutGameInit) {
  CGameLoop& loop = MakeLoop(4);
  loop.Hooks().endStep = [&] {
    // Pausing in step 2 makes Start return Paused. SingleStep then runs exactly one step, and a
    // second Start resumes to the limit without entering the first room again.
    if (loop.StepCount() == 2) loop.Pause();
  };
  EXPECT_EQ(loop.Start(), LoopExit::Paused);
  EXPECT_EQ(loop.StepCount(), 2);
  loop.SingleStep();
  EXPECT_EQ(loop.StepCount(), 3);
  EXPECT_EQ(loop.Start(), LoopExit::Ended);
  EXPECT_EQ(loop.StepCount(), 4);
  EXPECT_EQ(trace_, (std::vector<std::string>{"first room", "game end"}));
}

TEST_F(GameLoopTest, EscapeEndsTheGameOnlyWhenItsSettingIsOn) {
  for (bool escapeOn : {true, false}) {
    trace_.clear();
    settings_.keyEscape = escapeOn;
    CGameLoop& loop = MakeLoop(3);
    window_.QueueEvent({Kind::KeyDown, 27});
    EXPECT_EQ(loop.Start(), LoopExit::Ended);
    // With the setting on, Escape ends the game after one step and the last key reads 0; with it
    // off, the game runs all 3 steps and the key stays 27.
    EXPECT_EQ(loop.StepCount(), escapeOn ? 1 : 3);
    EXPECT_EQ(Count("game end"), 1);
    EXPECT_EQ(input_.State().keyboardLastKey, escapeOn ? 0 : 27);
    // window_ and input_ are shared by both passes, so the key is released and the queue drained
    // before the next pass.
    window_.QueueEvent({Kind::KeyUp, 27});
    window_.ProcessMessages(input_);
  }
}

TEST_F(GameLoopTest, CloseButtonActsAsEscapeOrRaisesTheCloseEvent) {
  for (bool closeAsEscape : {true, false}) {
    trace_.clear();
    // When the close button acts as Escape it ends the game after one step without the close
    // event; otherwise the close hook runs once and all 3 steps run.
    input_.SetCloseActsAsEscape(closeAsEscape);
    CGameLoop& loop = MakeLoop(3);
    loop.Hooks().closeButton = [this] { Trace("close event"); };
    window_.QueueEvent({Kind::Close});
    loop.Start();
    EXPECT_EQ(loop.StepCount(), closeAsEscape ? 1 : 3);
    EXPECT_EQ(Count("close event"), closeAsEscape ? 0 : 1);
  }
}

TEST_F(GameLoopTest, SpecialKeysCallTheirActionsAndActOncePerPress) {
  settings_.keyEscape = false;
  const struct {
    std::int32_t key;
    std::vector<std::string> trace;
  } cases[] = {
      {116, {"save _save42.sav", "begin", "begin"}},
      {117, {"load _save42.sav", "begin", "begin"}},
      {112, {"info", "begin", "begin"}},
  };
  for (const auto& c : cases) {
    trace_.clear();
    input_.State().Clear();
    // gameId 42 gives the save file name "_save42.sav", as SaveGameFileName(42) shows below.
    CGameLoop& loop = MakeLoop(2, {.gameId = 42});
    CLoopHooks& hooks = loop.Hooks();
    // The room hooks are cleared so that the trace holds only the key's action and the begin
    // stages; null hooks must be skipped.
    hooks.startFirstRoom = nullptr;
    hooks.endRoomAtGameEnd = nullptr;
    hooks.saveGame = [this](const std::string& file) { Trace("save " + file); };
    hooks.loadGame = [this](const std::string& file) { Trace("load " + file); };
    hooks.showGameInformation = [this] {
      Trace("info");
      EXPECT_TRUE(input_.State().keyHeld[65]);
    };
    hooks.beginStep = [this] {
      // Whatever the special key did, the step goes on and the last key reads 0.
      EXPECT_EQ(input_.State().keyboardLastKey, 0);
      Trace("begin");
    };
    // Key 65 is held before the special key, so each case can show whether the input was cleared
    // afterwards.
    window_.QueueEvent({Kind::KeyDown, 65});
    window_.QueueEvent({Kind::KeyDown, c.key});
    loop.Start();
    EXPECT_EQ(trace_, c.trace) << c.key;
    // F1 clears the input once the information is closed.
    EXPECT_EQ(input_.State().keyHeld[65], c.key != 112) << c.key;
  }
}

TEST_F(GameLoopTest, F4SwitchesTheWindowBetweenFullScreenAndWindowed) {
  CGameLoop& loop = MakeLoop(2);
  window_.QueueEvent({Kind::KeyDown, 115});
  loop.Start();
  // Key 115 (F4) switches the headless window to full screen.
  EXPECT_TRUE(window_.IsFullScreen());
}

TEST(SpecialKeys, EachKeyActsOnlyWithItsSetting) {
  struct Case {
    std::int32_t key;
    bool CGameSettings::*setting;
    SpecialKey expected;
  } cases[] = {
      {112, &CGameSettings::keyF1, SpecialKey::GameInformation},
      {27, &CGameSettings::keyEscape, SpecialKey::EndGame},
      {115, &CGameSettings::keyF4, SpecialKey::ToggleFullScreen},
      {116, &CGameSettings::keyF5F6, SpecialKey::SaveGame},
      {117, &CGameSettings::keyF5F6, SpecialKey::LoadGame},
      {120, &CGameSettings::keyF9, SpecialKey::Screenshot},
  };
  for (const Case& c : cases) {
    CGameSettings settings;
    // A default CGameSettings turns every key's setting on, and switching that one setting off
    // turns the key into None. Keys 116 and 117 share the keyF5F6 setting.
    EXPECT_EQ(FindSpecialKey(c.key, settings), c.expected) << c.key;
    settings.*c.setting = false;
    EXPECT_EQ(FindSpecialKey(c.key, settings), SpecialKey::None) << c.key;
  }
  EXPECT_EQ(FindSpecialKey(113, CGameSettings{}), SpecialKey::None);  // F2
  EXPECT_EQ(FindSpecialKey(0, CGameSettings{}), SpecialKey::None);
  EXPECT_EQ(SaveGameFileName(42), "_save42.sav");
}

TEST_F(GameLoopTest, F9SavesToTheFirstFreeScreenshotNumber) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vrun_loop_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Numbers 100, 101 and 103 are taken, so the first free one is 102, the gap rather than the next
  // number after the highest.
  std::ofstream(folder / "screenshot100.png") << "x";
  std::ofstream(folder / "screenshot101.png") << "x";
  std::ofstream(folder / "screenshot103.png") << "x";
  EXPECT_EQ(FirstFreeScreenshotPath(folder), folder / "screenshot102.png");

  // F9 saves into the loop's fileFolder option.
  CGameLoop& loop = MakeLoop(1, {.fileFolder = folder});
  std::string saved;
  loop.Hooks().saveScreenshot = [&](const std::string& file) { saved = file; };
  window_.QueueEvent({Kind::KeyDown, 120});
  loop.Start();
  EXPECT_EQ(saved, (folder / "screenshot102.png").string());
  // EXPECT failures do not return early, so the folder is removed even when a check above fails.
  std::filesystem::remove_all(folder);
}

TEST_F(GameLoopTest, FrozenWhileInactiveNothingRunsButThePaceHolds) {
  settings_.freezeWhenInactive = true;
  CGameLoop& loop = MakeLoop(31);
  int stages = 0;
  for (const StageEntry& stage : kStages)
    loop.Hooks().*stage.hook = [&] { ++stages; };
  // The window loses focus before Escape is pressed, so with freezing on, Escape is never acted
  // on.
  window_.QueueEvent({Kind::Deactivate});
  window_.QueueEvent({Kind::KeyDown, 27});
  EXPECT_EQ(loop.Start(), LoopExit::Ended);
  EXPECT_EQ(stages, 0);
  // No stage runs while frozen, yet steps still count and keep their pace, fps still reaches 30,
  // and the cursor frame stays 0.
  EXPECT_EQ(loop.StepCount(), 31);
  EXPECT_EQ(loop.State().fps, 30);
  EXPECT_EQ(loop.State().cursorFrame, 0);
  EXPECT_EQ(input_.State().keyboardLastKey, 27);  // the special keys were not looked at
}

TEST_F(GameLoopTest, InactiveWithoutFreezeRunsStepsWithInputCleared) {
  CGameLoop& loop = MakeLoop(1);
  bool heldInStep = true;
  // Without freezing, steps run, but the input is cleared once the window is inactive, so key 65
  // reads as not held during the keyboard stage.
  loop.Hooks().keyboardEvents = [&] { heldInStep = input_.State().keyHeld[65]; };
  window_.QueueEvent({Kind::KeyDown, 65});
  window_.QueueEvent({Kind::Deactivate});
  loop.Start();
  EXPECT_FALSE(heldInStep);
  EXPECT_EQ(loop.State().cursorFrame, 1);
}

TEST_F(GameLoopTest, OverlayShownSkipsTheStep) {
  CGameLoop& loop = MakeLoop(2);
  // While the overlay is shown, every step is skipped, so the begin stage never runs.
  loop.Hooks().overlayShown = [] { return true; };
  loop.Hooks().beginStep = [this] { Trace("begin"); };
  loop.Start();
  EXPECT_EQ(Count("begin"), 0);
}

TEST_F(GameLoopTest, AutomaticDrawingOffNeitherDrawsNorPresents) {
  CGameLoop& loop = MakeLoop(3);
  // With automatic drawing off, the draw stage never runs and no frame is presented.
  loop.State().automaticDraw = false;
  loop.Hooks().drawRoom = [this] { Trace("draw"); };
  loop.Start();
  EXPECT_EQ(Count("draw"), 0);
  EXPECT_EQ(window_.PresentCount(), 0);
}

}  // namespace
}  // namespace vrun
