// Untextured shapes on the device: points, lines, wide lines, rectangles, rounded rectangles,
// triangles, ellipses, arrows, buttons and health bars, with a colour per vertex and one alpha.
// Every vertex lies at the device's drawing depth. Curved shapes take their segments from the
// drawing state's unit circle, so they follow the circle precision game code set.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/drawing_state.h"
#include "graphics/gl_device.h"

namespace vrun {

// Colours of a rectangle's corners: top left, top right, bottom right, bottom left.
using TCornerColours = std::array<std::int32_t, 4>;

void DrawPointShape(CGlDevice& device, double x, double y, std::int32_t colour, double alpha);
void DrawLineShape(CGlDevice& device, double x1, double y1, double x2, double y2,
                   std::int32_t colour1, std::int32_t colour2, double alpha);
// A filled quad of width `width` centred on the line; nothing when the ends coincide.
void DrawWideLine(CGlDevice& device, double x1, double y1, double x2, double y2, double width,
                  std::int32_t colour1, std::int32_t colour2, double alpha);
// Corners sorted; a whole right or bottom coordinate grows by 0.01 so its pixels are covered.
void DrawRectangleShape(CGlDevice& device, double x1, double y1, double x2, double y2,
                        const TCornerColours& colours, double alpha, bool outline);
// Corners of radius 10 (at most half of each side), sorted and extended as rectangles are.
void DrawRoundRectShape(CGlDevice& device, const CDrawingState& state, double x1, double y1,
                        double x2, double y2, std::int32_t centre, std::int32_t edge, double alpha,
                        bool outline);
void DrawTriangleShape(CGlDevice& device, const std::array<double, 6>& corners,
                       const std::array<std::int32_t, 3>& colours, double alpha, bool outline);
// The ellipse inside x1, y1 .. x2, y2: `centre` colours the middle of a filled one, `edge` the
// boundary (and the whole outline).
void DrawEllipseShape(CGlDevice& device, const CDrawingState& state, double x1, double y1,
                      double x2, double y2, std::int32_t centre, std::int32_t edge, double alpha,
                      bool outline);
// The line and a filled head with its tip at (x2, y2); nothing for a line of length 0.
void DrawArrowShape(CGlDevice& device, double x1, double y1, double x2, double y2, double size,
                    std::int32_t colour, double alpha);
// A raised (up) or pressed button face with a filled middle in `colour`.
void DrawButtonShape(CGlDevice& device, double x1, double y1, double x2, double y2, bool up,
                     std::int32_t colour, double alpha);

struct RHealthBar {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double amount = 0;  // 0..100, clamped when drawn
  std::int32_t backColour = 0, minColour = 0, maxColour = 0;
  std::int32_t direction =
      0;  // 0 from the left, 1 from the right, 2 from the top, 3 from the bottom
  bool showBack = false, showBorder = false;
};
// The bar's colour at a clamped amount: from minColour over their middle to maxColour.
std::int32_t HealthBarColour(std::int32_t minColour, std::int32_t maxColour, double amount);
void DrawHealthBar(CGlDevice& device, const RHealthBar& bar, double alpha);

}  // namespace vrun
