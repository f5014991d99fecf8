// Unrolling primitives into lists.
#include "graphics/vertex_batch.h"

namespace vrun {

// Point lists map to points, line lists and strips to lines, and every other kind to triangles.
EPrimitiveClass ClassOf(EPrimitive kind) {
  switch (kind) {
    case EPrimitive::PointList:
      return EPrimitiveClass::Points;
    case EPrimitive::LineList:
    case EPrimitive::LineStrip:
      return EPrimitiveClass::Lines;
    default:
      return EPrimitiveClass::Triangles;
  }
}

void CVertexBatch::Push(const CVertex& vertex, float layer) {
  vertices_.push_back(CGpuVertex{vertex.x, vertex.y, vertex.z, vertex.r, vertex.g, vertex.b,
                                 vertex.a, vertex.u, vertex.v, layer});
}

// Each loop stops once fewer vertices remain than a whole primitive needs, so leftover vertices
// are dropped.
void CVertexBatch::Append(EPrimitive kind, std::span<const CVertex> vertices, float layer) {
  const std::size_t count = vertices.size();
  switch (kind) {
    case EPrimitive::PointList:
      for (const CVertex& vertex : vertices)
        Push(vertex, layer);
      break;
    case EPrimitive::LineList:
      for (std::size_t i = 0; i + 1 < count; i += 2) {
        Push(vertices[i], layer);
        Push(vertices[i + 1], layer);
      }
      break;
    case EPrimitive::LineStrip:
      // Strip vertices 0..3 become the lines (0,1), (1,2), (2,3).
      for (std::size_t i = 0; i + 1 < count; ++i) {
        Push(vertices[i], layer);
        Push(vertices[i + 1], layer);
      }
      break;
    case EPrimitive::TriangleList:
      for (std::size_t i = 0; i + 2 < count; i += 3) {
        Push(vertices[i], layer);
        Push(vertices[i + 1], layer);
        Push(vertices[i + 2], layer);
      }
      break;
    case EPrimitive::TriangleStrip:
      for (std::size_t i = 0; i + 2 < count; ++i) {
        // Odd triangles swap their first two vertices: strip 0..4 becomes (0,1,2), (2,1,3),
        // (2,3,4), all with one winding.
        const bool odd = (i % 2) != 0;
        Push(vertices[odd ? i + 1 : i], layer);
        Push(vertices[odd ? i : i + 1], layer);
        Push(vertices[i + 2], layer);
      }
      break;
    case EPrimitive::TriangleFan:
      // Every triangle shares vertex 0: fan 0..4 becomes (0,1,2), (0,2,3), (0,3,4).
      for (std::size_t i = 1; i + 1 < count; ++i) {
        Push(vertices[0], layer);
        Push(vertices[i], layer);
        Push(vertices[i + 1], layer);
      }
      break;
  }
}

}  // namespace vrun
