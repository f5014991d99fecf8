// The vertices waiting for one draw call: strips and fans are unrolled into plain lists as they
// arrive, so draws of one primitive class (points, lines or triangles) can follow each other in
// one buffer without changing what is drawn or in which order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/render_state.h"

namespace vrun {

enum class EPrimitiveClass : std::uint8_t { Points, Lines, Triangles };

EPrimitiveClass ClassOf(EPrimitive kind);

// The vertex as the shader reads it: the texture layer travels with each vertex so that images
// on different layers of one page share a draw call.
struct CGpuVertex {
  float x, y, z;
  std::uint8_t r, g, b, a;
  float u, v, layer;
};
static_assert(sizeof(CGpuVertex) == 28);

class CVertexBatch {
 public:
  // Adds the vertices of one primitive of that kind, as a list of its class: points one each,
  // line lists by pairs (a last odd vertex dropped), line strips count − 1 lines, triangle lists
  // by threes, strips and fans count − 2 triangles (strips keep every triangle's winding).
  void Append(EPrimitive kind, std::span<const CVertex> vertices, float layer);

  std::span<const CGpuVertex> Vertices() const { return vertices_; }
  bool Empty() const { return vertices_.empty(); }
  void Clear() { vertices_.clear(); }

 private:
  void Push(const CVertex& vertex, float layer);

  std::vector<CGpuVertex> vertices_;
};

}  // namespace vrun
