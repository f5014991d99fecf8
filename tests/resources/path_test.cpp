// CPath: the computed points of straight and smooth paths against hand-worked values, positions
// at fractions, edits, transforms and the stored record.
#include "resources/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vrun {
namespace {

// SetStored keeps kind and precision as given, unlike SetKind and SetPrecision, which clamp them.
CPath MakePath(std::int32_t kind, bool closed, std::int32_t precision,
               std::vector<RPathPoint> points) {
  CPath path;
  path.SetStored(kind, closed, precision, std::move(points));
  return path;
}

// The size is asserted first so the loop never indexes past the computed points; x and y are
// compared within 1e-9, and speed is not compared.
void ExpectComputed(const CPath& path, const std::vector<RPathPoint>& expected, const char* what) {
  ASSERT_EQ(path.Computed().size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(path.Computed()[i].x, expected[i].x, 1e-9) << what << " point " << i;
    EXPECT_NEAR(path.Computed()[i].y, expected[i].y, 1e-9) << what << " point " << i;
  }
}

// Three points forming a right angle, all at speed 100.
const std::vector<RPathPoint> kCorner = {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}};

// The smooth cases match a quadratic curve per stored point, running from the midpoint before it
// to the midpoint after it with the point as control. With kCorner that is (50,0) via (100,0) to
// (100,50), whose middle is 0.25·50 + 0.5·100 + 0.25·100 = 87.5 and 0.25·0 + 0.5·0 + 0.25·50 =
// 12.5. Open paths keep the first and last stored points as ends.
TEST(Path, ComputedPointsOfEachKind) {
  struct Case {
    const char* what;
    CPath path;
    std::vector<RPathPoint> expected;
  };
  const Case cases[] = {
      {"straight closed", MakePath(0, true, 4, kCorner), {{0, 0}, {100, 0}, {100, 100}, {0, 0}}},
      {"straight open", MakePath(0, false, 4, kCorner), {{0, 0}, {100, 0}, {100, 100}}},
      {"straight, one point", MakePath(0, false, 4, {{5, 6}}), {{5, 6}}},
      {"smooth open, two points", MakePath(1, false, 4, {{0, 0}, {40, 30}}), {{0, 0}, {40, 30}}},
      {"smooth open, precision 0", MakePath(1, false, 0, kCorner), {{0, 0}, {100, 100}}},
      {"smooth closed, precision 0", MakePath(1, true, 0, kCorner), {}},
      {"smooth open, precision 1",
       MakePath(1, false, 1, kCorner),
       {{0, 0}, {87.5, 12.5}, {100, 100}}},
      // Both halves of the one segment are split once more.
      {"smooth open, precision 2",
       MakePath(1, false, 2, kCorner),
       {{0, 0}, {71.875, 3.125}, {87.5, 12.5}, {96.875, 28.125}, {100, 100}}},
      // Halves within 4 pixels of their control point are not split: 3 points, not 7.
      {"smooth open, small curve",
       MakePath(1, false, 3, {{0, 0}, {10, 0}, {10, 10}}),
       {{0, 0}, {7.1875, 0.3125}, {8.75, 1.25}, {9.6875, 2.8125}, {10, 10}}},
      // One segment per point, wrapping round, then back to the first computed point.
      {"smooth closed, precision 1",
       MakePath(1, true, 1, kCorner),
       {{87.5, 12.5}, {87.5, 75}, {25, 12.5}, {87.5, 12.5}}},
      {"no points", MakePath(1, false, 4, {}), {}},
  };
  for (const Case& c : cases)
    ExpectComputed(c.path, c.expected, c.what);
}

TEST(Path, SpeedIsInterpolatedAlongCurves) {
  CPath path = MakePath(1, false, 1, {{0, 0, 100}, {100, 0, 200}, {100, 100, 100}});
  ASSERT_EQ(path.Computed().size(), 3u);
  // Speed follows the same curve: 150 at both midpoints and 200 at the control give 0.25·150 +
  // 0.5·200 + 0.25·150 = 175.
  EXPECT_DOUBLE_EQ(path.Computed()[1].speed, 175);
}

