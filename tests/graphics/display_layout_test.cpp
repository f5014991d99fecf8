// Where the drawing region lands in the window and how window positions map back to the region
// and through views to the room; the view matrix; the unrolling of primitives. No device needed.
#include "graphics/display_layout.h"

#include <gtest/gtest.h>

#include "graphics/vertex_batch.h"
#include "graphics/view_transform.h"

namespace vrun {
namespace {

TEST(DisplayLayout, DestinationRectangleForEachScale) {
  const struct {
    double scale;
    std::int32_t clientWidth, clientHeight, regionWidth, regionHeight;
    CIntRect expected;
  } cases[] = {
      {2, 640, 480, 320, 240, {0, 0, 640, 480}},
      {-1, 1000, 600, 640, 480, {100, 0, 800, 600}},  // bars left and right
      {-1, 640, 1000, 640, 480, {0, 260, 640, 480}},  // bars above and below
      {0, 1000, 600, 640, 480, {0, 0, 1000, 600}},    // stretched
      {1, 300, 200, 320, 240, {-10, -20, 320, 240}},  // larger than the window
      {1.5, 101, 100, 33, 33, {25, 25, 50, 50}},      // 49.5 rounds to even; spare 51 halves to 25
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        DestinationRectangle(c.scale, c.clientWidth, c.clientHeight, c.regionWidth, c.regionHeight),
        c.expected)
        << "scale " << c.scale << " client " << c.clientWidth << "x" << c.clientHeight;
  }
}

TEST(DisplayLayout, WindowToRegion) {
  const struct {
    std::int32_t mx, my;
    double scale;
    std::int32_t clientWidth, clientHeight;
    CIntPoint expected;
  } cases[] = {
      {500, 300, 0, 1000, 600, {320, 240}},  // stretched 640 × 480
      {3, 3, 0, 0, 0, {1920, 1440}},         // a client size of 0 counts as 1
      {100, 0, -1, 1000, 600, {0, 0}},       // the left edge of the picture
      {900, 600, -1, 1000, 600, {640, 480}},
      {99, 300, -1, 1000, 600, {-1, 240}},  // on the bar
      {20, 20, 2, 640, 480, {170, 130}},    // 1280 × 960 centred: offset (−320, −240)
      {5, 5, -1, 0, 0, {0, 0}},             // no factor
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowToRegion(c.mx, c.my, c.scale, c.clientWidth, c.clientHeight, 640, 480),
              c.expected)
        << c.mx << ", " << c.my << " scale " << c.scale;
  }
}

CViewMapping View(double xview, double yview, double wview, double hview, double xport,
                  double yport, double wport, double hport, double angle = 0) {
  return CViewMapping{true, xview, yview, wview, hview, angle, xport, yport, wport, hport};
}

TEST(DisplayLayout, RegionToRoomThroughAView) {
  const CViewMapping doubled = View(100, 50, 640, 480, 0, 0, 320, 240);
  EXPECT_EQ(RegionToRoom(doubled, 10, 20), (CIntPoint{120, 90}));
  EXPECT_EQ(RoomToRegion(doubled, 120, 90), (CIntPoint{10, 20}));
  // Turned by 90 degrees: the top centre of the port shows what is right of the view's centre.
  const CViewMapping turned = View(0, 0, 100, 100, 0, 0, 100, 100, 90);
  EXPECT_EQ(RegionToRoom(turned, 50, 0), (CIntPoint{100, 50}));
  EXPECT_EQ(RoomToRegion(turned, 100, 50), (CIntPoint{50, 0}));
  for (const CIntPoint p : {CIntPoint{7, 93}, CIntPoint{61, 12}}) {
    const CIntPoint room = RegionToRoom(turned, p.x, p.y);
    EXPECT_EQ(RoomToRegion(turned, room.x, room.y), p);
  }
  // A slot not in use or without a port size leaves the region position.
  CViewMapping unused = doubled;
  unused.inUse = false;
  EXPECT_EQ(RegionToRoom(unused, 10, 20), (CIntPoint{10, 20}));
  EXPECT_EQ(RegionToRoom(View(0, 0, 10, 10, 0, 0, 0, 10), 10, 20), (CIntPoint{10, 20}));
}

TEST(DisplayLayout, TopmostViewContainingThePosition) {
  CViewMapping views[32];
  EXPECT_EQ(RegionToRoomTopmost(views, 150, 150), (CIntPoint{150, 150}));
  views[0] = View(0, 0, 100, 100, 0, 0, 200, 200);
  views[1] = View(500, 500, 50, 50, 0, 0, 100, 100);
  EXPECT_EQ(RegionToRoomTopmost(views, 10, 10), (CIntPoint{505, 505}));  // view 1 over view 0
  EXPECT_EQ(RegionToRoomTopmost(views, 150, 150), (CIntPoint{75, 75}));
  EXPECT_EQ(RegionToRoomTopmost(views, 300, 300), (CIntPoint{150, 150}));  // none: the lowest
}

TEST(ViewTransform, RegionCornersReachTheClipCorners) {
  double x = 0, y = 0, z = 0;
  const CMatrix4 view = RegionViewMatrix(100, 50, 200, 100, 0);
  TransformPoint(view, 100, 50, 0, x, y, z);
  EXPECT_NEAR(x, -1, 1e-6);
  EXPECT_NEAR(y, 1, 1e-6);  // the region's top is the top of the clip space
  EXPECT_NEAR(z, 15999.0 / 31999, 1e-6);
  TransformPoint(view, 300, 150, 0, x, y, z);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, -1, 1e-6);
  // Turned by 90 degrees, the right edge's middle shows at the top's middle.
  TransformPoint(RegionViewMatrix(100, 50, 100, 100, 90), 200, 100, 0, x, y, z);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 1, 1e-6);
  // The clip fix-up moves by half a pixel and turns y over.
  TransformPoint(DeviceToGlClip(4, 8), -1, 1, 0.5, x, y, z);
  EXPECT_NEAR(x, -0.75, 1e-6);
  EXPECT_NEAR(y, -0.875, 1e-6);
  EXPECT_NEAR(z, 0, 1e-6);
}

TEST(VertexBatch, PrimitivesUnrollIntoLists) {
  CVertex vertices[7];
  for (int i = 0; i < 7; ++i)
    vertices[i].x = static_cast<float>(i);
  const struct {
    EPrimitive kind;
    std::size_t count;
    std::vector<float> expected;
  } cases[] = {
      {EPrimitive::PointList, 2, {0, 1}},
      {EPrimitive::LineList, 5, {0, 1, 2, 3}},
      {EPrimitive::LineStrip, 4, {0, 1, 1, 2, 2, 3}},
      {EPrimitive::LineStrip, 1, {}},
      {EPrimitive::TriangleList, 7, {0, 1, 2, 3, 4, 5}},
      {EPrimitive::TriangleStrip, 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
      {EPrimitive::TriangleFan, 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      {EPrimitive::TriangleFan, 2, {}},
  };
  for (const auto& c : cases) {
    CVertexBatch batch;
    batch.Append(c.kind, std::span(vertices, c.count), 3);
    std::vector<float> got;
    for (const CGpuVertex& v : batch.Vertices()) {
      got.push_back(v.x);
      EXPECT_EQ(v.layer, 3);
    }
    EXPECT_EQ(got, c.expected) << static_cast<int>(c.kind) << " with " << c.count;
  }
}

}  // namespace
}  // namespace vrun
