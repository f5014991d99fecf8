// The time-line stage: which moments run in which step, forwards, backwards and looping, and
// which instances take part.
#include "runtime/time_line_step.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

// A game with one object and a time line whose moments append their step to global.log.
class TimeLineStepTest : public ::testing::Test {
 protected:
  // Each listed step becomes a moment whose code appends the step and a space to global.log. A
  // step's log therefore lists, in order, the moments that ran in it. The time line's index is
  // returned.
  std::int32_t AddTimeLine(std::initializer_list<std::int32_t> steps) {
    CTimeLine timeLine;
    for (const std::int32_t step : steps)
      timeLine.AddMoment(step).event.AddCodeAction("global.log += '" + std::to_string(step) + " '");
    return f_.game.timeLines.Add("tl", std::move(timeLine));
  }

  // Starts the game and gives the object's first instance the time line.
  CInstance& Start(std::int32_t timeLine, double position, double speed, bool loop) {
    // The moment code is compiled into actions before the game starts. The test fails if any
    // moment does not compile.
    EXPECT_TRUE(CompileTimeLineActions(f_.game));
    f_.Start();
    f_.Run("global.log = ''");
    CInstance* instance = f_.runtime->CreateInstance(object_, 0, 0);
    instance->timeline_index = timeLine;
    instance->timeline_position = position;
    instance->timeline_speed = speed;
    instance->timeline_running = true;
    instance->timeline_loop = loop;
    return *instance;
  }

  // What the moments logged in each of `count` steps.
  std::vector<std::string> Steps(int count) {
    // Each pass runs the time-line stage once, records that step's log, and then clears it.
    // Element i therefore holds what ran in step i + 1.
    std::vector<std::string> logged;
    for (int i = 0; i < count; ++i) {
      RunTimeLines(*f_.runtime);
      logged.push_back(f_.GlobalText("log"));
      f_.Run("global.log = ''");
    }
    return logged;
  }

  GameFixture f_;
  std::int32_t object_ = f_.AddObject("obj_runner");
  std::int32_t room_ = f_.AddRoom("rm");
};

using Logged = std::vector<std::string>;

// A moment runs when the step moves the position from p to p + speed past it. Step 1 goes from 0
// to 1 and runs moment 0. Step 6 goes from 5 to 6 and runs moment 5.
TEST_F(TimeLineStepTest, SpeedOneRunsEachMomentInTheStepItsPositionIsPassed) {
  CInstance& instance = Start(AddTimeLine({0, 5, 10}), 0, 1, false);
  EXPECT_EQ(Steps(12), (Logged{"0 ", "", "", "", "", "5 ", "", "", "", "", "10 ", ""}));
  // Without loop it keeps advancing past its last moment.
  EXPECT_EQ(instance.timeline_position, 12);
}

// In step 11 the position moves past moment 10, which runs, and looping sets the position to 0
// instead of 11. Step 12 then runs moment 0 again.
TEST_F(TimeLineStepTest, LoopGoesBackToZeroAtTheEndOfTheStepOfTheLastMoment) {
  CInstance& instance = Start(AddTimeLine({0, 5, 10}), 0, 1, true);
  EXPECT_EQ(Steps(11), (Logged{"0 ", "", "", "", "", "5 ", "", "", "", "", "10 "}));
  EXPECT_EQ(instance.timeline_position, 0);
  EXPECT_EQ(Steps(2), (Logged{"0 ", ""}));
}

// At speed 2, step 1 covers 0 up to 2 and runs moments 0 and 1, and step 2 runs moment 2. At speed
// 0.5, a moment runs only every second step.
TEST_F(TimeLineStepTest, FractionalAndFastSpeeds) {
  const std::int32_t timeLine = AddTimeLine({0, 1, 2});
  CInstance& instance = Start(timeLine, 0, 2, false);
  EXPECT_EQ(Steps(3), (Logged{"0 1 ", "2 ", ""}));
  instance.timeline_position = 0;
  instance.timeline_speed = 0.5;
  EXPECT_EQ(Steps(6), (Logged{"0 ", "", "1 ", "", "2 ", ""}));
}

