// The drawing device: everything the graphics code draws goes through here, into the back
// buffer or a render target, with the render state of the original device reproduced on
// OpenGL 3.3.
//
// Coordinates. Every target is drawn "upside down": room y = 0 is GL row 0, so read-backs come
// top row first and only the present flips. Pixel centres are at whole coordinates and texel
// centres at +0.5, as the original device had them: a filled rectangle from x1 to x2 covers the
// pixels whose centres lie inside (left and top edges included, right and bottom excluded), so
// drawing code that extends right/bottom edges by 0.01 covers them; a textured quad with corners
// at (x − 0.5, y − 0.5) .. (x + w − 0.5, y + h − 0.5) copies an image 1:1. Lines and points
// follow OpenGL's diamond rule at those same centres.
//
// State. Setters only record the state; a draw joins the pending batch when the state equals the
// batch's, otherwise the batch is drawn first (one draw call per run of equal state, in order).
// Setting a value it already has costs nothing. Untextured draws ignore the texture settings.
// Clearing, reading back, copying, freeing textures, presenting and EndFrame draw what is
// pending first, so their results always include every earlier draw.
//
// A frame: BeginFrame; for each view SetViewport (port), SetViewTransform (view region and
// angle), Clear, then Draw / DrawQuad with vertices in room coordinates; EndFrame; Present with
// DestinationRectangle(scale, client size, drawn size) and the window colour. Sprite images go
// through CreateTexture once and are drawn with texture coordinates up to TextureUScale and
// TextureVScale; surfaces are CreateRenderTarget textures made the target with SetRenderTarget.
//
// Ownership. Made on a context (platform/gl_context.h) that must outlive it; every call runs on
// the thread that owns that context. Calls that reach OpenGL make the device's context current
// first, so dialogs with contexts of their own may run between draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "graphics/display_layout.h"
#include "graphics/gl_shader.h"
#include "graphics/render_state.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "resources/bitmap32.h"

namespace vrun {

class CGlContext;

class CGlDevice {
 public:
  // The device with a back buffer of width × height (the drawn area), cleared to black, its
  // viewport and the unrotated transform; nullptr with the reason in `error` when the shaders or
  // buffers cannot be made.
  static std::unique_ptr<CGlDevice> Create(CGlContext& context, std::int32_t width,
                                           std::int32_t height, std::string& error);
  ~CGlDevice();
  CGlDevice(const CGlDevice&) = delete;
  CGlDevice& operator=(const CGlDevice&) = delete;

  // --- The back buffer and presenting ---
  // Resizes the back buffer (sizes clamped to 1..the largest the driver takes); what was drawn
  // is kept where the old and new areas overlap. The viewport and transform are left alone.
  void SetDrawnSize(std::int32_t width, std::int32_t height);
  std::int32_t DrawnWidth() const { return drawnWidth_; }
  std::int32_t DrawnHeight() const { return drawnHeight_; }
  // Counts draw calls from here; drawing continues into the same back buffer (it persists).
  void BeginFrame();
  void EndFrame() { Flush(); }
  // Paints the window picture: the window colour (a game colour) around `destination` (client
  // area pixels, top-left origin, e.g. from DestinationRectangle) and the drawn area scaled into
  // it, pixel-exact at whole factors and filtered otherwise. The picture is a target of the
  // device's own, made again at the client size whenever that changed, so it never depends on
  // whether the window system resized the window's own buffer. ComposeWindow leaves it unshown
  // (for reading it back); Present also copies it into the window and shows it.
  void ComposeWindow(const CIntRect& destination, std::int32_t windowColour);
  void Present(const CIntRect& destination, std::int32_t windowColour);
  // The window picture as composed last, top row first; none before the first composition.
  std::optional<TBitmap32> ReadWindow();
  // Wait for the vertical blank when presenting; false when the driver refuses.
  bool SetSynchronization(bool wait);
  void ClientSize(std::int32_t& width, std::int32_t& height) const;

  // --- Viewport and transform ---
  // Viewport in target pixels (top-left origin); sizes below 1 count as 1.
  void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // The 2D view of room region (x, y, w, h) turned counter-clockwise by `angle` degrees.
  void SetViewTransform(double x, double y, double width, double height, double angle);
  // Any room-to-clip matrix in the original device's clip space (see view_transform.h), for 3D.
  void SetTransform(const CMatrix4& transform) {
    state_.transform = transform;
    plainView_.reset();
  }
  // The room area that can show in the current target: the part of the viewport inside the
  // target, mapped back through the view transform and widened by two pixels on each side, so
  // that whatever reaches a shown pixel lies in it. None when no such bound is known (a turned
  // view, any other transform, 3D mode).
  struct CRoomArea {
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  std::optional<CRoomArea> VisibleRoomArea() const;
  const CRenderState& State() const { return state_; }

  // --- Render settings (restored as they were by ResetRenderSettings) ---
  void SetBlendFactors(CBlendFactors factors) { state_.blend = factors; }
  void SetBlendMode(EBlendMode mode) { state_.blend = BlendModeFactors(mode); }
  void SetInterpolation(bool linear) { state_.linear = linear; }
  void SetTextureBlending(bool modulate) { state_.textureModulate = modulate; }
  void SetTextureRepeat(bool repeat) { state_.repeat = repeat; }
  // Pixels whose alpha byte is not above `reference` are discarded while on.
  void SetAlphaTest(bool on, std::uint8_t reference);
  void SetDepthTest(bool on) { state_.depthTest = on; }
  void SetCulling(bool on) { state_.cullBack = on; }
  // Blending normal, no alpha test, depth test and culling off, clamped textures, modulated.
  // Interpolation is kept: it comes from the game settings.
  void ResetRenderSettings();

