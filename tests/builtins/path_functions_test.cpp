// path_start, path_end, the path actions and the path variables, called as game code calls
// them in a running game, and the End Of Path event from the motion step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

// obj_walker logs "E" at End Of Path; pth_line runs from (0, 0) to (100, 0). One walker stands
// at (10, 20).
class PathFunctions : public ::testing::Test {
 protected:
  // Game data must all be in place before f.Start(). The path is added with an empty name and then
  // renamed through its slot. global.log is set to '' after the start so the End Of Path code's +=
  // has a string to append to. The walker is created last, at (10, 20), so no other instance's
  // events touch the log.
  PathFunctions() {
    CPath line;
    line.SetClosed(false);
    line.AddPoint(0, 0, 100);
    line.AddPoint(100, 0, 100);
    const std::int32_t index = f.game.paths.Add("", std::move(line));
    f.game.paths.slots[static_cast<std::size_t>(index)]->name = "pth_line";
    walker = f.AddObject("obj_walker");
    f.AddCode(walker, kEventOther, kOtherEndOfPath, "global.log += 'E'");
    f.AddRoom("room_a");
    f.Start();
    f.Run("global.log = ''");
    self = f.runtime->CreateInstance(walker, 10, 20);
  }

  // Sets argumentRelative on every call, so a call without `relative` also clears a flag left by
  // an earlier relative call. Only the real part of the result is returned, so text results read
  // back as whatever `.real` holds.
  double Act(const std::string& code, bool relative = false) {
    f.runtime->argumentRelative = relative;
    return f.Run(code, self).real;
  }

  GameFixture f;
  std::int32_t walker = -1;
  // The walker instance created in the constructor; every Act runs as this instance.
  CInstance* self = nullptr;
};

TEST_F(PathFunctions, StartedPathRunsInTheMotionStepAndRaisesEndOfPath) {
  // The scale is set before the start so the test can see path_start put it back to 1. Absolute 0
  // starts the path from where the instance stands, so every x below is offset by 10 and y stays
  // 20.
  Act("path_scale = 4; path_start(pth_line, 50, 0, 0)");
  EXPECT_EQ(Act("return path_scale"), 1);
  EXPECT_EQ(Act("return path_index"), 0);
  // At speed 50 on a 100-long path the first step goes from 10 to 60, short of the end, so no
  // event has run yet.
  f.runtime->MotionStep();
  EXPECT_EQ(self->x(), 60);
  EXPECT_EQ(f.GlobalText("log"), "");
  // The second step reaches the end at 10 + 100 = 110 and raises End Of Path once. End action 0
  // then clears path_index.
  f.runtime->MotionStep();
  EXPECT_EQ(self->x(), 110);
  EXPECT_EQ(self->y(), 20);
  EXPECT_EQ(f.GlobalText("log"), "E");
  EXPECT_EQ(Act("return path_index"), -1);
  // With no path left, a third step must not move the walker or raise the event again.
  f.runtime->MotionStep();
  EXPECT_EQ(self->x(), 110);
  EXPECT_EQ(f.GlobalText("log"), "E");
}

TEST_F(PathFunctions, PathEndStopsWithoutTouchingTheRest) {
  // Absolute 1 puts the walker on the path's first point, (0, 0). path_end clears only the path
  // index.
  Act("path_start(pth_line, 25, 2, 1); path_position = 0.5; path_end()");
  EXPECT_EQ(Act("return path_index"), -1);
  EXPECT_EQ(Act("return path_position"), 0.5);
  EXPECT_EQ(Act("return path_speed"), 25);
  EXPECT_EQ(Act("return path_endaction"), 2);
  EXPECT_EQ(self->x(), 0);  // the absolute start put it on the first point
  // With no path running, a motion step leaves x at 0 even though path_speed is still 25.
  f.runtime->MotionStep();
  EXPECT_EQ(self->x(), 0);
}

TEST_F(PathFunctions, ActionsStartEndAndSetPositionAndSpeed) {
  Act("action_path(pth_line, 10, 3, 1)");
  EXPECT_EQ(self->x(), 0);
  EXPECT_EQ(Act("return path_endaction"), 3);
  // action_path_position clamps to [0, 1]. Relative mode adds to the current value: 0.25 + 0.5 =
  // 0.75, then 1.25 is clamped to 1, and the absolute -3 is clamped to 0.
  Act("action_path_position(0.25)");
  EXPECT_EQ(Act("return path_position"), 0.25);
  Act("action_path_position(0.5)", true);
  EXPECT_EQ(Act("return path_position"), 0.75);
  Act("action_path_position(0.5)", true);
  EXPECT_EQ(Act("return path_position"), 1);
  Act("action_path_position(-3)");
  EXPECT_EQ(Act("return path_position"), 0);
  // Relative speed adds to the 10 given by action_path, giving 14. An absolute negative speed is
  // kept as it is, not clamped.
  Act("action_path_speed(4)", true);
  EXPECT_EQ(Act("return path_speed"), 14);
  Act("action_path_speed(-2)");
  EXPECT_EQ(Act("return path_speed"), -2);
  Act("action_path_end()");
  EXPECT_EQ(Act("return path_index"), -1);
}

TEST_F(PathFunctions, VariableWritesFollowTheirRules) {
  struct Case {
    const char* write;
    const char* read;
    double expected;
  };
  // The cases run in order on the same instance, so each write starts from the state the previous
  // one left. In the third case b doubles 1100 times and overflows to infinity, so b - b is NaN.
  // The position read back as 0 (not the 0.5 just set) shows how a NaN write is handled. Rounded
  // variables read back rounded (2.6 gives 3, 0.4 gives 0), and a write to alarm[40] reads back at
  // alarm[0].
  const Case cases[] = {
      {"path_position = 1.5", "path_position", 1},
      {"path_position = -0.5", "path_position", 0},
      {"path_position = 0.5; b = 1; repeat (1100) b *= 2; path_position = b - b", "path_position",
       0},
      {"path_positionprevious = 7", "path_positionprevious", 1},
      {"path_speed = -7.5", "path_speed", -7.5},
      {"path_scale = 0.25", "path_scale", 0.25},
      {"path_orientation = 400", "path_orientation", 400},
      {"path_endaction = 2.6", "path_endaction", 3},
      {"timeline_index = 1.4", "timeline_index", 1},
      {"timeline_position = 2.5", "timeline_position", 2.5},
      {"timeline_speed = -0.5", "timeline_speed", -0.5},
      {"timeline_running = 0.6", "timeline_running", 1},
      {"timeline_running = 0.4", "timeline_running", 0},
      {"timeline_loop = 1.2", "timeline_loop", 1},
      {"alarm[3] = 2.5", "alarm[3]", 2},
      {"alarm[40] = 9", "alarm[0]", 9},
  };
  for (const Case& c : cases) {
    Act(c.write);
    EXPECT_EQ(Act(std::string("return ") + c.read), c.expected) << c.write;
  }
  // None of the writes above, clamped or rounded, reports an error.
  EXPECT_EQ(f.errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace vrun