// Backwards, each step runs the moments at its starting position. Step 1 runs 10 and steps 6 and
// 11 run 5 and 0. Passing below 0 wraps to the last moment, so step 12 runs 10 and leaves the
// position at 9.
TEST_F(TimeLineStepTest, NegativeSpeedRunsBackwardsAndLoopsToTheLastMoment) {
  CInstance& instance = Start(AddTimeLine({0, 5, 10}), 10, -1, true);
  EXPECT_EQ(Steps(12), (Logged{"10 ", "", "", "", "", "5 ", "", "", "", "", "0 ", "10 "}));
  EXPECT_EQ(instance.timeline_position, 9);
}

// Five other instances must not move: one paused, one at speed 0, one destroyed, one whose time
// line has no moments, and one with index 7. Only two time lines exist here, so index 7 names
// none. Only the first instance advances and logs moment 0.
TEST_F(TimeLineStepTest, OnlyRunningTimeLinesOfLiveInstancesAdvance) {
  const std::int32_t timeLine = AddTimeLine({0, 1});
  const std::int32_t empty = f_.game.timeLines.Add("tl_empty", CTimeLine{});
  CInstance& first = Start(timeLine, 0, 1, false);
  const auto copy = [&](auto change) {
    CInstance* other = f_.runtime->CreateInstance(object_, 0, 0);
    other->timeline_index = timeLine;
    other->timeline_running = true;
    change(*other);
    return other;
  };
  CInstance* paused = copy([](CInstance& i) { i.timeline_running = false; });
  CInstance* still = copy([](CInstance& i) { i.timeline_speed = 0; });
  CInstance* destroyed = copy([](CInstance& i) { i.destroyed = true; });
  CInstance* noMoments = copy([&](CInstance& i) { i.timeline_index = empty; });
  CInstance* missing = copy([](CInstance& i) { i.timeline_index = 7; });
  EXPECT_EQ(Steps(1), (Logged{"0 "}));
  EXPECT_EQ(first.timeline_position, 1);
  for (const CInstance* other : {paused, still, destroyed, noMoments, missing})
    EXPECT_EQ(other->timeline_position, 0) << other->id();
}

TEST_F(TimeLineStepTest, InstancesMadeByAMomentWaitForTheNextStep) {
  CTimeLine timeLine;
  timeLine.AddMoment(0).event.AddCodeAction(
      "global.log += 'made '; if instance_number(obj_runner) < 3 {"
      "  with instance_create(0, 0, obj_runner) { timeline_index = 0; timeline_running = true } }");
  timeLine.AddMoment(1).event.AddCodeAction("global.log += 'one '");
  Start(f_.game.timeLines.Add("tl_make", std::move(timeLine)), 0, 1, false);
  EXPECT_EQ(Steps(3), (Logged{"made ", "one made ", "one made "}));
  EXPECT_EQ(f_.Lists().Count(), 3u);
}

// The moment at step 3 reports its event number as 3 and its event object as the time line's
// index. timeline_position already reads 4, so the position has advanced before the moment's code
// runs.
TEST_F(TimeLineStepTest, MomentsRunWithTheTimeLineAsTheirPlace) {
  CTimeLine timeLine;
  timeLine.AddMoment(3).event.AddCodeAction(
      "global.log = string(event_type) + ' ' + string(event_number) + ' ' + "
      "string(event_object) + ' ' + string(timeline_position)");
  const std::int32_t index = f_.game.timeLines.Add("tl_place", std::move(timeLine));
  Start(index, 3, 1, false);
  EXPECT_EQ(Steps(1), (Logged{"100000 3 " + std::to_string(index) + " 4"}));
}

}  // namespace
}  // namespace vrun
