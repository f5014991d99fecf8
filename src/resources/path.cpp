// CPath: computing the interpolated points (straight and smooth), positions along the path and
// the editing operations.
#include "resources/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vrun {

namespace {

// Turns a path's defining points into a polyline of computed points with running lengths, and
// answers positions along it. Every setter and editing operation changes the points or settings
// and then calls Rebuild, which clears the computed points and refills them through
// ComputeStraight or ComputeSmooth; both append through AddComputed. A smooth path treats each
// defining point as the control point of a quadratic curve between the midpoints of its edges,
// split recursively by Subdivide. PositionAt and Length read only the computed points.
RPathPoint Mix(const RPathPoint& a, const RPathPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

double SquaredDistance(const RPathPoint& a, const RPathPoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// A curve closer than this (squared, in pixels) to its control point is not split further.
constexpr double kFlatEnough = 16;

// The sign test comes first, so the cast to unsigned never lets a negative index pass as a large
// one.
bool IsPointIndex(std::int64_t index, std::size_t count) {
  return index >= 0 && static_cast<std::uint64_t>(index) < count;
}

}  // namespace

void CPath::SetKind(std::int32_t kind) {
  // Any value but kPathKindSmooth is stored as straight.
  kind_ = kind == kPathKindSmooth ? kPathKindSmooth : kPathKindStraight;
  Rebuild();
}

void CPath::SetClosed(bool closed) {
  closed_ = closed;
  Rebuild();
}

void CPath::SetPrecision(std::int32_t precision) {
  precision_ = std::clamp(precision, 0, kPathMaxPrecision);
  Rebuild();
}

void CPath::SetStored(std::int32_t kind, bool closed, std::int32_t precision,
                      std::vector<RPathPoint> points) {
  // The values go in unchecked: Rebuild treats any kind but smooth as straight, and ComputeSmooth
  // clamps the precision where it uses it.
  kind_ = kind;
  closed_ = closed;
  precision_ = precision;
  points_ = std::move(points);
  Rebuild();
}

RPathPoint CPath::Point(std::int64_t index) const {
  if (!IsPointIndex(index, points_.size())) return {0, 0, 1};
  return points_[static_cast<std::size_t>(index)];
}

void CPath::AddComputed(const RPathPoint& point) {
  double length = 0;
  if (!computed_.empty()) {
    const RComputedPoint& last = computed_.back();
    // The running sum of straight distances between consecutive computed points; speed plays no
    // part in it.
    length = last.length + std::hypot(point.x - last.x, point.y - last.y);
  }
  computed_.push_back({point.x, point.y, point.speed, length});
}

void CPath::ComputeStraight() {
  for (const RPathPoint& point : points_)
    AddComputed(point);
  // A closed path repeats its first point, so the closing edge counts in the computed points and
  // the length.
  if (closed_ && !points_.empty()) AddComputed(points_.front());
}

void CPath::Subdivide(const RPathPoint& start, const RPathPoint& control, const RPathPoint& end,
                      std::int32_t depth) {
  if (depth <= 0) return;
  // The curve's point at its halfway parameter: start (0,0), control (8,0) and end (8,8) give
  // (6,2).
  RPathPoint middle{(start.x + 2 * control.x + end.x) / 4, (start.y + 2 * control.y + end.y) / 4,
                    (start.speed + 2 * control.speed + end.speed) / 4};
  // A half is split again only while its control point lies more than 4 pixels from that half's
  // end; each half's control point is the midpoint of the control and that end. Depth d adds at
  // most 2^d − 1 points per curve, in order from start to end.
  if (SquaredDistance(control, start) > kFlatEnough) {
    Subdivide(start, Mix(control, start), middle, depth - 1);
  }
  AddComputed(middle);
  if (SquaredDistance(control, end) > kFlatEnough) {
    Subdivide(middle, Mix(control, end), end, depth - 1);
  }
}

void CPath::ComputeSmooth() {
  const std::size_t n = points_.size();
  if (n == 0) return;
  if (!closed_) AddComputed(points_.front());
  // An open path of n points has n − 2 curves, one around each inner point, with its end points
  // added as they are; four open points give curves around points 1 and 2. A closed path has n
  // curves, wrapping around.
  const std::size_t segments = closed_ ? n : (n >= 3 ? n - 2 : 0);
  for (std::size_t k = 0; k < segments; ++k) {
    const RPathPoint& a = points_[k];
    const RPathPoint& b = points_[(k + 1) % n];
    const RPathPoint& c = points_[(k + 2) % n];
    // A stored precision may be anything; deeper than the setters allow would ask for up to
    // 2^precision points per segment.
    Subdivide(Mix(a, b), b, Mix(b, c), std::clamp(precision_, 0, kPathMaxPrecision));
  }
  if (closed_) {
    // With precision 0 no curve adds a point, so a closed smooth path then has no computed points.
    if (!computed_.empty()) {
      RComputedPoint first = computed_.front();
      AddComputed({first.x, first.y, first.speed});
    }
  } else {
    AddComputed(points_.back());
  }
}

void CPath::Rebuild() {
  computed_.clear();
  if (kind_ == kPathKindSmooth) {
    ComputeSmooth();
  } else {
    ComputeStraight();
  }
  length_ = computed_.size() >= 2 ? computed_.back().length : 0;
}

RPathPoint CPath::PositionAt(double t) const {
  if (computed_.empty()) return {};
  const RComputedPoint& first = computed_.front();
  if (computed_.size() == 1 || length_ == 0) return {first.x, first.y, first.speed};
  // The negated test also turns NaN into 0.
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  if (t == 0) return {first.x, first.y, first.speed};
  const RComputedPoint& last = computed_.back();
  if (t == 1) return {last.x, last.y, last.speed};
  const double target = length_ * t;
  std::size_t i = 0;
  // Walks to the last computed point whose length is at most the target, stopping at the
  // next-to-last so i + 1 stays valid. Lengths 0, 10, 30 and t 0.5 give target 15, i 1, and a
  // point a quarter of the way from point 1 to point 2.
  while (i + 2 < computed_.size() && computed_[i + 1].length <= target)
    ++i;
  const RComputedPoint& a = computed_[i];
  const RComputedPoint& b = computed_[i + 1];
  const double span = b.length - a.length;
  // Repeated points make zero-length spans; the span's start is returned instead of dividing by
  // zero.
  if (span == 0) return {a.x, a.y, a.speed};
  const double f = (target - a.length) / span;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

RPathPoint CPath::Centre() const {
  // Without points these cancel to a centre of (0, 0).
  double minX = 100000000, minY = 100000000;
  double maxX = -100000000, maxY = -100000000;
  for (const RPathPoint& p : points_) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {(minX + maxX) / 2, (minY + maxY) / 2, 0};
}

std::int32_t CPath::AddPoint(double x, double y, double speed) {
  points_.push_back({x, y, speed});
  Rebuild();
  return PointCount() - 1;
}

void CPath::InsertPoint(std::int64_t index, double x, double y, double speed) {
  // An index equal to the count appends.
  if (index < 0 || static_cast<std::uint64_t>(index) > points_.size()) return;
  points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(index), RPathPoint{x, y, speed});
  Rebuild();
}

void CPath::ChangePoint(std::int64_t index, double x, double y, double speed) {
  if (!IsPointIndex(index, points_.size())) return;
  points_[static_cast<std::size_t>(index)] = {x, y, speed};
  Rebuild();
}

void CPath::DeletePoint(std::int64_t index) {
  if (!IsPointIndex(index, points_.size())) return;
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
  Rebuild();
}

void CPath::ClearPoints() {
  points_.clear();
  Rebuild();
}

void CPath::Reverse() {
  std::reverse(points_.begin(), points_.end());
  Rebuild();
}

void CPath::Shift(double dx, double dy) {
  for (RPathPoint& p : points_) {
    p.x += dx;
    p.y += dy;
  }
  Rebuild();
}

template <typename Transform>
void CPath::TransformAboutCentre(Transform&& transform) {
  // The centre is taken once, before any point moves: scaling x from 0..10 by 2 about centre 5
  // gives −5..15. Speed is left as it is.
  const RPathPoint centre = Centre();
  for (RPathPoint& p : points_) {
    double x = p.x - centre.x;
    double y = p.y - centre.y;
    transform(x, y);
    p.x = x + centre.x;
    p.y = y + centre.y;
  }
  Rebuild();
}

void CPath::Mirror() {
  TransformAboutCentre([](double& x, double&) { x = -x; });
}

void CPath::Flip() {
  TransformAboutCentre([](double&, double& y) { y = -y; });
}

void CPath::Scale(double sx, double sy) {
  TransformAboutCentre([sx, sy](double& x, double& y) {
    x *= sx;
    y *= sy;
  });
}

void CPath::Rotate(double degrees) {
  // With these formulas 90 degrees takes (1, 0), relative to the centre, to (0, −1).
  const double radians = degrees * std::numbers::pi / 180;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  TransformAboutCentre([c, s](double& x, double& y) {
    const double rotatedX = c * x + s * y;
    y = c * y - s * x;
    x = rotatedX;
  });
}

void CPath::Append(const CPath& other) {
  // std::vector does not allow inserting a range taken from the same vector, so the points are
  // copied first.
  std::vector<RPathPoint> added = other.points_;  // the other path may be this one
  points_.insert(points_.end(), added.begin(), added.end());
  Rebuild();
}

void CPath::CopyFrom(const CPath& other) {
  // Copying a path onto itself changes nothing and does not rebuild.
  if (&other == this) return;
  SetStored(other.kind_, other.closed_, other.precision_, other.points_);
}

}  // namespace vrun