TEST(Path, LengthsAndPositions) {
  CPath path = MakePath(0, true, 4, kCorner);
  // Two sides of 100 plus the closing diagonal of 100·√2, about 341.4 in all.
  const double length = 200 + 100 * std::sqrt(2.0);
  EXPECT_NEAR(path.Length(), length, 1e-9);
  // Each computed point carries the distance travelled along the path to reach it.
  EXPECT_NEAR(path.Computed()[2].length, 200, 1e-9);

  // Half the length, about 170.7, lies 70.7 past the corner at (100,0), along the side towards
  // (100,100).
  RPathPoint half = path.PositionAt(0.5);
  EXPECT_NEAR(half.x, 100, 1e-9);
  EXPECT_NEAR(half.y, length / 2 - 100, 1e-9);  // about 70.7

  struct Case {
    double t;
    RPathPoint expected;
  };
  const Case cases[] = {
      {0, {0, 0, 100}},
      {-0.2, {0, 0, 100}},
      {std::numeric_limits<double>::quiet_NaN(), {0, 0, 100}},
      {1, {0, 0, 100}},  // closed: the end is the start
      {1.5, {0, 0, 100}},
      {100 / length, {100, 0, 100}},
  };
  // Fractions below 0, and NaN, give the start, while fractions of 1 or more give the end; on a
  // closed path both are the first point.
  for (const Case& c : cases) {
    RPathPoint at = path.PositionAt(c.t);
    EXPECT_NEAR(at.x, c.expected.x, 1e-9) << c.t;
    EXPECT_NEAR(at.y, c.expected.y, 1e-9) << c.t;
    EXPECT_NEAR(at.speed, c.expected.speed, 1e-9) << c.t;
  }

  CPath open = MakePath(0, false, 4, {{0, 0, 50}, {10, 0, 150}});
  // Speed is interpolated by distance: a quarter of the way from 50 to 150 is 75.
  EXPECT_DOUBLE_EQ(open.PositionAt(0.25).speed, 75);
  EXPECT_DOUBLE_EQ(open.PositionAt(1.5).x, 10);

  CPath single = MakePath(0, false, 4, {{5, 6, 30}});
  for (double t : {0.0, 0.3, 1.0}) {
    EXPECT_EQ(single.PositionAt(t), (RPathPoint{5, 6, 30})) << t;
  }
  // An empty path gives the origin at speed 100.
  EXPECT_EQ(CPath().PositionAt(0.5), (RPathPoint{0, 0, 100}));
}

TEST(Path, SettersAndPointAccess) {
  CPath path = MakePath(0, false, 4, kCorner);
  path.SetPrecision(12);
  // SetPrecision clamps to 0..8, and SetKind turns the unknown kind 5 into straight.
  EXPECT_EQ(path.Precision(), 8);
  path.SetPrecision(-3);
  EXPECT_EQ(path.Precision(), 0);
  path.SetKind(5);
  EXPECT_EQ(path.Kind(), kPathKindStraight);
  path.SetKind(1);
  EXPECT_EQ(path.Computed().size(), 2u);  // smooth at precision 0

  // An index outside the points gives (0,0) at speed 1.
  EXPECT_EQ(path.Point(7), (RPathPoint{0, 0, 1}));
  EXPECT_EQ(path.Point(-1), (RPathPoint{0, 0, 1}));
  EXPECT_EQ(path.Point(1), (RPathPoint{100, 0, 100}));
}

