// The one shader program that stands in for the original fixed-function pipeline: position
// through one matrix, colour and alpha per vertex, an optional texture (modulated by the vertex
// colour or taken alone), alpha test and linear fog. Its uniforms leave room for what 3D mode
// adds later (lights and normals go beside the fog uniforms; the matrix is already the whole
// world-view-projection product).
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace vrun {

struct CShaderUniforms {
  GLint transform = -1;       // mat4: room to OpenGL clip space
  GLint textureMode = -1;     // int: 0 no texture, 1 texture × colour, 2 texture alone
  GLint sampler = -1;         // sampler2DArray on unit 0
  GLint alphaTest = -1;       // bool
  GLint alphaReference = -1;  // float 0..1; pixels with alpha not above it are discarded
  GLint fogEnabled = -1;      // bool
  GLint fogColour = -1;       // vec3
  GLint fogStart = -1;        // float, view distance
  GLint fogEnd = -1;          // float
};

class CShaderProgram {
 public:
  // Compiles and links; false with the driver's log in `error`.
  bool Build(std::string& error);
  ~CShaderProgram();

  GLuint Id() const { return program_; }
  const CShaderUniforms& Uniforms() const { return uniforms_; }

 private:
  GLuint program_ = 0;
  CShaderUniforms uniforms_;
};

// Vertex attribute locations shared with the vertex layout of the batcher.
inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kColourAttribute = 1;
inline constexpr GLuint kTexCoordAttribute = 2;  // u, v, texture layer

}  // namespace vrun
