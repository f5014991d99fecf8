// CPath: a path resource's defining points, its kind (straight or smooth), whether it is
// closed and its curve precision; the interpolated points and lengths computed from them, the
// position at a fraction of the length, the editing operations and the stored record. The
// computed points are rebuilt by every change, so they are always current.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kPathNamePrefix = "__newpath";
inline constexpr std::int32_t kPathRecordVersion = 530;
inline constexpr std::int32_t kPathKindStraight = 0;
inline constexpr std::int32_t kPathKindSmooth = 1;
inline constexpr std::int32_t kPathMaxPrecision = 8;

// A defining point, or a position on the path; speed is a percentage of the follower's speed.
struct RPathPoint {
  double x = 0;
  double y = 0;
  double speed = 100;
  bool operator==(const RPathPoint&) const = default;
};

struct RComputedPoint {
  double x = 0;
  double y = 0;
  double speed = 0;
  double length = 0;  // from the start of the path
  bool operator==(const RComputedPoint&) const = default;
};

class CPath {
 public:
  CPath() = default;

  // Kind and precision as set or stored. A stored record may hold any values: a kind other
  // than smooth is computed as straight, and curves are subdivided to a depth of the precision
  // clamped to 0..8, so that no stored value can make the computation run away.
  std::int32_t Kind() const { return kind_; }
  bool Closed() const { return closed_; }
  std::int32_t Precision() const { return precision_; }
  // A kind other than straight or smooth becomes straight; precision is clamped to 0..8.
  void SetKind(std::int32_t kind);
  void SetClosed(bool closed);
  void SetPrecision(std::int32_t precision);

  std::int32_t PointCount() const { return static_cast<std::int32_t>(points_.size()); }
  const std::vector<RPathPoint>& Points() const { return points_; }
  // Outside 0..count-1: x 0, y 0, speed 1.
  RPathPoint Point(std::int64_t index) const;

  const std::vector<RComputedPoint>& Computed() const { return computed_; }
  double Length() const { return length_; }
  // x, y and speed at fraction t of the length; t outside 0..1 (or NaN) is taken into it.
  RPathPoint PositionAt(double t) const;
  // The middle of the points' extent; (0, 0) without points.
  RPathPoint Centre() const;

  // Editing. Indices out of range are ignored.
  std::int32_t AddPoint(double x, double y, double speed);
  void InsertPoint(std::int64_t index, double x, double y, double speed);
  void ChangePoint(std::int64_t index, double x, double y, double speed);
  void DeletePoint(std::int64_t index);
  void ClearPoints();
  void Reverse();
  void Shift(double dx, double dy);
  void Mirror();
  void Flip();
  void Scale(double sx, double sy);
  void Rotate(double degrees);
  void Append(const CPath& other);
  // Kind, closed, precision and points of the other path.
  void CopyFrom(const CPath& other);

  // The stored record sets every field as it stands, then rebuilds.
  void SetStored(std::int32_t kind, bool closed, std::int32_t precision,
                 std::vector<RPathPoint> points);

  // The computed data follows from the rest, so it takes no part in equality.
  bool operator==(const CPath& other) const {
    return kind_ == other.kind_ && closed_ == other.closed_ && precision_ == other.precision_ &&
           points_ == other.points_;
  }

 private:
  void Rebuild();
  void ComputeStraight();
  void ComputeSmooth();
  void Subdivide(const RPathPoint& start, const RPathPoint& control, const RPathPoint& end,
                 std::int32_t depth);
  void AddComputed(const RPathPoint& point);
  template <typename Transform>
  void TransformAboutCentre(Transform&& transform);

  std::vector<RPathPoint> points_;
  std::int32_t kind_ = kPathKindStraight;
  bool closed_ = true;
  std::int32_t precision_ = 4;
  std::vector<RComputedPoint> computed_;
  double length_ = 0;
};

// False for a wrong version; the kind and precision are taken as they stand. Short data, or a
// point count beyond it, throws StreamError. The path is replaced only on success.
bool ReadPathRecord(CStream& stream, CPath& path);
void WritePathRecord(CStream& stream, const CPath& path);

using PathTable = ResourceTable<CPath>;

}  // namespace vrun
