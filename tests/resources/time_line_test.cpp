// Time line moment queries and edits.
#include "resources/time_line.h"

#include <gtest/gtest.h>

namespace vrun {
namespace {

// Builds a time line from steps in the given order. Each moment's event gets one code action whose
// first argument text is "step = N", so later checks can tell which event belongs to which step.
CTimeLine Steps(std::initializer_list<std::int32_t> steps) {
  CTimeLine timeLine;
  for (std::int32_t step : steps) {
    RMoment& moment = timeLine.AddMoment(step);
    moment.event.AddCodeAction("step = " + std::to_string(step));
  }
  return timeLine;
}

// Lists the steps in stored order, so the edit test can compare them against a sorted list.
std::vector<std::int32_t> StepsOf(const CTimeLine& timeLine) {
  std::vector<std::int32_t> steps;
  for (const RMoment& moment : timeLine.moments)
    steps.push_back(moment.step);
  return steps;
}

TEST(TimeLine, MomentQueries) {
  const CTimeLine timeLine = Steps({0, 10, 20});
  const struct {
    double x;
    std::int32_t firstAtOrAfter;
    std::int32_t lastAtOrBefore;
  } cases[] = {
      {15, 2, 1}, {25, 3, 2}, {-1, 0, -1}, {10, 1, 1}, {9.5, 1, 0}, {20, 2, 2},
  };
  // Each case gives x, the expected index of the first moment at or after x, and the index of the
  // last at or before it. With steps 0 10 20, x=15 gives 2 and 1, and x=25 gives 3 (one past the
  // end) for the first. x=-1 gives -1 for the last, and an exact step such as 10 gives its own
  // index for both.
  for (const auto& c : cases) {
    EXPECT_EQ(timeLine.FirstAtOrAfter(c.x), c.firstAtOrAfter) << c.x;
    EXPECT_EQ(timeLine.LastAtOrBefore(c.x), c.lastAtOrBefore) << c.x;
  }
  EXPECT_EQ(timeLine.FindStep(10), 1);
  EXPECT_EQ(timeLine.FindStep(11), -1);
  EXPECT_EQ(timeLine.StepAt(2), 20);
  // Indices outside the moments give step 0 and a null event instead of failing.
  EXPECT_EQ(timeLine.StepAt(3), 0);
  EXPECT_EQ(timeLine.StepAt(-1), 0);
  EXPECT_EQ(timeLine.EventAt(3), nullptr);
  ASSERT_NE(timeLine.EventAt(1), nullptr);
  EXPECT_EQ(timeLine.EventAt(1)->actions[0].argumentTexts[0], "step = 10");

  const CTimeLine empty;
  // On an empty time line both queries give -1, not the count 0 that a point past the end of a
  // filled one would suggest.
  EXPECT_EQ(empty.FirstAtOrAfter(0), -1);
  EXPECT_EQ(empty.LastAtOrBefore(0), -1);
}

TEST(TimeLine, AddingAndDeletingMomentsKeepsTheOrder) {
  CTimeLine timeLine = Steps({0, 10, 20});
  // Adding a step that already exists changes nothing, so the equality with a fresh time line
  // shows its event survives.
  timeLine.AddMoment(10);
  EXPECT_EQ(timeLine, Steps({0, 10, 20}));  // an existing moment keeps its event

  timeLine.AddMoment(5);
  EXPECT_EQ(StepsOf(timeLine), (std::vector<std::int32_t>{0, 5, 10, 20}));
  // A newly inserted moment gets an empty event, and the moment for 10 shifts to index 2 with its
  // event.
  EXPECT_TRUE(timeLine.EventAt(1)->IsEmpty());
  EXPECT_EQ(timeLine.EventAt(2)->actions[0].argumentTexts[0], "step = 10");

  timeLine.AddMoment(30);
  timeLine.AddMoment(-3);
  EXPECT_EQ(StepsOf(timeLine), (std::vector<std::int32_t>{-3, 0, 5, 10, 20, 30}));

  EXPECT_TRUE(timeLine.DeleteMoment(10));
  // Deleting returns whether the step was present, and a missing step leaves the list as it was.
  EXPECT_FALSE(timeLine.DeleteMoment(11));
  EXPECT_EQ(StepsOf(timeLine), (std::vector<std::int32_t>{-3, 0, 5, 20, 30}));
  EXPECT_EQ(timeLine.EventAt(3)->actions[0].argumentTexts[0], "step = 20");

  timeLine.Clear();
  EXPECT_EQ(timeLine.Count(), 0);
}

}  // namespace
}  // namespace vrun
