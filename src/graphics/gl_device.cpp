// The device: creation, render state, batching and drawing.
#include "graphics/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "graphics/view_transform.h"
#include "platform/gl_context.h"

namespace vrun {

namespace {

// A pending batch is drawn once it holds this many vertices, to bound its memory.
constexpr std::size_t kMaxBatchVertices = 1 << 18;

// Maps each blend factor to its OpenGL enum one to one; a value outside the enumerators falls
// through to GL_ONE.
GLenum GlBlendFactor(EBlendFactor factor) {
  switch (factor) {
    case EBlendFactor::Zero:
      return GL_ZERO;
    case EBlendFactor::One:
      return GL_ONE;
    case EBlendFactor::SourceColour:
      return GL_SRC_COLOR;
    case EBlendFactor::InverseSourceColour:
      return GL_ONE_MINUS_SRC_COLOR;
    case EBlendFactor::SourceAlpha:
      return GL_SRC_ALPHA;
    case EBlendFactor::InverseSourceAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case EBlendFactor::DestinationAlpha:
      return GL_DST_ALPHA;
    case EBlendFactor::InverseDestinationAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case EBlendFactor::DestinationColour:
      return GL_DST_COLOR;
    case EBlendFactor::InverseDestinationColour:
      return GL_ONE_MINUS_DST_COLOR;
    case EBlendFactor::SourceAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
  }
  return GL_ONE;
}

// Only three classes reach OpenGL, since Draw keeps one class per batch; Triangles and any value
// outside the enumerators draw as GL_TRIANGLES.
GLenum GlPrimitive(EPrimitiveClass primitiveClass) {
  switch (primitiveClass) {
    case EPrimitiveClass::Points:
      return GL_POINTS;
    case EPrimitiveClass::Lines:
      return GL_LINES;
    case EPrimitiveClass::Triangles:
      break;
  }
  return GL_TRIANGLES;
}

}  // namespace

std::unique_ptr<CGlDevice> CGlDevice::Create(CGlContext& context, std::int32_t width,
                                             std::int32_t height, std::string& error) {
  // The context is made current before the device exists because Initialise issues OpenGL calls at
  // once; on failure `error` holds what Initialise set and the partly made device is destroyed.
  context.MakeCurrent();
  std::unique_ptr<CGlDevice> device(new CGlDevice(context));
  if (!device->Initialise(width, height, error)) return nullptr;
  return device;
}

bool CGlDevice::Initialise(std::int32_t width, std::int32_t height, std::string& error) {
  if (!shader_.Build(error)) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  GLint maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  // The back buffer pairs a colour texture with a depth renderbuffer of the same size, so the
  // limit is the smaller of the two, and at least 1: for example 16384 and 8192 give 8192.
  maxSize_ = std::max(1, std::min(maxSize, maxRenderbuffer));

  // The vertex array records the attribute layout against vertexBuffer_ once and stays bound;
  // Flush only refills that same buffer name with glBufferData, so the layout stays valid.
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(CGpuVertex));
  glEnableVertexAttribArray(kPositionAttribute);
  glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(CGpuVertex, x)));
  glEnableVertexAttribArray(kColourAttribute);
  glVertexAttribPointer(kColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(CGpuVertex, r)));
  glEnableVertexAttribArray(kTexCoordAttribute);
  glVertexAttribPointer(kTexCoordAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(CGpuVertex, u)));

  // One sampler per filter and wrap pair, indexed [linear][repeat] as ApplyState picks them, so
  // switching either setting only rebinds a sampler instead of changing texture parameters.
  for (int linear = 0; linear < 2; ++linear) {
    for (int repeat = 0; repeat < 2; ++repeat) {
      GLuint& sampler = samplers_[linear][repeat];
      glGenSamplers(1, &sampler);
      const GLint filter = linear != 0 ? GL_LINEAR : GL_NEAREST;
      const GLint wrap = repeat != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    }
  }

  // What the original device had and never changed: blending always on, no dithering or
  // multisampling, points and lines one pixel wide.
  glEnable(GL_BLEND);
  // Fixed for the device's life: ApplyState changes only the blend function, depth test and
  // culling, and Clear and ClearDepth turn scissoring on only around their own clears.
  glBlendEquation(GL_FUNC_ADD);
  glDisable(GL_DITHER);
  glDisable(GL_MULTISAMPLE);
  glDisable(GL_SCISSOR_TEST);
  // LEQUAL lets a later draw at the same depth pass, so equal-depth draws still layer in drawing
  // order.
  glDepthFunc(GL_LEQUAL);
  glPointSize(1);
  glLineWidth(1);
  // The one program stays in use; its sampler uniform reads unit 0, the unit made active here and
  // the one ApplyState binds textures and samplers to.
  glUseProgram(shader_.Id());
  glUniform1i(shader_.Uniforms().sampler, 0);
  glUniform1i(shader_.Uniforms().fogEnabled, 0);
  glActiveTexture(GL_TEXTURE0);

  if (!MakeBackBuffer(width, height)) {
    error = "the back buffer cannot be made";
    return false;
  }
  ResetRenderSettings();
  SetViewport(0, 0, drawnWidth_, drawnHeight_);
  SetViewTransform(0, 0, drawnWidth_, drawnHeight_, 0);
  Clear(0, 1);
  return true;
}

