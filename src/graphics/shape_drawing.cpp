// Shapes on the device (see shape_drawing.h).
#include "graphics/shape_drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "graphics/colour.h"

namespace vrun {

namespace {

constexpr std::int32_t kButtonLight = 16777215;
constexpr std::int32_t kButtonShadow = 8421504;
constexpr std::int32_t kBlack = 0;
constexpr double kRoundCornerRadius = 10;

// Every vertex takes the device's current drawing depth as z, so a shape sorts with whatever is
// being drawn at that depth; positions narrow to float.
CVertex MakeVertex(const CGlDevice& device, double x, double y, std::int32_t colour, double alpha) {
  CVertex vertex;
  vertex.x = static_cast<float>(x);
  vertex.y = static_cast<float>(y);
  vertex.z = static_cast<float>(device.DrawingDepth());
  SetVertexColour(vertex, colour, alpha);
  return vertex;
}

// A right or bottom edge on a whole coordinate moves just past the pixel centre so that the
// fill rule covers that row or column too.
double ExtendEdge(double edge) {
  // Example: 40 becomes 40.01, while 40.5 stays as it is.
  return std::floor(edge) == edge ? edge + 0.01 : edge;
}

// Draws the vertices as a closed line strip: the first vertex is repeated at the end.
void DrawClosedOutline(CGlDevice& device, std::vector<CVertex>& vertices) {
  // The closing copy is appended to the caller's vector, which therefore changes; an empty list
  // draws nothing.
  if (vertices.empty()) return;
  vertices.push_back(vertices.front());
  device.Draw(EPrimitive::LineStrip, -1, vertices);
}

// The boundary of an ellipse (or of one quarter of it) from the unit circle: points k = first
// .. last around the centre (cx, cy) with radii rx, ry.
void AppendArc(const CGlDevice& device, const CDrawingState& state, double cx, double cy, double rx,
               double ry, std::int32_t first, std::int32_t last, std::int32_t colour, double alpha,
               std::vector<CVertex>& out) {
  // k indexes the cosine and sine tables directly, so first..last must lie within them; each index
  // appends one vertex.
  const auto& cosines = state.CircleCos();
  const auto& sines = state.CircleSin();
  for (std::int32_t k = first; k <= last; ++k) {
    const auto index = static_cast<std::size_t>(k);
    out.push_back(
        MakeVertex(device, cx + rx * cosines[index], cy + ry * sines[index], colour, alpha));
  }
}

}  // namespace

void DrawPointShape(CGlDevice& device, double x, double y, std::int32_t colour, double alpha) {
  const CVertex point[1] = {MakeVertex(device, x, y, colour, alpha)};
  device.Draw(EPrimitive::PointList, -1, point);
}

void DrawLineShape(CGlDevice& device, double x1, double y1, double x2, double y2,
                   std::int32_t colour1, std::int32_t colour2, double alpha) {
  const CVertex line[2] = {MakeVertex(device, x1, y1, colour1, alpha),
                           MakeVertex(device, x2, y2, colour2, alpha)};
  device.Draw(EPrimitive::LineList, -1, line);
}

void DrawWideLine(CGlDevice& device, double x1, double y1, double x2, double y2, double width,
                  std::int32_t colour1, std::int32_t colour2, double alpha) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  // Written as !(length > 0) so that a NaN length is rejected as well as zero.
  if (!(length > 0)) return;
  // Half the width along the line's normal.
  const double nx = -(y2 - y1) / length * width / 2;
  const double ny = (x2 - x1) / length * width / 2;
  // The corners run along one side and back along the other, so the four-vertex fan forms the quad
  // from two triangles; colour1 sits at the start end, colour2 at the far end.
  const CVertex quad[4] = {MakeVertex(device, x1 + nx, y1 + ny, colour1, alpha),
                           MakeVertex(device, x2 + nx, y2 + ny, colour2, alpha),
                           MakeVertex(device, x2 - nx, y2 - ny, colour2, alpha),
                           MakeVertex(device, x1 - nx, y1 - ny, colour1, alpha)};
  device.Draw(EPrimitive::TriangleFan, -1, quad);
}

