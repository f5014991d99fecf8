// The shape functions: points, lines, rectangles, ellipses, triangles, arrows, buttons, health
// bars and paths in the drawing colour and alpha, and the _color forms with colours of their
// own (still in the drawing alpha).
#include <algorithm>

#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"
#include "graphics/shape_drawing.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// Passed to ReportRuntimeError when draw_path names no existing path.
constexpr const char* kNoPathToDraw = "Trying to drawn non-existing path.";
// A path line is ended and begun again at the same place after this many positions.
constexpr std::int32_t kPathStripPositions = 500;

// Runs `draw` with the device, the drawing state, and the drawing colour and alpha, when a
// game draws.
template <typename Draw>
void WithGraphics(Draw&& draw) {
  // Every shape function goes through here, so each one does nothing when no graphics are running.
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // The callback gets the device and a read-only drawing state, and reads the drawing colour and
  // alpha from that state itself.
  draw(graphics->Device(), graphics->Drawing());
}

// The point sits at arguments 0 and 1 and uses the drawing colour.
void DrawPoint(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    DrawPointShape(device, RealArg(call, 0), RealArg(call, 1), state.colour, state.Alpha());
  });
}

// The colour comes from argument 2, while the alpha is still the drawing alpha.
void DrawPointColor(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    DrawPointShape(device, RealArg(call, 0), RealArg(call, 1), ColourArg(call, 2), state.Alpha());
  });
}

// draw_line and draw_line_color: colours from `colourArg` on, or the drawing colour.
template <int colourArg>
void DrawLine(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    // colourArg is a template constant: -1 selects the drawing colour for both ends, while
    // draw_line_color passes 4, so arguments 4 and 5 give the start and end colours.
    const std::int32_t c1 = colourArg < 0 ? state.colour : ColourArg(call, colourArg);
    const std::int32_t c2 = colourArg < 0 ? state.colour : ColourArg(call, colourArg + 1);
    DrawLineShape(device, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2), RealArg(call, 3),
                  c1, c2, state.Alpha());
  });
}

// Like DrawLine, but the width sits at argument 4, which is why draw_line_width_color's colours
// start at 5.
template <int colourArg>
void DrawLineWidth(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    const std::int32_t c1 = colourArg < 0 ? state.colour : ColourArg(call, colourArg);
    const std::int32_t c2 = colourArg < 0 ? state.colour : ColourArg(call, colourArg + 1);
    DrawWideLine(device, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2), RealArg(call, 3),
                 RealArg(call, 4), c1, c2, state.Alpha());
  });
}

// All four corners take the drawing colour, and the outline flag is argument 4.
void DrawRectangle(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    const std::int32_t c = state.colour;
    DrawRectangleShape(device, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2),
                       RealArg(call, 3), {c, c, c, c}, state.Alpha(), BoolArg(call, 4));
  });
}

// Arguments 4 to 7 give one colour per corner, passed in the order they are read; the outline flag
// moves to argument 8.
void DrawRectangleColor(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    DrawRectangleShape(
        device, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2), RealArg(call, 3),
        {ColourArg(call, 4), ColourArg(call, 5), ColourArg(call, 6), ColourArg(call, 7)},
        state.Alpha(), BoolArg(call, 8));
  });
}

// draw_roundrect and draw_ellipse with the drawing colour, or their _color forms (centre and
// edge colours at 4 and 5, outline at 6).
template <bool coloured, auto Shape>
void DrawBoxedCurve(const BuiltinCall& call, RValue&) {
  // Shape is DrawRoundRectShape or DrawEllipseShape, both of which take the drawing state as well
  // as the device.
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    const std::int32_t centre = coloured ? ColourArg(call, 4) : state.colour;
    const std::int32_t edge = coloured ? ColourArg(call, 5) : state.colour;
    // Arguments 0 to 3 are the two corners of the bounding box; the outline flag is at 4 in the
    // plain form and 6 in the coloured form.
    Shape(device, state, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2), RealArg(call, 3),
          centre, edge, state.Alpha(), BoolArg(call, coloured ? 6 : 4));
  });
}