TEST(Path, EditsRebuildAndIgnoreBadIndices) {
  CPath path = MakePath(0, false, 4, {});
  EXPECT_EQ(path.AddPoint(0, 0, 100), 0);
  EXPECT_EQ(path.AddPoint(30, 40, 100), 1);
  // The 30-40-50 triangle gives a length of 50.
  EXPECT_DOUBLE_EQ(path.Length(), 50);

  path.InsertPoint(1, 0, 40, 100);  // (0,0) (0,40) (30,40)
  EXPECT_DOUBLE_EQ(path.Length(), 70);
  // Inserting at 4, past the end of three points, or at -1, and changing or deleting at 3, are all
  // ignored, so the count and the length stay as they were.
  path.InsertPoint(4, 9, 9, 9);
  path.InsertPoint(-1, 9, 9, 9);
  path.ChangePoint(3, 9, 9, 9);
  path.DeletePoint(3);
  EXPECT_EQ(path.PointCount(), 3);
  EXPECT_DOUBLE_EQ(path.Length(), 70);

  path.ChangePoint(2, 0, 100, 100);
  EXPECT_DOUBLE_EQ(path.Length(), 100);
  // Reversing (0,0) (0,40) (0,100) puts (0,100) first, and deleting it leaves the leg of length
  // 40.
  path.Reverse();
  EXPECT_EQ(path.Point(0), (RPathPoint{0, 100, 100}));
  path.DeletePoint(0);
  EXPECT_DOUBLE_EQ(path.Length(), 40);

  // Appending the path to itself doubles its two points to four.
  path.Append(path);
  EXPECT_EQ(path.PointCount(), 4);
  path.ClearPoints();
  EXPECT_EQ(path.Computed().size(), 0u);
  EXPECT_EQ(path.Length(), 0);
}

TEST(Path, TransformsWorkAboutTheCentre) {
  auto points = [](const CPath& path) {
    std::vector<std::pair<double, double>> xy;
    for (const RPathPoint& p : path.Points())
      xy.emplace_back(std::round(p.x * 1e9) / 1e9, std::round(p.y * 1e9) / 1e9);
    return xy;
  };
  using XY = std::vector<std::pair<double, double>>;
  CPath path = MakePath(0, false, 4, kCorner);  // centre (50, 50)
  // The centre is the middle of the bounding box, where x and y each run 0..100, not the mean of
  // the points, which would be about (66.7, 33.3).
  EXPECT_EQ(path.Centre(), (RPathPoint{50, 50, 0}));
  EXPECT_EQ(CPath().Centre(), (RPathPoint{0, 0, 0}));

  CPath mirrored = path;
  mirrored.Mirror();
  // Mirror reflects x about the centre's 50, and Flip reflects y the same way.
  EXPECT_EQ(points(mirrored), (XY{{100, 0}, {0, 0}, {0, 100}}));
  CPath flipped = path;
  flipped.Flip();
  EXPECT_EQ(points(flipped), (XY{{0, 100}, {100, 100}, {100, 0}}));
  CPath scaled = path;
  scaled.Scale(2, 0.5);
  // Scaling works about (50,50): x 0 goes to 50 + 2·(0 - 50) = -50, and y 0 goes to 50 + 0.5·(0 -
  // 50) = 25.
  EXPECT_EQ(points(scaled), (XY{{-50, 25}, {150, 25}, {150, 75}}));
  // Counter-clockwise on the screen, where y grows downwards.
  CPath rotated = path;
  rotated.Rotate(90);
  // (0,0) sits at (-50,-50) from the centre and turns to (-50,50), which gives (0,100).
  EXPECT_EQ(points(rotated), (XY{{0, 100}, {0, 0}, {100, 0}}));
  CPath shifted = path;
  shifted.Shift(5, -5);
  EXPECT_EQ(points(shifted), (XY{{5, -5}, {105, -5}, {105, 95}}));
  EXPECT_NEAR(rotated.Length(), path.Length(), 1e-9);

  CPath copy;
  copy.CopyFrom(MakePath(1, false, 2, kCorner));
  EXPECT_EQ(copy, MakePath(1, false, 2, kCorner));
  // The copy carries the computed points too: five of them, as in the smooth precision 2 case.
  EXPECT_EQ(copy.Computed().size(), 5u);
}