void DrawRectangleShape(CGlDevice& device, double x1, double y1, double x2, double y2,
                        const TCornerColours& colours, double alpha, bool outline) {
  // Sorting first fixes the on-screen order of the corner colours (top left, top right, bottom
  // right, bottom left) whichever corners were passed, and puts the right and bottom edges in x2
  // and y2 for ExtendEdge.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x2 = ExtendEdge(x2);
  y2 = ExtendEdge(y2);
  std::vector<CVertex> corners = {
      MakeVertex(device, x1, y1, colours[0], alpha), MakeVertex(device, x2, y1, colours[1], alpha),
      MakeVertex(device, x2, y2, colours[2], alpha), MakeVertex(device, x1, y2, colours[3], alpha)};
  // An outline closes the four corners as a line strip; a fill draws them as a fan of two
  // triangles.
  if (outline) {
    DrawClosedOutline(device, corners);
  } else {
    device.Draw(EPrimitive::TriangleFan, -1, corners);
  }
}

void DrawRoundRectShape(CGlDevice& device, const CDrawingState& state, double x1, double y1,
                        double x2, double y2, std::int32_t centre, std::int32_t edge, double alpha,
                        bool outline) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x2 = ExtendEdge(x2);
  y2 = ExtendEdge(y2);
  // Radii are capped at half of each side, so a 30 × 8.5 box gets rx 10 and ry 4.25 and the
  // opposite arcs meet without overlapping.
  const double rx = std::min(kRoundCornerRadius, (x2 - x1) / 2);
  const double ry = std::min(kRoundCornerRadius, (y2 - y1) / 2);
  // The unit circle runs clockwise on screen from angle 0 (right), y growing downward: the
  // bottom right corner takes the first quarter, then bottom left, top left, top right.
  const std::int32_t quarter = state.CirclePrecision() / 4;
  const double centresX[4] = {x2 - rx, x1 + rx, x1 + rx, x2 - rx};
  const double centresY[4] = {y2 - ry, y2 - ry, y1 + ry, y1 + ry};
  std::vector<CVertex> vertices;
  // A filled shape starts with a hub vertex in the `centre` colour; the outline has none.
  if (!outline) vertices.push_back(MakeVertex(device, (x1 + x2) / 2, (y1 + y2) / 2, centre, alpha));
  for (std::int32_t corner = 0; corner < 4; ++corner) {
    // Each corner appends quarter + 1 points, so one corner's last point and the next corner's
    // first share an angle but not a centre, and the segment between them forms the straight side.
    AppendArc(device, state, centresX[corner], centresY[corner], rx, ry, corner * quarter,
              (corner + 1) * quarter, edge, alpha, vertices);
  }
  if (outline) {
    DrawClosedOutline(device, vertices);
  } else {
    // Index 0 is the hub, so vertices[1] is the first edge point; repeating it closes the fan.
    vertices.push_back(vertices[1]);
    device.Draw(EPrimitive::TriangleFan, -1, vertices);
  }
}

void DrawTriangleShape(CGlDevice& device, const std::array<double, 6>& corners,
                       const std::array<std::int32_t, 3>& colours, double alpha, bool outline) {
  std::vector<CVertex> vertices;
  for (std::size_t i = 0; i < 3; ++i)
    vertices.push_back(MakeVertex(device, corners[2 * i], corners[2 * i + 1], colours[i], alpha));
  if (outline) {
    DrawClosedOutline(device, vertices);
  } else {
    // Exactly three vertices make one filled triangle.
    device.Draw(EPrimitive::TriangleList, -1, vertices);
  }
}

void DrawEllipseShape(CGlDevice& device, const CDrawingState& state, double x1, double y1,
                      double x2, double y2, std::int32_t centre, std::int32_t edge, double alpha,
                      bool outline) {
  // The box corners may come in any order: the centre is the midpoint and abs keeps the radii
  // positive.
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
  std::vector<CVertex> vertices;
  if (!outline) vertices.push_back(MakeVertex(device, cx, cy, centre, alpha));
  // Points 0..precision: the last repeats the first, which closes both the fan and the strip.
  AppendArc(device, state, cx, cy, rx, ry, 0, state.CirclePrecision(), edge, alpha, vertices);
  // The outline needs no closing copy from DrawClosedOutline because the arc already ends where it
  // began.
  device.Draw(outline ? EPrimitive::LineStrip : EPrimitive::TriangleFan, -1, vertices);
}