// Circles reuse the ellipse routine on their bounding box, with the outline flag at 3 in the plain
// form and 5 in the coloured form.
template <bool coloured>
void DrawCircle(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    const double x = RealArg(call, 0), y = RealArg(call, 1), r = RealArg(call, 2);
    const std::int32_t centre = coloured ? ColourArg(call, 3) : state.colour;
    const std::int32_t edge = coloured ? ColourArg(call, 4) : state.colour;
    // For example, x 100, y 50, r 10 gives the box from (90, 40) to (110, 60).
    DrawEllipseShape(device, state, x - r, y - r, x + r, y + r, centre, edge, state.Alpha(),
                     BoolArg(call, coloured ? 5 : 3));
  });
}

template <bool coloured>
void DrawTriangle(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    // The three corners, read as x1, y1, x2, y2, x3, y3 from arguments 0 to 5.
    const std::array<double, 6> corners = {RealArg(call, 0), RealArg(call, 1), RealArg(call, 2),
                                           RealArg(call, 3), RealArg(call, 4), RealArg(call, 5)};
    const std::int32_t c = state.colour;
    // The coloured form takes one colour per corner from arguments 6 to 8 and its outline flag
    // from 9. The plain form repeats the drawing colour and reads its flag at 6.
    const std::array<std::int32_t, 3> colours =
        coloured ? std::array{ColourArg(call, 6), ColourArg(call, 7), ColourArg(call, 8)}
                 : std::array{c, c, c};
    DrawTriangleShape(device, corners, colours, state.Alpha(), BoolArg(call, coloured ? 9 : 6));
  });
}

void DrawArrow(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    // Argument 4 is passed after the two end points; the arrow takes the drawing colour and alpha.
    DrawArrowShape(device, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2), RealArg(call, 3),
                   RealArg(call, 4), state.colour, state.Alpha());
  });
}

void DrawButton(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    // Argument 4 is read as a flag and passed before the drawing colour.
    DrawButtonShape(device, RealArg(call, 0), RealArg(call, 1), RealArg(call, 2), RealArg(call, 3),
                    BoolArg(call, 4), state.colour, state.Alpha());
  });
}

void DrawHealthbar(const BuiltinCall& call, RValue&) {
  WithGraphics([&](CGlDevice& device, const CDrawingState& state) {
    // The eleven arguments fill the bar in order: the box, the amount, three colours, the
    // direction as an integer, and two show flags.
    RHealthBar bar;
    bar.x1 = RealArg(call, 0);
    bar.y1 = RealArg(call, 1);
    bar.x2 = RealArg(call, 2);
    bar.y2 = RealArg(call, 3);
    bar.amount = RealArg(call, 4);
    bar.backColour = ColourArg(call, 5);
    bar.minColour = ColourArg(call, 6);
    bar.maxColour = ColourArg(call, 7);
    bar.direction = IntArg(call, 8);
    bar.showBack = BoolArg(call, 9);
    bar.showBorder = BoolArg(call, 10);
    // The bar uses the drawing alpha but never the drawing colour; its colours all come from the
    // arguments.
    DrawHealthBar(device, bar, state.Alpha());
  });
}

