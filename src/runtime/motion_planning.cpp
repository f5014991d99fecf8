// The step planners and the paths built from them. Paths are collected point by point and
// stored once at the end, so a long plan costs no rebuild of the path per point.
#include "runtime/motion_planning.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/collision_queries.h"

namespace vrun {

namespace {

// Multiplying radians by this gives degrees; dividing an angle in degrees by it, as TryDirection
// does, gives radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

double AtLeastOne(double value) {
  // A NaN fails the comparison and so becomes 1.
  return value >= 1 ? value : 1;
}

// Into [0, 360); NaN and infinities stay NaN.
double Wrap360(double angle) {
  // fmod keeps the sign of its argument, so -30 gives -30, which the next line turns into 330.
  double wrapped = std::fmod(angle, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  // A tiny negative remainder such as -1e-20 plus 360 rounds to 360 itself, so it is mapped to 0
  // to keep the range half-open.
  return wrapped >= 360.0 ? 0.0 : wrapped;
}

// Collects a straight, open path and keeps its length as it grows.
class PathBuilder {
 public:
  void Add(double x, double y) {
    // The length grows by the straight distance from the previous point; the first point adds
    // nothing.
    if (!points_.empty()) length_ += std::hypot(x - points_.back().x, y - points_.back().y);
    points_.push_back({x, y, 100});
  }
  double Length() const { return length_; }
  bool Full() const { return points_.size() >= static_cast<std::size_t>(kMaxPlanningSteps); }
  // Moves the collected points out as an open straight path that keeps the path's own precision,
  // so it is called once, at the end of a plan.
  void StoreInto(CPath& path) {
    path.SetStored(kPathKindStraight, false, path.Precision(), std::move(points_));
  }

 private:
  std::vector<RPathPoint> points_;
  double length_ = 0;
};

// Puts self back where a path plan found it.
class RestoreOnExit {
 public:
  // Captures position and direction on entry; the destructor puts them back on every return from
  // the planning function.
  explicit RestoreOnExit(CInstance& self)
      : self_(self), x_(self.x()), y_(self.y()), direction_(self.direction()) {}
  ~RestoreOnExit() {
    self_.SetPosition(x_, y_);
    self_.SetDirection(direction_);
  }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;

 private:
  CInstance& self_;
  double x_, y_, direction_;
};

// Moves self one step in direction `angle` when the way ahead is free and the turn is small
// enough.
bool TryDirection(CInstanceLists& lists, CInstance& self, double angle, double stepSize,
                  const CPotentialSettings& settings, const PlanningObstacles& obstacles) {
  // The turn is measured against self's current direction, not against the direction to the goal.
  if (AngleDifference(angle, self.direction()) > settings.maxrot) return false;
  const double dx = std::cos(angle / kDegrees);
  // Negated because y points down: an angle of 90 gives dy = -1, a step upward.
  const double dy = -std::sin(angle / kDegrees);
  const double far = stepSize * settings.ahead;
  // The point `ahead` steps away is tested first, so the instance turns before it reaches an
  // obstacle; with stepSize 4 and ahead 3 it tests 12 pixels out, then the 4-pixel step itself.
  if (!PlanningFree(lists, self, self.x() + dx * far, self.y() + dy * far, obstacles)) {
    return false;
  }
  const double x = self.x() + dx * stepSize;
  const double y = self.y() + dy * stepSize;
  if (!PlanningFree(lists, self, x, y, obstacles)) return false;
  self.SetDirection(angle);
  self.SetPosition(x, y);
  return true;
}

}  // namespace

void CPotentialSettings::Set(double newMaxrot, double newRotstep, double newAhead, bool newOnspot) {
  maxrot = AtLeastOne(newMaxrot);
  rotstep = AtLeastOne(newRotstep);
  ahead = AtLeastOne(newAhead);
  onspot = newOnspot;
}

double PlanningPointDirection(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (dx == 0) {
    if (dy > 0) return 270;
    if (dy < 0) return 90;
    return 0;
  }
  const double a = std::atan2(dy, dx) * kDegrees;
  // With y down, a positive atan2 means downward: (0,0) to (1,1) gives a = 45 and returns 315,
  // while (1,-1) gives a = -45 and returns 45.
  return a > 0 ? 360 - a : -a;
}

double AngleDifference(double a, double b) {
  const double d = std::fabs(Wrap360(a) - Wrap360(b));
  // For 350 and 10, d is 340, so the result is 20.
  return d > 180 ? 360 - d : d;
}

bool PlanningFree(CInstanceLists& lists, CInstance& self, double x, double y,
                  const PlanningObstacles& obstacles) {
  if (obstacles.useSelector) return InstancePlace(lists, self, x, y, obstacles.selector) == nullptr;
  return obstacles.checkAll ? PlaceEmpty(lists, self, x, y) : PlaceFree(lists, self, x, y);
}

int LinearStep(CInstanceLists& lists, CInstance& self, double goalX, double goalY, double stepSize,
               const PlanningObstacles& obstacles) {
  const double x = self.x(), y = self.y();
  // Already at the goal: 1, with neither position nor direction changed.
  if (x == goalX && y == goalY) return 1;
  const double distance = std::hypot(goalX - x, goalY - y);
  double targetX = goalX, targetY = goalY;
  int result = 1;
  // With a distance of 10 and stepSize 4 the target lies 40% of the way; within reach, the result
  // is 1 whether or not the goal place turns out free.
  if (distance > stepSize) {
    targetX = x + (goalX - x) * stepSize / distance;
    targetY = y + (goalY - y) * stepSize / distance;
    result = 0;
  }
  if (PlanningFree(lists, self, targetX, targetY, obstacles)) {
    self.SetDirection(PlanningPointDirection(x, y, targetX, targetY));
    self.SetPosition(targetX, targetY);
  }
  return result;
}

int PotentialStep(CInstanceLists& lists, CInstance& self, double goalX, double goalY,
                  double stepSize, const CPotentialSettings& settings,
                  const PlanningObstacles& obstacles) {
  const double x = self.x(), y = self.y();
  if (x == goalX && y == goalY) return 1;
  if (std::hypot(goalX - x, goalY - y) <= stepSize) {
    if (PlanningFree(lists, self, goalX, goalY, obstacles)) {
      self.SetDirection(PlanningPointDirection(x, y, goalX, goalY));
      self.SetPosition(goalX, goalY);
    }
    return 1;
  }
  const double towardsGoal = PlanningPointDirection(x, y, goalX, goalY);
  // rotstep is at least 1, so at most 180 turns are tried each way.
  for (double turn = 0; turn < 180; turn += settings.rotstep) {
    if (TryDirection(lists, self, towardsGoal - turn, stepSize, settings, obstacles) ||
        TryDirection(lists, self, towardsGoal + turn, stepSize, settings, obstacles)) {
      return 0;
    }
  }
  // No direction worked, so self only turns on the spot by maxrot.
  if (settings.onspot) self.SetDirection(self.direction() + settings.maxrot);
  return 0;
}

int LinearPath(CInstanceLists& lists, CInstance& self, CPath& path, double goalX, double goalY,
               double stepSize, const PlanningObstacles& obstacles) {
  // Also rejects NaN; the path is then left untouched.
  if (!(stepSize > 0)) return 0;
  RestoreOnExit restore(self);
  PathBuilder points;
  int result = 0;
  while (!points.Full()) {
    points.Add(self.x(), self.y());
    const double x = self.x(), y = self.y();
    if (LinearStep(lists, self, goalX, goalY, stepSize, obstacles) == 1) {
      result = 1;
      break;
    }
    // A step that did not move means the way is blocked; the plan ends with 0.
    if (self.x() == x && self.y() == y) break;
  }
  // The goal is appended as the last point.
  if (result == 1) points.Add(goalX, goalY);
  points.StoreInto(path);
  return result;
}

int PotentialPath(CInstanceLists& lists, CInstance& self, CPath& path, double goalX, double goalY,
                  double stepSize, double factor, const CPotentialSettings& settings,
                  const PlanningObstacles& obstacles) {
  // Written negated so that NaN factors and step sizes are rejected too.
  if (!(factor >= 1) || !(stepSize > 0)) return 0;
  // With factor 2 and a straight distance of 50, the plan gives up once its path is longer than
  // 100.
  const double limit = factor * std::hypot(goalX - self.x(), goalY - self.y());
  // A step that does not move may still turn on the spot; once the turns have gone all the way
  // round without a move, the instance is stuck.
  const double fullTurn = settings.onspot ? std::ceil(360.0 / settings.maxrot) : 0;
  RestoreOnExit restore(self);
  PathBuilder points;
  points.Add(self.x(), self.y());
  int result = 0;
  double stepsWithoutMove = 0;
  while (!points.Full()) {
    if (PotentialStep(lists, self, goalX, goalY, stepSize, settings, obstacles) == 1) {
      result = 1;
      break;
    }
    const double before = points.Length();
    points.Add(self.x(), self.y());
    if (points.Length() > limit) break;
    // A point that added no length means self did not move; each such point is still stored.
    if (points.Length() > before) {
      stepsWithoutMove = 0;
    } else if (++stepsWithoutMove > fullTurn) {
      break;
    }
  }
  if (result == 1) points.Add(goalX, goalY);
  points.StoreInto(path);
  return result;
}

}  // namespace vrun