void DrawArrowShape(CGlDevice& device, double x1, double y1, double x2, double y2, double size,
                    std::int32_t colour, double alpha) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (!(length > 0)) return;
  // The shaft runs all the way to the tip; the head is drawn over its last part.
  DrawLineShape(device, x1, y1, x2, y2, colour, colour, alpha);
  const double head = std::min(length, size);
  const double dx = (x2 - x1) / length, dy = (y2 - y1) / length;
  const double baseX = x2 - dx * head, baseY = y2 - dy * head;
  // (-dy, dx) is the unit normal, scaled to half the base width.
  const double halfX = -dy * head / 3, halfY = dx * head / 3;
  const CVertex triangle[3] = {MakeVertex(device, x2, y2, colour, alpha),
                               MakeVertex(device, baseX + halfX, baseY + halfY, colour, alpha),
                               MakeVertex(device, baseX - halfX, baseY - halfY, colour, alpha)};
  device.Draw(EPrimitive::TriangleList, -1, triangle);
}

void DrawButtonShape(CGlDevice& device, double x1, double y1, double x2, double y2, bool up,
                     std::int32_t colour, double alpha) {
  const std::int32_t topLeft = up ? kButtonLight : kButtonShadow;
  const std::int32_t bottomRight = up ? kButtonShadow : kButtonLight;
  // Two triangles split the box along the bottom-left to top-right diagonal, the upper-left one in
  // topLeft and the lower-right one in bottomRight; up false swaps the light and shadow sides. The
  // inset fill then leaves a 2-pixel band of each.
  const CVertex triangles[6] = {MakeVertex(device, x1, y1, topLeft, alpha),
                                MakeVertex(device, x2, y1, topLeft, alpha),
                                MakeVertex(device, x1, y2, topLeft, alpha),
                                MakeVertex(device, x1, y2, bottomRight, alpha),
                                MakeVertex(device, x2, y1, bottomRight, alpha),
                                MakeVertex(device, x2, y2, bottomRight, alpha)};
  device.Draw(EPrimitive::TriangleList, -1, triangles);
  DrawRectangleShape(device, x1 + 2, y1 + 2, x2 - 2, y2 - 2, {colour, colour, colour, colour},
                     alpha, false);
}

std::int32_t HealthBarColour(std::int32_t minColour, std::int32_t maxColour, double amount) {
  // The colour blends in two halves through the midway colour: amounts 0..50 go from minColour to
  // middle and 50..100 from middle to maxColour, so 75 lies halfway between middle and maxColour.
  // The result is clamped to 0..16777215 before it narrows.
  const std::int64_t middle = MergeColour(minColour, maxColour, 0.5);
  const std::int64_t colour = amount > 50 ? MergeColour(middle, maxColour, (amount - 50) / 50)
                                          : MergeColour(minColour, middle, amount / 50);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(colour, 0, 16777215));
}

void DrawHealthBar(CGlDevice& device, const RHealthBar& bar, double alpha) {
  // NaN counts as empty, and the clamp keeps the filled part inside the bar.
  const double amount = std::isnan(bar.amount) ? 0 : std::clamp(bar.amount, 0.0, 100.0);
  const TCornerColours black = {kBlack, kBlack, kBlack, kBlack};
  // The back is drawn first so the filled part covers it; its border is drawn only together with
  // the back, and the filled part gets its own border below.
  if (bar.showBack) {
    const std::int32_t back = bar.backColour;
    DrawRectangleShape(device, bar.x1, bar.y1, bar.x2, bar.y2, {back, back, back, back}, alpha,
                       false);
    if (bar.showBorder)
      DrawRectangleShape(device, bar.x1, bar.y1, bar.x2, bar.y2, black, alpha, true);
  }
  double x1 = bar.x1, y1 = bar.y1, x2 = bar.x2, y2 = bar.y2;
  // Both lengths are computed, but only the one the direction needs is used; e.g. a bar from 0 to
  // 200 at amount 25 filling from the right gets x1 = 150.
  const double width = (bar.x2 - bar.x1) * amount / 100;
  const double height = (bar.y2 - bar.y1) * amount / 100;
  switch (bar.direction) {
    case 1:
      x1 = bar.x2 - width;
      break;
    case 2:
      y2 = bar.y1 + height;
      break;
    case 3:
      y1 = bar.y2 - height;
      break;
    // Any direction other than 1, 2 or 3 fills from the left.
    default:
      x2 = bar.x1 + width;
      break;
  }
  const std::int32_t colour = HealthBarColour(bar.minColour, bar.maxColour, amount);
  DrawRectangleShape(device, x1, y1, x2, y2, {colour, colour, colour, colour}, alpha, false);
  // This border outlines the filled part, over the back's border when both are shown.
  if (bar.showBorder) DrawRectangleShape(device, x1, y1, x2, y2, black, alpha, true);
}

}  // namespace vrun