  // --- Drawing depth (z of drawn vertices) ---
  // In 3D mode the depth is clamped to −16000..16000; in 2D mode it reads 0.
  void Set3DMode(bool on) { mode3D_ = on; }
  bool Is3DMode() const { return mode3D_; }
  void SetDrawingDepth(double depth) { depth_ = depth; }
  double DrawingDepth() const;

  // --- Clearing ---
  // Fills the current viewport of the current target with a game colour and alpha 0..1.
  void Clear(std::int32_t colour, double alpha);
  // Clears the depth buffer (the back buffer has one; render targets do not).
  void ClearDepth();

  // --- Drawing ---
  // Draws the vertices as a primitive of `kind` with texture `texture` (-1 for none). Texture
  // coordinates run over the whole texture: an image ends at its u/v scale. A texture index not
  // in use draws nothing.
  void Draw(EPrimitive kind, std::int32_t texture, std::span<const CVertex> vertices);
  // A textured quad: corners top left, top right, bottom right, bottom left, as a fan.
  void DrawQuad(std::int32_t texture, const CVertex (&corners)[4]);
  // Draws everything pending.
  void Flush();
  // Draw calls made since BeginFrame (or since the device was made).
  std::int64_t DrawCallsThisFrame() const { return drawCalls_; }

  // --- Textures (indices into the texture table) ---
  std::int32_t CreateTexture(const TBitmap32& image);
  std::int32_t CreateAlphaTexture(std::int32_t width, std::int32_t height,
                                  std::span<const std::uint8_t> alphas);
  // Frees any texture, render targets included: freeing the current target resets the target
  // to the back buffer first. False when the index is not in use.
  bool FreeTexture(std::int32_t texture);
  bool TextureExists(std::int32_t texture) const { return textures_.Find(texture) != nullptr; }
  double TextureUScale(std::int32_t texture) const { return textures_.UScale(texture); }
  double TextureVScale(std::int32_t texture) const { return textures_.VScale(texture); }
  const CTextureTable& Textures() const { return textures_; }

  // --- Render targets ---
  // A texture to draw into, of at least width × height (transparent black); -1 on failure.
  std::int32_t CreateRenderTarget(std::int32_t width, std::int32_t height);
  // Draws into the target from now on, with the viewport (0, 0, width, height) and the
  // unrotated transform for that area. False when `texture` is not a render target.
  bool SetRenderTarget(std::int32_t texture);
  // Back to the back buffer, with the viewport of the drawn area and its unrotated transform.
  // False when the back buffer already was the target.
  bool ResetRenderTarget();
  // The texture drawn into, or -1 for the back buffer.
  std::int32_t CurrentTarget() const { return state_.target; }

  // --- Reading and copying pixels (target -1 is the back buffer) ---
  // The rectangle clipped to the target (negative x and y become 0, the size cut at the right
  // and bottom), top row first; none when nothing is left or the target does not exist.
  std::optional<TBitmap32> ReadPixels(std::int32_t target, std::int32_t x, std::int32_t y,
                                      std::int32_t width, std::int32_t height);
  // Copies a rectangle between targets without blending, clipped to the source first and then
  // to the destination (negative positions move the other side and shorten the rectangle).
  // Source and destination may be the same target, overlapping. False when nothing was copied.
  bool CopyRect(std::int32_t source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                std::int32_t height, std::int32_t destination, std::int32_t destinationX,
                std::int32_t destinationY);
  // Saves the picture of a read-back as PNG; false when the file cannot be written.
  static bool SavePicture(const TBitmap32& picture, const std::string& path);

 private:
  explicit CGlDevice(CGlContext& context) : context_(context) {}
  bool Initialise(std::int32_t width, std::int32_t height, std::string& error);
  bool MakeBackBuffer(std::int32_t width, std::int32_t height);
  // Makes the window picture width × height unless it has that size; false when it cannot be.
  bool SizeWindowPicture(std::int32_t width, std::int32_t height);
  // The framebuffer and picture size of a target; false when it does not exist.
  bool TargetFramebuffer(std::int32_t target, GLuint& framebuffer, std::int32_t& width,
                         std::int32_t& height) const;
  // Stores a picture (top row first) into a target at (x, y); the caller has clipped it.
  void WritePixels(std::int32_t target, std::int32_t x, std::int32_t y, const TBitmap32& picture);
  void ApplyState(const CRenderState& state);
  void BindTarget(std::int32_t target);

  CGlContext& context_;
  CShaderProgram shader_;
  CTextureTable textures_;
  CVertexBatch batch_;
  CRenderState state_;       // what the next draw uses
  CRenderState batchState_;  // what the pending vertices were given with
  EPrimitiveClass batchClass_ = EPrimitiveClass::Triangles;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0;
  GLuint samplers_[2][2] = {};  // [linear][repeat]
  GLuint backFramebuffer_ = 0, backColour_ = 0, backDepth_ = 0;
  std::int32_t drawnWidth_ = 0, drawnHeight_ = 0;
  GLuint windowFramebuffer_ = 0, windowColour_ = 0;
  std::int32_t windowWidth_ = 0, windowHeight_ = 0;
  std::int32_t maxSize_ = 2048;
  std::int64_t drawCalls_ = 0;
  bool mode3D_ = false;
  double depth_ = 0;
  // The room region of the view transform, while it is an unturned 2D view.
  struct CPlainView {
    double x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<CPlainView> plainView_;
};

}  // namespace vrun