TEST(Path, RecordRoundTripAndChecks) {
  // The reals 1.5, 1e300 and 0.1 must come back bit for bit, or the equality checks fail.
  CPath path = MakePath(1, false, 3, {{1.5, -2, 100}, {1e300, 0.1, 50}});
  CStream stream;
  WritePathRecord(stream, path);
  stream.Seek(0);
  CPath read;
  ASSERT_TRUE(ReadPathRecord(stream, read));
  EXPECT_EQ(read, path);
  EXPECT_EQ(read.Computed(), path.Computed());
  EXPECT_EQ(stream.Remaining(), 0u);

  // Writes version, kind, closed flag, precision and count, then x, y and speed for at most two
  // points.
  auto record = [](std::int32_t version, std::int32_t kind, std::int32_t precision,
                   std::int32_t count) {
    CStream s;
    s.WriteInteger(version);
    s.WriteInteger(kind);
    s.WriteBoolean(true);
    s.WriteInteger(precision);
    s.WriteInteger(count);
    for (std::int32_t i = 0; i < 3 * std::min(count, 2); ++i)
      s.WriteReal(i);
    s.Seek(0);
    return s;
  };
  struct Case {
    const char* what;
    CStream stream;
    bool accepted;
  };
  // Only the version is checked; kinds, precisions and a negative count are accepted as they
  // stand.
  Case cases[] = {
      {"valid", record(530, 0, 4, 2), true},
      {"version", record(800, 0, 4, 2), false},
      {"kind", record(530, 2, 4, 2), true},
      {"negative kind", record(530, -1, 4, 2), true},
      {"precision", record(530, 1, 9, 2), true},
      {"negative precision", record(530, 1, -1, 2), true},
      {"negative count", record(530, 1, 4, -5), true},
  };
  for (Case& c : cases) {
    CPath target = path;
    EXPECT_EQ(ReadPathRecord(c.stream, target), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(target, path) << c.what << ": left as it was";
    }
  }
  // A huge count over data for two points ends in StreamError.
  CStream huge = record(530, 0, 4, 0x7FFFFFFF);
  CPath target;
  EXPECT_THROW(ReadPathRecord(huge, target), StreamError);
}

// Stored kinds and precisions are kept as they stand; computing with them stays bounded: a kind
// other than smooth is straight, the subdivision depth is the precision clamped to 0..8.
TEST(Path, StoredKindAndPrecisionAsTheyStand) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Huge and infinite coordinates check that computing stays bounded and that both paths give the
  // same values, NaN included.
  const std::vector<RPathPoint> wild = {
      {0, 0, 100}, {1e300, 0, 100}, {1e300, 1e300, 100}, {-kInf, 5, 100}, {0, 1e-300, 100}};
  struct Case {
    std::int32_t kind;
    std::int32_t precision;
    std::int32_t computesAsKind;
    std::int32_t computesAsPrecision;
  };
  const Case cases[] = {
      {2, 4, 0, 4},    {-1, 4, 0, 4}, {kMin, 3, 0, 3}, {1, 9, 1, 8},
      {1, kMax, 1, 8}, {1, -1, 1, 0}, {1, kMin, 1, 0}, {kMax, kMax, 0, 8},
  };
  for (const auto& points : {kCorner, wild}) {
    for (const bool closed : {false, true}) {
      for (const Case& c : cases) {
        const std::string what = "kind " + std::to_string(c.kind) + " precision " +
                                 std::to_string(c.precision) + (closed ? " closed" : " open");
        CStream stream;
        WritePathRecord(stream, MakePath(c.kind, closed, c.precision, points));
        stream.Seek(0);
        CPath read;
        ASSERT_TRUE(ReadPathRecord(stream, read)) << what;
        EXPECT_EQ(read.Kind(), c.kind) << what;
        EXPECT_EQ(read.Precision(), c.precision) << what;
        // The same points, built with the clamped kind and precision, must compute identically.
        const CPath same = MakePath(c.computesAsKind, closed, c.computesAsPrecision, points);
        ASSERT_EQ(read.Computed().size(), same.Computed().size()) << what;
        // The computed size must stay within 255 points per stored point, plus two.
        EXPECT_LE(read.Computed().size(), points.size() * 255 + 2) << what;
        for (const double t : {-1.0, 0.0, 0.3, 0.5, 0.99, 1.0, 2.0}) {
          const RPathPoint got = read.PositionAt(t);
          const RPathPoint want = same.PositionAt(t);
          // NaN where the points reach infinity; then on both sides alike.
          EXPECT_TRUE(got.x == want.x || (std::isnan(got.x) && std::isnan(want.x))) << what;
          EXPECT_TRUE(got.y == want.y || (std::isnan(got.y) && std::isnan(want.y))) << what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vrun
