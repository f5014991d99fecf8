// The fixed-function stand-in shader: sources, compilation and uniform locations.
#include "graphics/gl_shader.h"

namespace vrun {

namespace {

// Vertex stage: the position is multiplied by uTransform, colour and the layered texture
// coordinate pass through unchanged, and clip-space w goes to the fragment stage as the fog
// distance. Attribute locations 0, 1 and 2 must match kPositionAttribute, kColourAttribute and
// kTexCoordAttribute.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec3 aTexCoord;
uniform mat4 uTransform;
out vec4 vColour;
out vec3 vTexCoord;
out float vFogDistance;
void main() {
  gl_Position = uTransform * vec4(aPosition, 1.0);
  vColour = aColour;
  vTexCoord = aTexCoord;
  vFogDistance = gl_Position.w;
}
)";

// Fragment stage: mode 0 keeps the vertex colour, 1 multiplies the texel by it, and any other
// nonzero mode takes the texel alone. Fog mixes linearly, so start 100, end 300 and distance 250
// give amount 0.25, which is 75% fog colour. The 1e-6 floor keeps equal start and end from
// dividing by zero.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec4 vColour;
in vec3 vTexCoord;
in float vFogDistance;
uniform int uTextureMode;
uniform sampler2DArray uTexture;
uniform bool uAlphaTest;
uniform float uAlphaReference;
uniform bool uFogEnabled;
uniform vec3 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColour;
void main() {
  vec4 colour = vColour;
  if (uTextureMode != 0) {
    vec4 texel = texture(uTexture, vTexCoord);
    colour = uTextureMode == 1 ? texel * vColour : texel;
  }
  if (uAlphaTest && colour.a <= uAlphaReference) discard;
  if (uFogEnabled) {
    float range = max(uFogEnd - uFogStart, 1e-6);
    float amount = clamp((uFogEnd - vFogDistance) / range, 0.0, 1.0);
    colour.rgb = mix(uFogColour, colour.rgb, amount);
  }
  fragColour = colour;
}
)";

// On failure the driver log, cut to 1023 characters, goes into `error`, the shader object is
// deleted, and 0 is returned, which callers take as failure.
GLuint CompileStage(GLenum stage, const char* source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("shader compilation failed: ") + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool CShaderProgram::Build(std::string& error) {
  GLuint vertex = CompileStage(GL_VERTEX_SHADER, kVertexSource, error);
  if (vertex == 0) return false;
  GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, kFragmentSource, error);
  // The vertex stage is already compiled, so it is deleted here or it would stay allocated.
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Once both stages are attached, deleting them only flags them; OpenGL frees them with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  // program_ keeps its id on link failure, so the destructor still deletes it.
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader linking failed: ") + log;
    return false;
  }
  // A uniform the linker dropped gets -1, and OpenGL ignores glUniform calls made with location
  // -1.
  uniforms_.transform = glGetUniformLocation(program_, "uTransform");
  uniforms_.textureMode = glGetUniformLocation(program_, "uTextureMode");
  uniforms_.sampler = glGetUniformLocation(program_, "uTexture");
  uniforms_.alphaTest = glGetUniformLocation(program_, "uAlphaTest");
  uniforms_.alphaReference = glGetUniformLocation(program_, "uAlphaReference");
  uniforms_.fogEnabled = glGetUniformLocation(program_, "uFogEnabled");
  uniforms_.fogColour = glGetUniformLocation(program_, "uFogColour");
  uniforms_.fogStart = glGetUniformLocation(program_, "uFogStart");
  uniforms_.fogEnd = glGetUniformLocation(program_, "uFogEnd");
  return true;
}

CShaderProgram::~CShaderProgram() {
  // program_ stays 0 when Build never reached glCreateProgram.
  if (program_ != 0) glDeleteProgram(program_);
}

}  // namespace vrun