// The path's line: positions at every fraction i / c of its length (c = length / 4 rounded) as
// line strips of at most 500 positions, moved so that its start lies at (x, y) unless absolute.
void DrawPath(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // The path is looked up by its 64-bit id among the game's paths. A missing path reports
  // kNoPathToDraw and draws nothing.
  const CPath* path = graphics->Game().paths.Get(Int64Arg(call, 0));
  if (path == nullptr) {
    ReportRuntimeError(kNoPathToDraw, false);
    return;
  }
  CDrawingState& state = graphics->Drawing();
  CGlDevice& device = graphics->Device();
  // The number of segments is a quarter of the path length, rounded: length 1000 gives 250
  // segments and 251 positions. A count that rounds to 0 or below draws nothing.
  const std::int64_t count = RoundToInt64(path->Length() / 4);
  if (count <= 0) return;
  double dx = 0, dy = 0;
  // When argument 3 is false, every position is shifted so the start lands on (x, y). When it is
  // true, the path is drawn where it lies and x and y go unused.
  if (!BoolArg(call, 3)) {
    const RPathPoint start = path->PositionAt(0);
    dx = RealArg(call, 1) - start.x;
    dy = RealArg(call, 2) - start.y;
  }
  // Depth and colour are set once here; only x and y change from one position to the next.
  CVertex vertex;
  vertex.z = static_cast<float>(device.DrawingDepth());
  SetVertexColour(vertex, state.colour, state.Alpha());
  // The line is built in the drawing state's primitive buffer, the same one that
  // draw_primitive_begin and draw_primitive_end use.
  state.BeginPrimitive(EPrimitive::LineStrip, -1);
  // i runs up to count inclusive, so the last position is at fraction 1, the end of the path.
  for (std::int64_t i = 0; i <= count; ++i) {
    const RPathPoint at = path->PositionAt(static_cast<double>(i) / static_cast<double>(count));
    vertex.x = static_cast<float>(at.x + dx);
    vertex.y = static_cast<float>(at.y + dy);
    state.AddPrimitiveVertex(vertex);
    // A full strip is drawn, and a new strip begins with the same position so the line stays
    // joined. The i < count test leaves the final batch to the draw after the loop. For example,
    // with count 600 a strip of 500 is drawn at i = 499, and the remaining 102 positions are drawn
    // afterwards.
    if (state.primitive.size() >= static_cast<std::size_t>(kPathStripPositions) && i < count) {
      device.Draw(EPrimitive::LineStrip, -1, state.primitive);
      state.BeginPrimitive(EPrimitive::LineStrip, -1);
      state.AddPrimitiveVertex(vertex);
    }
  }
  // This strip always has at least two positions: count is at least 1, and a flush happens only
  // while positions remain.
  device.Draw(EPrimitive::LineStrip, -1, state.primitive);
  // Restarting leaves the shared buffer empty rather than holding the path's last positions.
  state.BeginPrimitive(EPrimitive::LineStrip, -1);
}

// Each count must cover the highest argument its handler reads; draw_healthbar reads 0 to 10, so
// it takes 11.
constexpr BuiltinFunctionDef kDrawShapeFunctions[] = {
    {"draw_point", DrawPoint, 2},
    {"draw_line", DrawLine<-1>, 4},
    {"draw_line_width", DrawLineWidth<-1>, 5},
    {"draw_rectangle", DrawRectangle, 5},
    {"draw_roundrect", DrawBoxedCurve<false, DrawRoundRectShape>, 5},
    {"draw_triangle", DrawTriangle<false>, 7},
    {"draw_ellipse", DrawBoxedCurve<false, DrawEllipseShape>, 5},
    {"draw_circle", DrawCircle<false>, 4},
    {"draw_arrow", DrawArrow, 5},
    {"draw_button", DrawButton, 5},
    {"draw_healthbar", DrawHealthbar, 11},
    {"draw_path", DrawPath, 4},
    {"draw_point_color", DrawPointColor, 3},
    {"draw_line_color", DrawLine<4>, 6},
    {"draw_line_width_color", DrawLineWidth<5>, 7},
    {"draw_rectangle_color", DrawRectangleColor, 9},
    {"draw_roundrect_color", DrawBoxedCurve<true, DrawRoundRectShape>, 7},
    {"draw_triangle_color", DrawTriangle<true>, 10},
    {"draw_circle_color", DrawCircle<true>, 6},
    {"draw_ellipse_color", DrawBoxedCurve<true, DrawEllipseShape>, 7},
};

}  // namespace

std::span<const BuiltinFunctionDef> DrawShapeFunctionTable() {
  return kDrawShapeFunctions;
}

}  // namespace vrun
