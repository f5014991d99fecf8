// The free primitive functions: game code begins a primitive of a kind (with or without a
// texture), adds vertices one by one (up to 1001, later ones are ignored) and draws them.
#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"

namespace vrun {

namespace {

// The whole vertices the kind draws out of `count`; 0 for a kind that draws nothing.
std::size_t VerticesDrawn(EPrimitive kind, std::size_t count) {
  switch (kind) {
    case EPrimitive::PointList:
      return count;
    case EPrimitive::LineList:
      return count - count % 2;
    case EPrimitive::LineStrip:
      return count >= 2 ? count : 0;
    case EPrimitive::TriangleList:
      return count - count % 3;
    case EPrimitive::TriangleStrip:
    case EPrimitive::TriangleFan:
      return count >= 3 ? count : 0;
  }
  return 0;
}

bool KnownKind(std::int32_t kind) {
  return kind >= static_cast<std::int32_t>(EPrimitive::PointList) &&
         kind <= static_cast<std::int32_t>(EPrimitive::TriangleFan);
}

// An unknown kind is kept as 0 so that the end draws nothing.
void Begin(const BuiltinCall& call, std::int32_t texture) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const std::int32_t kind = IntArg(call, 0);
  graphics->Drawing().BeginPrimitive(static_cast<EPrimitive>(KnownKind(kind) ? kind : 0), texture);
}

void DrawPrimitiveBegin(const BuiltinCall& call, RValue&) {
  Begin(call, -1);
}

void DrawPrimitiveBeginTexture(const BuiltinCall& call, RValue&) {
  Begin(call, IntArg(call, 1));
}

// One vertex at (x, y) in `colour` and `alpha` with texture coordinates (u, v).
void AddVertex(double x, double y, std::int32_t colour, double alpha, double u, double v) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  CVertex vertex;
  vertex.x = static_cast<float>(x);
  vertex.y = static_cast<float>(y);
  vertex.z = static_cast<float>(graphics->Device().DrawingDepth());
  SetVertexColour(vertex, colour, alpha);
  vertex.u = static_cast<float>(u);
  vertex.v = static_cast<float>(v);
  graphics->Drawing().AddPrimitiveVertex(vertex);
}

std::int32_t DrawingColour() {
  return RunningGraphics() != nullptr ? RunningGraphics()->Drawing().colour : 0;
}

double DrawingAlpha() {
  return RunningGraphics() != nullptr ? RunningGraphics()->Drawing().Alpha() : 1;
}

void DrawVertex(const BuiltinCall& call, RValue&) {
  AddVertex(RealArg(call, 0), RealArg(call, 1), DrawingColour(), DrawingAlpha(), 0, 0);
}

void DrawVertexColor(const BuiltinCall& call, RValue&) {
  AddVertex(RealArg(call, 0), RealArg(call, 1), ColourArg(call, 2), RealArg(call, 3), 0, 0);
}

void DrawVertexTexture(const BuiltinCall& call, RValue&) {
  AddVertex(RealArg(call, 0), RealArg(call, 1), DrawingColour(), DrawingAlpha(), RealArg(call, 2),
            RealArg(call, 3));
}

void DrawVertexTextureColor(const BuiltinCall& call, RValue&) {
  AddVertex(RealArg(call, 0), RealArg(call, 1), ColourArg(call, 4), RealArg(call, 5),
            RealArg(call, 2), RealArg(call, 3));
}

void DrawPrimitiveEnd(const BuiltinCall&, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const CDrawingState& state = graphics->Drawing();
  const std::size_t drawn = VerticesDrawn(state.primitiveKind, state.primitive.size());
  if (drawn == 0) return;
  graphics->Device().Draw(state.primitiveKind, state.primitiveTexture,
                          std::span<const CVertex>(state.primitive.data(), drawn));
}

constexpr BuiltinFunctionDef kDrawPrimitiveFunctions[] = {
    {"draw_primitive_begin", DrawPrimitiveBegin, 1},
    {"draw_primitive_begin_texture", DrawPrimitiveBeginTexture, 2},
    {"draw_vertex", DrawVertex, 2},
    {"draw_vertex_color", DrawVertexColor, 4},
    {"draw_vertex_texture", DrawVertexTexture, 4},
    {"draw_vertex_texture_color", DrawVertexTextureColor, 6},
    {"draw_primitive_end", DrawPrimitiveEnd, 0},
};

}  // namespace

std::span<const BuiltinFunctionDef> DrawPrimitiveFunctionTable() {
  return kDrawPrimitiveFunctions;
}

}  // namespace vrun