CGlDevice::~CGlDevice() {
  // The context is made current first so every deletion reaches this device's context;
  // glDeleteSamplers ignores zero names in each row of two.
  context_.MakeCurrent();
  textures_.FreeAll();
  for (auto& row : samplers_)
    glDeleteSamplers(2, row);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  if (backFramebuffer_ != 0) glDeleteFramebuffers(1, &backFramebuffer_);
  if (backColour_ != 0) glDeleteTextures(1, &backColour_);
  if (backDepth_ != 0) glDeleteRenderbuffers(1, &backDepth_);
  if (windowFramebuffer_ != 0) glDeleteFramebuffers(1, &windowFramebuffer_);
  if (windowColour_ != 0) glDeleteRenderbuffers(1, &windowColour_);
}

void CGlDevice::BeginFrame() {
  // Only the counter restarts; the back buffer is not cleared, so drawing persists between frames.
  drawCalls_ = 0;
}

void CGlDevice::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  state_.viewportX = x;
  state_.viewportY = y;
  state_.viewportWidth = std::max<std::int32_t>(width, 1);
  state_.viewportHeight = std::max<std::int32_t>(height, 1);
}

void CGlDevice::SetViewTransform(double x, double y, double width, double height, double angle) {
  state_.transform = RegionViewMatrix(x, y, width, height, angle);
  // plainView_ is kept only for an unturned view of positive size with all values finite; the sum
  // is non-finite when any term is NaN or infinite, or when finite terms overflow.
  plainView_.reset();
  if (angle == 0 && width > 0 && height > 0 && std::isfinite(x + y + width + height)) {
    plainView_ = CPlainView{x, y, width, height};
  }
}

// Example: view x 0, view width 640, viewport x −10, viewport width 320, target width 300 give
// xstep 2, xmargin 4, left 10 and right min(300, 310) + 10 = 310, so room x runs from 0 + 20 − 4 =
// 16 to 0 + 620 + 4 = 624. The result is none also when the current target does not exist.
std::optional<CGlDevice::CRoomArea> CGlDevice::VisibleRoomArea() const {
  GLuint framebuffer = 0;
  std::int32_t targetWidth = 0, targetHeight = 0;
  if (!plainView_ || mode3D_ ||
      !TargetFramebuffer(state_.target, framebuffer, targetWidth, targetHeight)) {
    return std::nullopt;
  }
  const CPlainView& view = *plainView_;
  // Room units per target pixel, and the margin that also covers pixel centres and filtering.
  const double xstep = view.width / state_.viewportWidth;
  const double ystep = view.height / state_.viewportHeight;
  // The margin is two target pixels in room units, but never under two room units when a pixel
  // spans less than one.
  const double xmargin = 2 * std::max(1.0, xstep), ymargin = 2 * std::max(1.0, ystep);
  const double x = state_.viewportX, y = state_.viewportY;
  const double left = std::max(0.0, x) - x;
  const double top = std::max(0.0, y) - y;
  const double right = std::min<double>(targetWidth, x + state_.viewportWidth) - x;
  const double bottom = std::min<double>(targetHeight, y + state_.viewportHeight) - y;
  return CRoomArea{view.x + left * xstep - xmargin, view.y + top * ystep - ymargin,
                   view.x + right * xstep + xmargin, view.y + bottom * ystep + ymargin};
}

void CGlDevice::SetAlphaTest(bool on, std::uint8_t reference) {
  state_.alphaTest = on;
  // The reference is zeroed while the test is off, so states that differ only in an unused
  // reference compare equal and do not split batches.
  state_.alphaReference = on ? reference : 0;
}

void CGlDevice::ResetRenderSettings() {
  state_.blend = CBlendFactors{};
  state_.textureModulate = true;
  state_.repeat = false;
  state_.alphaTest = false;
  state_.alphaReference = 0;
  state_.depthTest = false;
  state_.cullBack = false;
}

double CGlDevice::DrawingDepth() const {
  if (!mode3D_ || std::isnan(depth_)) return 0;
  return std::clamp(depth_, -16000.0, 16000.0);
}

