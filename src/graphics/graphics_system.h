// CGraphicsSystem: the running game's graphics, made at start when the display is prepared and
// reached by the drawing functions through RunningGraphics() (null when no game draws, as in
// --eval: then drawing functions do nothing). It owns the OpenGL context and the device, the
// textures of the game's sprites and backgrounds, the drawing state that game code sets, the
// view mapping table, and the window's region settings (scale and window colour).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/display_layout.h"
#include "graphics/drawing_state.h"
#include "graphics/gl_device.h"
#include "graphics/room_views.h"
#include "graphics/surface_table.h"
#include "platform/gl_context.h"
#include "resources/game_data.h"

namespace vrun {

class CTransitions;

class CGraphicsSystem {
 public:
  // Takes the context and a device made on it; textures are made for every sprite frame and
  // background of `game`, which must outlive the system.
  // `headless`: the screen is a fixed 1920 × 1080 instead of the real one's size.
  CGraphicsSystem(std::unique_ptr<CGlContext> context, std::unique_ptr<CGlDevice> device,
                  GameData& game, bool headless);
  ~CGraphicsSystem();
  CGraphicsSystem(const CGraphicsSystem&) = delete;
  CGraphicsSystem& operator=(const CGraphicsSystem&) = delete;

  CGlDevice& Device() { return *device_; }
  CGlContext& Context() { return *context_; }
  CDrawingState& Drawing() { return drawing_; }
  CViewMappingTable& Views() { return views_; }
  CSurfaceTable& Surfaces() { return *surfaces_; }
  CTransitions& Transitions() { return *transitions_; }
  GameData& Game() { return game_; }

  // The texture of a sprite's frame k (wrapped by the frame count) or a background; -1 for none.
  std::int32_t SpriteTexture(const CSprite& sprite, std::int64_t frame);
  std::int32_t BackgroundTexture(CBackground& background);
  // Makes the textures of every sprite and background that has none yet.
  void MakeResourceTextures();

  // --- The region and the window ---
  std::int32_t RegionWidth() const { return device_->DrawnWidth(); }
  std::int32_t RegionHeight() const { return device_->DrawnHeight(); }
  // Sets the region size (sizes below 1 count as 1); with `adaptWindow` and scale > 0 the
  // client area becomes the scaled region. The viewport and transform become the whole region.
  void SetRegionSize(std::int32_t width, std::int32_t height, bool adaptWindow);
  double RegionScale() const { return scale_; }
  void SetRegionScale(double scale, bool adaptWindow);
  std::int32_t WindowColour() const { return windowColour_; }
  void SetWindowColour(std::int32_t colour) { windowColour_ = colour; }
  // Where the region is shown in the client area now.
  CIntRect Destination() const;
  // Paints the window (region scaled into it, window colour around) and shows it.
  void Present();
  // The window's client area as last presented, saved as an opaque PNG (like screen_save's
  // pictures); false when it cannot be written.
  bool SaveWindowPicture(const std::string& path);
  // screen_save: the drawn area of the back buffer (or the part x, y, w, h of it), as PNG or a
  // bitmap file by the name's extension; false when nothing was read or written.
  bool SaveScreen(const std::string& path);
  bool SaveScreenPart(const std::string& path, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height);
  // The region position under a client-area position.
  CIntPoint WindowToRegion(std::int32_t x, std::int32_t y) const;
  // The screen size the region is clamped to.
  std::int32_t ScreenWidth() const { return screenWidth_; }
  std::int32_t ScreenHeight() const { return screenHeight_; }

 private:
  std::unique_ptr<CGlContext> context_;
  std::unique_ptr<CGlDevice> device_;
  GameData& game_;
  std::unique_ptr<CSurfaceTable> surfaces_;
  std::unique_ptr<CTransitions> transitions_;
  CDrawingState drawing_;
  CViewMappingTable views_{};
  double scale_ = 1;
  std::int32_t screenWidth_ = 1920, screenHeight_ = 1080;
  std::int32_t windowColour_ = 0;
};

CGraphicsSystem* RunningGraphics();
// Installs the system the drawing functions reach (null to remove it).
void SetRunningGraphics(CGraphicsSystem* graphics);

}  // namespace vrun
