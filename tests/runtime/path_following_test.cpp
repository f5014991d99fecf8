// Starting a path and the path step: the end actions at both ends in both directions, the
// orientation, scale and speed factors, absolute starts and paths that cannot be followed.
#include "runtime/path_following.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "instance_fixtures.h"

namespace vrun {
namespace {

using namespace instance_testing;

constexpr double kNear = 1e-9;

class PathFollowingTest : public ::testing::Test {
 protected:
  // An open straight path through the points (x, y, speed factor).
  std::int32_t AddPath(std::initializer_list<RPathPoint> points) {
    CPath path;
    path.SetClosed(false);
    for (const RPathPoint& point : points)
      path.AddPoint(point.x, point.y, point.speed);
    return paths_.Add("path", path);
  }

  CInstance MakeInstance(double x, double y) {
    return CInstance(game_.tables, 100001, kPlain, x, y);
  }

  TestGame game_;
  PathTable paths_;
  // Along x from (0, 0) to (100, 0): a position of 0.1 is 10 pixels.
  std::int32_t line_ = AddPath({{0, 0, 100}, {100, 0, 100}});
};

TEST_F(PathFollowingTest, InstanceFollowsTheLineFromWhereItStarted) {
  CInstance instance = MakeInstance(10, 20);
  instance.path_scale = 3;  // replaced by the start
  // A quarter of the path a step, so the positions add up exactly.
  StartPath(paths_, instance, line_, 25, 0, false);
  EXPECT_EQ(instance.path_index, line_);
  EXPECT_EQ(instance.path_scale, 1);
  EXPECT_EQ(instance.path_origin_x, 10);
  EXPECT_EQ(instance.path_origin_y, 20);
  for (int step = 1; step <= 3; ++step)
    EXPECT_FALSE(StepAlongPath(paths_, instance)) << step;
  EXPECT_EQ(instance.x(), 85);
  EXPECT_EQ(instance.y(), 20);
  // The move went through the motion: its direction stays, its speed does not.
  EXPECT_EQ(instance.direction(), 0);
  EXPECT_EQ(instance.speed(), 0);
  EXPECT_EQ(instance.hspeed(), 0);
  EXPECT_TRUE(StepAlongPath(paths_, instance));
  EXPECT_EQ(instance.path_index, -1);
  EXPECT_EQ(instance.path_position, 1);
  EXPECT_EQ(instance.x(), 110);
  EXPECT_FALSE(StepAlongPath(paths_, instance));
  EXPECT_EQ(instance.x(), 110);
}

struct EndCase {
  const char* name;
  std::int32_t endAction;
  double position;  // before the step
  double speed;     // 10 per step is a position of 0.1
  // After the step:
  double newPosition;
  double newSpeed;
  std::int32_t newIndex;  // 0: still the line, -1: ended
  double x;               // the instance started at 0 (the origin), so x is its offset
};

class PathEndActionTest : public PathFollowingTest,
                          public ::testing::WithParamInterface<EndCase> {};

TEST_P(PathEndActionTest, EndReachedTakesItsAction) {
  const EndCase& c = GetParam();
  CInstance instance = MakeInstance(0, 5);
  StartPath(paths_, instance, line_, c.speed, c.endAction, false);
  instance.path_position = c.position;
  EXPECT_TRUE(StepAlongPath(paths_, instance));
  EXPECT_NEAR(instance.path_position, c.newPosition, kNear);
  EXPECT_EQ(instance.path_speed, c.newSpeed);
  EXPECT_EQ(instance.path_index, c.newIndex < 0 ? -1 : line_);
  EXPECT_NEAR(instance.x(), c.x, kNear);
  EXPECT_EQ(instance.y(), 5);
}

// Forwards from 0.9 by 0.3 lands on 1.2; backwards from 0.1 by 0.3 on -0.2; backwards from
// 0.1 by 0.1 exactly on 0, which is the start (not the end) of the path.
INSTANTIATE_TEST_SUITE_P(
    Ends, PathEndActionTest,
    ::testing::Values(EndCase{"StopAtEnd", 0, 0.9, 30, 1, 30, -1, 100},
                      EndCase{"OtherValueStopsAtEnd", 7, 0.9, 30, 1, 30, -1, 100},
                      EndCase{"RestartAtEnd", 1, 0.9, 30, 0.2, 30, 0, 20},
                      EndCase{"ContinueAtEnd", 2, 0.9, 30, 0.2, 30, 0, 120},
                      EndCase{"ReverseAtEnd", 3, 0.9, 30, 0.8, -30, 0, 80},
                      EndCase{"StopAtStart", 0, 0.1, -30, 0, -30, -1, 0},
                      EndCase{"RestartAtStart", 1, 0.1, -30, 0.8, -30, 0, 80},
                      EndCase{"ContinueAtStart", 2, 0.1, -30, 0.8, -30, 0, -20},
                      EndCase{"ReverseAtStart", 3, 0.1, -30, 0.2, 30, 0, 20},
                      EndCase{"StopExactlyAtStart", 0, 0.1, -10, 0, -10, -1, 0},
                      EndCase{"RestartExactlyAtStart", 1, 0.1, -10, 1, -10, 0, 100},
                      EndCase{"ContinueExactlyAtStart", 2, 0.1, -10, 1, -10, 0, 0},
                      EndCase{"ReverseExactlyAtStart", 3, 0.1, -10, 0, 10, 0, 0},
                      EndCase{"RestartExactlyAtEnd", 1, 0.9, 10, 0, 10, 0, 0}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return param.param.name; });

TEST_F(PathFollowingTest, ReverseMirrorsThePositionAtEachEndWithoutPause) {
  CInstance instance = MakeInstance(0, 0);
  StartPath(paths_, instance, line_, 4, 3, false);
  instance.path_position = 0.98;
  EXPECT_TRUE(StepAlongPath(paths_, instance));  // 1.02 -> 0.98
  EXPECT_NEAR(instance.x(), 98, kNear);
  EXPECT_FALSE(StepAlongPath(paths_, instance));
  EXPECT_NEAR(instance.x(), 94, kNear);
  EXPECT_EQ(instance.direction(), 180);
}

TEST_F(PathFollowingTest, OrientationTurnsAndScaleStretchesAboutTheOrigin) {
  CInstance instance = MakeInstance(10, 20);
  StartPath(paths_, instance, line_, 10, 0, false);
  instance.path_orientation = 90;
  instance.path_scale = 2;
  // Twice as long, so the position moves half as far: 0.05 of the path, 10 pixels, upwards.
  EXPECT_FALSE(StepAlongPath(paths_, instance));
  EXPECT_NEAR(instance.path_position, 0.05, kNear);
  EXPECT_NEAR(instance.x(), 10, kNear);
  EXPECT_NEAR(instance.y(), 10, kNear);
  EXPECT_NEAR(instance.direction(), 90, kNear);
}

TEST_F(PathFollowingTest, ContinueShiftsTheOriginByTheTurnedAndScaledPath) {
  CInstance instance = MakeInstance(0, 0);
  StartPath(paths_, instance, line_, 20, 2, false);
  instance.path_orientation = 90;
  instance.path_scale = 0.5;
  instance.path_position = 0.95;
  EXPECT_TRUE(StepAlongPath(paths_, instance));  // 0.95 + 0.4 = 1.35
  EXPECT_NEAR(instance.path_origin_x, 0, kNear);
  EXPECT_NEAR(instance.path_origin_y, -50, kNear);
  EXPECT_NEAR(instance.path_position, 0.35, kNear);
  EXPECT_NEAR(instance.y(), -50 - 17.5, kNear);
}

TEST_F(PathFollowingTest, SpeedFactorOfThePointScalesTheStep) {
  const std::int32_t path = AddPath({{0, 0, 50}, {100, 0, 150}});
  CInstance instance = MakeInstance(0, 0);
  StartPath(paths_, instance, path, 10, 0, false);
  StepAlongPath(paths_, instance);  // factor 50 at 0
  EXPECT_NEAR(instance.x(), 5, kNear);
  StepAlongPath(paths_, instance);  // factor 55 at 0.05
  EXPECT_NEAR(instance.x(), 10.5, kNear);
}

TEST_F(PathFollowingTest, AbsoluteStartPutsTheInstanceOnThePathsOwnPoints) {
  const std::int32_t path = AddPath({{50, 60, 100}, {150, 60, 100}});
  CInstance forwards = MakeInstance(0, 0);
  StartPath(paths_, forwards, path, 10, 0, true);
  EXPECT_EQ(forwards.x(), 50);
  EXPECT_EQ(forwards.y(), 60);
  StepAlongPath(paths_, forwards);
  EXPECT_NEAR(forwards.x(), 60, kNear);
  EXPECT_EQ(forwards.y(), 60);

  // Backwards it starts on the last point and runs along the same points.
  CInstance backwards = MakeInstance(0, 0);
  StartPath(paths_, backwards, path, -10, 0, true);
  EXPECT_EQ(backwards.path_position, 1);
  EXPECT_EQ(backwards.path_positionprevious, 1);
  EXPECT_EQ(backwards.x(), 150);
  EXPECT_EQ(backwards.y(), 60);
  EXPECT_EQ(backwards.path_origin_x, 50);
  StepAlongPath(paths_, backwards);
  EXPECT_NEAR(backwards.x(), 140, kNear);
  EXPECT_EQ(backwards.y(), 60);
}

TEST_F(PathFollowingTest, RelativeStartBackwardsPutsTheFirstPointAtTheInstance) {
  CInstance instance = MakeInstance(7, 8);
  StartPath(paths_, instance, line_, -2, 0, false);
  EXPECT_EQ(instance.path_position, 1);
  EXPECT_EQ(instance.x(), 7);  // not moved before the first step
  StepAlongPath(paths_, instance);
  EXPECT_NEAR(instance.path_position, 0.98, kNear);
  EXPECT_NEAR(instance.x(), 7 + 98, kNear);
  EXPECT_EQ(instance.y(), 8);
}

TEST_F(PathFollowingTest, ScaleZeroHoldsThePositionAtTheOrigin) {
  CInstance instance = MakeInstance(10, 20);
  StartPath(paths_, instance, line_, 10, 0, false);
  instance.path_position = 0.5;
  instance.path_scale = 0;
  EXPECT_FALSE(StepAlongPath(paths_, instance));
  EXPECT_EQ(instance.path_position, 0.5);
  EXPECT_EQ(instance.x(), 10);
  EXPECT_EQ(instance.y(), 20);
  EXPECT_EQ(instance.speed(), 0);
}

TEST_F(PathFollowingTest, PathsThatCannotBeFollowedChangeNothing) {
  const std::int32_t onePoint = AddPath({{5, 5, 100}});
  const std::int32_t removed = AddPath({{0, 0, 100}, {10, 0, 100}});
  paths_.Delete(removed);
  for (const std::int64_t path :
       {std::int64_t{onePoint}, std::int64_t{removed}, std::int64_t{99}, std::int64_t{1} << 40}) {
    CInstance instance = MakeInstance(3, 4);
    StartPath(paths_, instance, path, 10, 0, true);
    EXPECT_EQ(instance.path_index, -1) << path;
    EXPECT_EQ(instance.path_speed, 0) << path;
    EXPECT_EQ(instance.x(), 3) << path;
    // A path index set by hand to such a path does not move the instance.
    instance.path_index = static_cast<std::int32_t>(std::min<std::int64_t>(path, 1000));
    instance.path_speed = 10;
    EXPECT_FALSE(StepAlongPath(paths_, instance)) << path;
    EXPECT_EQ(instance.x(), 3) << path;
    EXPECT_EQ(instance.path_position, 0) << path;
  }
  // A negative path only sets the index.
  CInstance instance = MakeInstance(3, 4);
  instance.path_speed = 6;
  StartPath(paths_, instance, -3, 10, 1, false);
  EXPECT_EQ(instance.path_index, -3);
  EXPECT_EQ(instance.path_speed, 6);
  EXPECT_EQ(instance.path_endaction, 0);
  // Speed 0 holds the instance where it is.
  StartPath(paths_, instance, line_, 0, 0, false);
  instance.SetHspeed(2);
  EXPECT_FALSE(StepAlongPath(paths_, instance));
  EXPECT_EQ(instance.hspeed(), 2);
}

}  // namespace
}  // namespace vrun
