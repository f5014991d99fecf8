// Moves that look at the room's other instances, and the distances to points and instances.
#include "runtime/room_movement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/collision_queries.h"
#include "runtime/instance_selection.h"
#include "script/instance_access.h"
#include "script/random.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// MoveRandom gives up after this many tries. kDefaultMoveLimit is the pixel limit when maxdist is
// not above 0.
constexpr int kRandomTries = 100;
constexpr std::int64_t kDefaultMoveLimit = 1000;
// Bounce turns by 10 degrees up to 35 times to each side, up to 350 degrees either way.
constexpr int kBounceTurns = 35;
constexpr double kBounceTurnStep = 10;
// Returned by DistanceToObject when no instance was measured.
constexpr double kNothingFound = 1000000;

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// A positive maxdist is rounded to a pixel count, so 2.6 gives 3 steps. A maxdist of 0 or -1 gives
// 1000.
std::int64_t MoveLimit(double maxdist) {
  return maxdist > 0 ? RoundToInt64(maxdist) : kDefaultMoveLimit;
}

// A random integer in [low, high); the lower end for a range of no length.
std::int64_t DrawInRange(std::int64_t low, std::int64_t high) {
  if (high <= low) return low;
  // high - low is positive here, so the cast to unsigned keeps its value.
  return low + GameRandom().NextInteger(static_cast<std::uint64_t>(high - low));
}

// Floor division rounds negatives down: value -7 with snap 5 gives floor(-1.4) * 5 = -10, and
// value 12 gives 10. A snap of 0 or less leaves the value.
std::int64_t SnapDown(std::int64_t value, std::int64_t snap) {
  if (snap <= 0) return value;
  return static_cast<std::int64_t>(
             std::floor(static_cast<double>(value) / static_cast<double>(snap))) *
         snap;
}

// The gap between two intervals along one axis; 0 when they overlap.
double Gap(double lowA, double highA, double lowB, double highB) {
  // Negative when B lies below A: A [0,10] with B [-8,-3] gives -3, and with B [15,20] gives 5.
  // Callers square it, so only the size matters.
  if (highA < lowB) return lowB - highA;
  if (highB < lowA) return highB - lowA;
  return 0;
}

}  // namespace

bool FreeAt(CInstanceLists& lists, CInstance& self, double x, double y, Obstacles obstacles) {
  return obstacles == Obstacles::Solid ? PlaceFree(lists, self, x, y)
                                       : PlaceEmpty(lists, self, x, y);
}

void MoveRandom(CInstanceLists& lists, CInstance& self, double roomWidth, double roomHeight,
                double hsnap, double vsnap) {
  std::int64_t xLow = 0, xHigh = RoundToInt64(roomWidth);
  std::int64_t yLow = 0, yHigh = RoundToInt64(roomHeight);
  // With a sprite or mask, the origin's range keeps the box inside the room. For x 50, bbox_left
  // 42, bbox_right 58 and width 640, x is drawn from [8, 632).
  if (self.Sprite() != nullptr || self.MaskSprite() != nullptr) {
    xLow = RoundToInt64(self.x() - self.bbox_left());
    xHigh = RoundToInt64(self.x() + roomWidth - self.bbox_right());
    yLow = RoundToInt64(self.y() - self.bbox_top());
    yHigh = RoundToInt64(self.y() + roomHeight - self.bbox_bottom());
  }
  // A box larger than the room has no place inside it.
  if (xHigh < xLow || yHigh < yLow) return;
  const std::int64_t hstep = RoundToInt64(hsnap);
  const std::int64_t vstep = RoundToInt64(vsnap);
  // x and y are drawn separately on each try. If all tries are blocked, self is not moved.
  for (int attempt = 0; attempt < kRandomTries; ++attempt) {
    const auto x = static_cast<double>(SnapDown(DrawInRange(xLow, xHigh), hstep));
    const auto y = static_cast<double>(SnapDown(DrawInRange(yLow, yHigh), vstep));
    if (PlaceFree(lists, self, x, y)) {
      self.SetPosition(x, y);
      return;
    }
  }
}

void MoveContact(CInstanceLists& lists, CInstance& self, double direction, double maxdist,
                 Obstacles obstacles) {
  // An instance that already overlaps something is not moved at all.
  if (!FreeAt(lists, self, self.x(), self.y(), obstacles)) return;
  const double dx = std::cos(Radians(direction));
  // The sine is negated because room y grows downward: direction 90 moves up. Each step is 1 pixel
  // long.
  const double dy = -std::sin(Radians(direction));
  const std::int64_t limit = MoveLimit(maxdist);
  for (std::int64_t moved = 0; moved < limit; ++moved) {
    const double x = self.x() + dx;
    const double y = self.y() + dy;
    if (!FreeAt(lists, self, x, y, obstacles)) return;
    self.SetPosition(x, y);
  }
}

bool MoveOutside(CInstanceLists& lists, CInstance& self, double direction, double maxdist,
                 Obstacles obstacles) {
  const double dx = std::cos(Radians(direction));
  const double dy = -std::sin(Radians(direction));
  const std::int64_t limit = MoveLimit(maxdist);
  // Freedom is checked before each step, so a self that is already free does not move and true is
  // returned.
  for (std::int64_t moved = 0; moved < limit && !FreeAt(lists, self, self.x(), self.y(), obstacles);
       ++moved) {
    self.SetPosition(self.x() + dx, self.y() + dy);
  }
  return FreeAt(lists, self, self.x(), self.y(), obstacles);
}

