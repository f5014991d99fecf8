// The path start and the path step of an instance. The instance's path origin is the room
// position of the path's point at 0; the path is turned by path_orientation and scaled by
// path_scale about that origin.
#include "runtime/path_following.h"

#include <cmath>
#include <numbers>

#include "script/real_to_int.h"

namespace vrun {
namespace {

// The path the instance can follow: existing and with a length; none otherwise.
const CPath* FollowablePath(const PathTable& paths, std::int64_t index) {
  if (index < 0) return nullptr;
  const CPath* path = paths.Get(index);
  return path != nullptr && path->Length() > 0 ? path : nullptr;
}

// A vector of the path's own coordinates turned by the orientation and scaled, as it lies in
// the room.
struct PathTurn {
  double cosine;
  double sine;
  double scale;

  explicit PathTurn(const CInstance& instance)
      : cosine(std::cos(instance.path_orientation * std::numbers::pi / 180.0)),
        sine(std::sin(instance.path_orientation * std::numbers::pi / 180.0)),
        scale(instance.path_scale) {}

  double X(double dx, double dy) const { return (cosine * dx + sine * dy) * scale; }
  double Y(double dx, double dy) const { return (cosine * dy - sine * dx) * scale; }
};

// How far one step moves the position, as a fraction of the path. A scale of 0 shrinks the
// path to its origin: the position stays where it is rather than dividing by zero.
double PositionAdvance(const CInstance& instance, const CPath& path, double speedFactor) {
  if (instance.path_scale == 0) return 0;
  return instance.path_speed * (speedFactor / (100.0 * instance.path_scale)) / path.Length();
}

// The end action for the new position p, at the end (p >= 1) or at the start (p <= 0) of the
// path. The side is told by p itself, not by its sign: a path run backwards that lands exactly
// on 0 has reached its start.
void ApplyEndAction(const CPath& path, CInstance& instance, double p, bool atEnd) {
  switch (instance.path_endaction) {
    case kPathEndRestart:
      instance.path_position = atEnd ? p - 1 : p + 1;
      break;
    case kPathEndContinue: {
      const RPathPoint first = path.PositionAt(0);
      const RPathPoint last = path.PositionAt(1);
      const PathTurn turn(instance);
      const double mx = turn.X(last.x - first.x, last.y - first.y);
      const double my = turn.Y(last.x - first.x, last.y - first.y);
      const double sign = atEnd ? 1.0 : -1.0;
      instance.path_origin_x += sign * mx;
      instance.path_origin_y += sign * my;
      instance.path_position = atEnd ? p - 1 : p + 1;
      break;
    }
    case kPathEndReverse:
      if (atEnd) {
        instance.path_position = 2 - p;
        instance.path_speed = -std::fabs(instance.path_speed);
      } else {
        instance.path_position = 0.0 - p;  // not -p: an exact start gives 0, not -0
        instance.path_speed = std::fabs(instance.path_speed);
      }
      break;
    default:
      instance.path_index = -1;
      instance.path_position = atEnd ? 1 : 0;
      break;
  }
}

// Puts the instance at its path position, moving it there through its motion so that its
// direction is the direction of travel, and leaves it without speed.
void PlaceOnPath(const CPath& path, CInstance& instance) {
  const RPathPoint first = path.PositionAt(0);
  const RPathPoint here = path.PositionAt(instance.path_position);
  const PathTurn turn(instance);
  const double dx = here.x - first.x;
  const double dy = here.y - first.y;
  const double nx = instance.path_origin_x + turn.X(dx, dy);
  const double ny = instance.path_origin_y + turn.Y(dx, dy);
  instance.SetHspeed(nx - instance.x());
  instance.SetVspeed(ny - instance.y());
  instance.SetSpeed(0);
  instance.SetPosition(nx, ny);
}

}  // namespace

void StartPath(const PathTable& paths, CInstance& instance, std::int64_t path, double speed,
               std::int32_t endAction, bool absolute) {
  instance.path_index = SaturateToInt<std::int32_t>(static_cast<double>(path));
  if (path < 0) return;
  const CPath* followed = FollowablePath(paths, path);
  if (followed == nullptr) {
    instance.path_index = -1;
    return;
  }
  instance.path_speed = speed;
  instance.path_position = speed < 0 ? 1 : 0;
  instance.path_positionprevious = instance.path_position;
  instance.path_scale = 1;
  instance.path_orientation = 0;
  instance.path_endaction = endAction;
  if (absolute) {
    // The origin is where the path's first point lies in the room, so the step puts the
    // instance on the path's own points; it starts at the end it runs from.
    const RPathPoint first = followed->PositionAt(0);
    const RPathPoint start = followed->PositionAt(instance.path_position);
    instance.SetPosition(start.x, start.y);
    instance.path_origin_x = first.x;
    instance.path_origin_y = first.y;
    return;
  }
  instance.path_origin_x = instance.x();
  instance.path_origin_y = instance.y();
}

bool StepAlongPath(const PathTable& paths, CInstance& instance) {
  const CPath* path = FollowablePath(paths, instance.path_index);
  if (path == nullptr || instance.path_speed == 0) return false;
  const double speedFactor = path->PositionAt(instance.path_position).speed;
  double p = instance.path_position + PositionAdvance(instance, *path, speedFactor);
  if (std::isnan(p)) p = 0;
  instance.path_position = p;
  const bool atEnd = p >= 1;
  const bool atStart = p <= 0;
  if (atEnd || atStart) ApplyEndAction(*path, instance, p, atEnd);
  PlaceOnPath(*path, instance);
  return atEnd || atStart;
}

}  // namespace vrun