void CGlDevice::Draw(EPrimitive kind, std::int32_t texture, std::span<const CVertex> vertices) {
  // This is a copy, so the texture's page and the settings blanked for untextured draws never
  // change state_ itself.
  CRenderState state = state_;
  float layer = 0;
  if (texture >= 0) {
    const CTextureEntry* entry = textures_.Find(texture);
    if (entry == nullptr) return;
    state.page = entry->page;
    layer = static_cast<float>(entry->layer);
  } else {
    // Without a texture the texture settings change nothing, so they must not split batches.
    state.page = -1;
    state.linear = false;
    state.repeat = false;
    state.textureModulate = true;
  }
  const EPrimitiveClass primitiveClass = ClassOf(kind);
  // The pending batch is drawn first when the class or the state differs, or when it already holds
  // kMaxBatchVertices; the size is checked before appending, so one draw may carry a batch past
  // that count.
  if (!batch_.Empty() && (primitiveClass != batchClass_ || !(state == batchState_) ||
                          batch_.Vertices().size() >= kMaxBatchVertices)) {
    Flush();
  }
  if (batch_.Empty()) {
    batchState_ = state;
    batchClass_ = primitiveClass;
  }
  batch_.Append(kind, vertices, layer);
}

void CGlDevice::DrawQuad(std::int32_t texture, const CVertex (&corners)[4]) {
  // As a fan the corners form triangles (0, 1, 2) and (0, 2, 3), which is why they must go around
  // the quad in order.
  Draw(EPrimitive::TriangleFan, texture, corners);
}

void CGlDevice::Flush() {
  // The context is made current even when nothing is pending, so Clear, ClearDepth, SetDrawnSize,
  // ComposeWindow, ReadPixels, CopyRect and FreeTexture all get it current through this call
  // before their own OpenGL calls.
  context_.MakeCurrent();
  if (batch_.Empty()) return;
  ApplyState(batchState_);
  const std::span<const CGpuVertex> vertices = batch_.Vertices();
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // On every flush the buffer is refilled with this batch alone; the batch is cleared only after
  // its draw call is issued.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GlPrimitive(batchClass_), 0, static_cast<GLsizei>(vertices.size()));
  ++drawCalls_;
  batch_.Clear();
}

void CGlDevice::ApplyState(const CRenderState& state) {
  BindTarget(state.target);
  glViewport(state.viewportX, state.viewportY, state.viewportWidth, state.viewportHeight);
  glBlendFunc(GlBlendFactor(state.blend.source), GlBlendFactor(state.blend.destination));
  if (state.depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  if (state.cullBack) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  const CShaderUniforms& uniforms = shader_.Uniforms();
  const CMatrix4 transform =
      MultiplyMatrix(DeviceToGlClip(state.viewportWidth, state.viewportHeight), state.transform);
  glUniformMatrix4fv(uniforms.transform, 1, GL_FALSE, transform.data());
  glUniform1i(uniforms.alphaTest, state.alphaTest ? 1 : 0);
  glUniform1f(uniforms.alphaReference, static_cast<float>(state.alphaReference) / 255.0f);
  // Untextured batches skip binding a texture or sampler; texture mode 0 means untextured, 1 is
  // used when textureModulate is set, and 2 otherwise.
  if (state.page < 0) {
    glUniform1i(uniforms.textureMode, 0);
    return;
  }
  glUniform1i(uniforms.textureMode, state.textureModulate ? 1 : 2);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.Page(state.page).texture);
  glBindSampler(0, samplers_[state.linear ? 1 : 0][state.repeat ? 1 : 0]);
}

std::int32_t CGlDevice::CreateTexture(const TBitmap32& image) {
  context_.MakeCurrent();
  return textures_.CreateFromImage(image);
}

std::int32_t CGlDevice::CreateAlphaTexture(std::int32_t width, std::int32_t height,
                                           std::span<const std::uint8_t> alphas) {
  context_.MakeCurrent();
  return textures_.CreateFromAlpha(width, height, alphas);
}

std::int32_t CGlDevice::CreateRenderTarget(std::int32_t width, std::int32_t height) {
  context_.MakeCurrent();
  return textures_.CreateRenderTarget(width, height);
}

bool CGlDevice::FreeTexture(std::int32_t texture) {
  if (!TextureExists(texture)) return false;
  // Resetting first only records the back buffer as the target; the pending batch keeps its own
  // target and is drawn by the Flush below while the texture still exists.
  if (texture == state_.target) ResetRenderTarget();
  // Pending draws may read or draw into it.
  Flush();
  return textures_.Free(texture);
}

bool CGlDevice::SetRenderTarget(std::int32_t texture) {
  const CTextureEntry* entry = textures_.Find(texture);
  if (entry == nullptr || !entry->renderTarget) return false;
  // Nothing is flushed here: the pending batch keeps its old target in batchState_, and the next
  // draw differs in target, so it draws that batch first.
  state_.target = texture;
  SetViewport(0, 0, entry->imageWidth, entry->imageHeight);
  SetViewTransform(0, 0, entry->imageWidth, entry->imageHeight, 0);
  return true;
}

bool CGlDevice::ResetRenderTarget() {
  if (state_.target < 0) return false;
  state_.target = -1;
  SetViewport(0, 0, drawnWidth_, drawnHeight_);
  SetViewTransform(0, 0, drawnWidth_, drawnHeight_, 0);
  return true;
}

}  // namespace vrun