void MoveContactOrOutside(CInstanceLists& lists, CInstance& self, double direction, double maxdist,
                          Obstacles obstacles) {
  if (FreeAt(lists, self, self.x(), self.y(), obstacles)) {
    MoveContact(lists, self, direction, maxdist, obstacles);
  } else {
    MoveOutside(lists, self, direction, maxdist, obstacles);
  }
}

void Bounce(CInstanceLists& lists, CInstance& self, bool advanced, Obstacles obstacles) {
  const auto free = [&](double x, double y) { return FreeAt(lists, self, x, y, obstacles); };
  bool needed = false;
  if (!free(self.x(), self.y())) {
    // A blocked current place sends self back to its previous position, and a bounce is then
    // applied regardless of the later tests.
    self.SetPosition(self.xprevious, self.yprevious);
    needed = true;
  }
  if (advanced) {
    // Direction 47 gives middle 50. Each side stops at its first free direction, where a step of
    // the current speed is free. The new direction mirrors the motion about the middle of the free
    // pair: low 20 and high 60 give 20 + 60 + 180 - 50 = 210.
    const double middle = kBounceTurnStep * std::nearbyint(self.direction() / kBounceTurnStep);
    const double speed = self.speed();
    const auto freeTowards = [&](double direction) {
      return free(self.x() + std::cos(Radians(direction)) * speed,
                  self.y() - std::sin(Radians(direction)) * speed);
    };
    double low = middle;
    for (int turn = 0; turn < kBounceTurns; ++turn) {
      low -= kBounceTurnStep;
      if (freeTowards(low)) break;
      needed = true;
    }
    double high = middle;
    for (int turn = 0; turn < kBounceTurns; ++turn) {
      high += kBounceTurnStep;
      if (freeTowards(high)) break;
      needed = true;
    }
    if (needed) self.SetDirection(low + high + 180 - middle);
    return;
  }
  const double hspeed = self.hspeed();
  const double vspeed = self.vspeed();
  const bool hBlocked = !free(self.x() + hspeed, self.y());
  const bool vBlocked = !free(self.x(), self.y() + vspeed);
  const bool dBlocked = !free(self.x() + hspeed, self.y() + vspeed);
  // Both axes blocked, or only the diagonal blocked (a corner), reverses both components.
  // Otherwise only the blocked axis is reversed: hspeed 3 and vspeed -2 against a wall on the
  // right become -3 and -2.
  if ((hBlocked && vBlocked) || (!hBlocked && !vBlocked && dBlocked)) {
    self.SetHspeed(-hspeed);
    self.SetVspeed(-vspeed);
  } else if (hBlocked) {
    self.SetHspeed(-hspeed);
  } else if (vBlocked) {
    self.SetVspeed(-vspeed);
  }
}

void MoveWrap(CInstance& self, bool horizontal, bool vertical, double margin, double roomWidth,
              double roomHeight) {
  if (horizontal) {
    // The jump is roomWidth + 2 * margin. With width 640 and margin 10, x -15 becomes 645, which
    // lies inside the margin and is not wrapped back.
    if (self.x() < -margin) self.SetPosition(self.x() + roomWidth + 2 * margin, self.y());
    if (self.x() > roomWidth + margin) {
      self.SetPosition(self.x() - roomWidth - 2 * margin, self.y());
    }
  }
  if (vertical) {
    if (self.y() < -margin) self.SetPosition(self.x(), self.y() + roomHeight + 2 * margin);
    if (self.y() > roomHeight + margin) {
      self.SetPosition(self.x(), self.y() - roomHeight - 2 * margin);
    }
  }
}

double DistanceToPoint(const CInstance& self, double x, double y) {
  // The point is treated as a zero-width interval, so a point inside the box gives 0 on both axes.
  const double dx = Gap(self.bbox_left(), self.bbox_right(), x, x);
  const double dy = Gap(self.bbox_top(), self.bbox_bottom(), y, y);
  return std::sqrt(dx * dx + dy * dy);
}

double DistanceToObject(CInstanceLists& lists, const CInstance& self, const CInstance* other,
                        std::int32_t selector) {
  double nearest = kNothingFound;
  const auto measure = [&](const CInstance* instance) {
    // Self, null and destroyed instances are skipped, so if only these are found the result stays
    // kNothingFound.
    if (instance == nullptr || instance == &self || instance->destroyed) return;
    const double dx =
        Gap(self.bbox_left(), self.bbox_right(), instance->bbox_left(), instance->bbox_right());
    const double dy =
        Gap(self.bbox_top(), self.bbox_bottom(), instance->bbox_top(), instance->bbox_bottom());
    nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
  };
  if (selector == kSelectorOther) {
    measure(other);
  } else if (selector == kAllInstancesSelector) {
    for (std::size_t position = 0; position < lists.Count(); ++position)
      measure(lists.At(position));
  } else if (selector >= kFirstInstanceId) {
    for (std::size_t position = 0; position < lists.Count(); ++position) {
      const CInstance* instance = lists.At(position);
      if (instance != nullptr && instance->id() == selector) {
        measure(instance);
        break;
      }
    }
  } else if (selector >= 0) {
    for (std::size_t position = 0; position < lists.FamilyListLength(selector); ++position)
      measure(lists.FamilyListAt(selector, position));
  }
  return nearest;
}

}  // namespace vrun
