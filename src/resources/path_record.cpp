// The stored path record.
#include "resources/path.h"

namespace vrun {

namespace {

// Reads and writes a path as version, kind, closed flag, precision and point count, then each
// point's x, y and speed as reals. Reading fills a local vector and passes it to SetStored at the
// end, so the path changes only after every read has succeeded. The constant is each stored
// point's size, three eight-byte reals, given to ReadItemCount.
constexpr std::size_t kStoredPointBytes = 3 * 8;

}  // namespace

bool ReadPathRecord(CStream& stream, CPath& path) {
  if (stream.ReadInteger() != kPathRecordVersion) return false;
  const std::int32_t kind = stream.ReadInteger();
  const bool closed = stream.ReadBoolean();
  const std::int32_t precision = stream.ReadInteger();
  std::vector<RPathPoint> points(ReadItemCount(stream, kStoredPointBytes));
  for (RPathPoint& point : points) {
    point.x = stream.ReadReal();
    point.y = stream.ReadReal();
    point.speed = stream.ReadReal();
  }
  path.SetStored(kind, closed, precision, std::move(points));
  return true;
}

void WritePathRecord(CStream& stream, const CPath& path) {
  stream.WriteInteger(kPathRecordVersion);
  stream.WriteInteger(path.Kind());
  stream.WriteBoolean(path.Closed());
  stream.WriteInteger(path.Precision());
  stream.WriteInteger(path.PointCount());
  for (const RPathPoint& point : path.Points()) {
    stream.WriteReal(point.x);
    stream.WriteReal(point.y);
    stream.WriteReal(point.speed);
  }
}

}  // namespace vrun
