// The running game's graphics (see graphics_system.h).
#include "graphics/graphics_system.h"

#include <cmath>

#include "graphics/text_drawing.h"
#include "graphics/transitions.h"
#include "resources/picture_ops.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// Set only through SetRunningGraphics; the destructor of the system it points to clears it.
CGraphicsSystem* running = nullptr;

}  // namespace

CGraphicsSystem* RunningGraphics() {
  return running;
}

void SetRunningGraphics(CGraphicsSystem* graphics) {
  running = graphics;
}

// Members initialise in declaration order, and the surface table takes *device_, so device_ must
// stay declared before surfaces_.
CGraphicsSystem::CGraphicsSystem(std::unique_ptr<CGlContext> context,
                                 std::unique_ptr<CGlDevice> device, GameData& game, bool headless)
    : context_(std::move(context)),
      device_(std::move(device)),
      game_(game),
      surfaces_(std::make_unique<CSurfaceTable>(*device_)),
      transitions_(std::make_unique<CTransitions>()) {
  // In headless mode the screen size keeps its 1920 × 1080 defaults.
  if (!headless) context_->ScreenSize(screenWidth_, screenHeight_);
  // The text state is the game's: each game starts with the default font and alignments.
  ResetTextState();
  MakeResourceTextures();
}

CGraphicsSystem::~CGraphicsSystem() {
  // It is cleared only if it still points here, so destroying some other system leaves the
  // installed one in place.
  if (running == this) running = nullptr;
  // Transitions and surfaces are released while the device they were made with still exists.
  transitions_.reset();
  surfaces_.reset();
  ResetTextState();
  // The resources outlive the device: their texture numbers mean nothing once it is gone.
  for (auto& slot : game_.sprites.slots) {
    if (slot) slot->resource.textures.clear();
  }
  for (auto& slot : game_.backgrounds.slots) {
    // -1 lets BackgroundTexture make a fresh texture if another device is created later.
    if (slot) slot->resource.texture = -1;
  }
  // The device goes before the context it was made on.
  device_.reset();
  context_.reset();
}

std::int32_t CGraphicsSystem::SpriteTexture(const CSprite& sprite, std::int64_t frame) {
  const auto index = sprite.FrameIndex(frame);
  // -1 when FrameIndex gives no frame or when the textures list is shorter than the frame count.
  if (!index || *index >= sprite.textures.size()) return -1;
  return sprite.textures[*index];
}

std::int32_t CGraphicsSystem::BackgroundTexture(CBackground& background) {
  // The texture is made once, on first need, and only for a non-empty image; an empty background
  // keeps -1.
  if (background.texture < 0 && background.Width() > 0 && background.Height() > 0) {
    background.texture = device_->CreateTexture(background.image);
  }
  return background.texture;
}

void CGraphicsSystem::MakeResourceTextures() {
  for (auto& slot : game_.sprites.slots) {
    if (!slot) continue;
    CSprite& sprite = slot->resource;
    // resize keeps the existing numbers and gives new frames -1, so a second call only fills gaps
    // and makes no duplicates.
    sprite.textures.resize(sprite.frames.size(), -1);
    for (std::size_t k = 0; k < sprite.frames.size(); ++k) {
      if (sprite.textures[k] < 0) sprite.textures[k] = device_->CreateTexture(sprite.frames[k]);
    }
  }
  for (auto& slot : game_.backgrounds.slots) {
    if (slot) BackgroundTexture(slot->resource);
  }
}

void CGraphicsSystem::SetRegionSize(std::int32_t width, std::int32_t height, bool adaptWindow) {
  // Widths and heights below 1 become 1. The viewport and view transform then read the device's
  // drawn size rather than the arguments.
  device_->SetDrawnSize(std::max(1, width), std::max(1, height));
  device_->SetViewport(0, 0, RegionWidth(), RegionHeight());
  device_->SetViewTransform(0, 0, RegionWidth(), RegionHeight(), 0);
  // A region of 320 × 240 at scale 2 asks for a 640 × 480 client area; a scale of 0 or below asks
  // for the unscaled region.
  if (adaptWindow && scale_ > 0) {
    context_->SetClientSize(RoundToInt(RegionWidth() * scale_),
                            RoundToInt(RegionHeight() * scale_));
  } else if (adaptWindow) {
    context_->SetClientSize(RegionWidth(), RegionHeight());
  }
}

void CGraphicsSystem::SetRegionScale(double scale, bool adaptWindow) {
  // NaN becomes 1. The region is then set again at its own size, so the window can adapt to the
  // new scale.
  scale_ = std::isnan(scale) ? 1 : scale;
  SetRegionSize(RegionWidth(), RegionHeight(), adaptWindow);
}

CIntRect CGraphicsSystem::Destination() const {
  std::int32_t width = 0, height = 0;
  device_->ClientSize(width, height);
  return DestinationRectangle(scale_, width, height, RegionWidth(), RegionHeight());
}

void CGraphicsSystem::Present() {
  device_->Present(Destination(), windowColour_);
}

bool CGraphicsSystem::SaveWindowPicture(const std::string& path) {
  std::optional<TBitmap32> picture = device_->ReadWindow();
  if (!picture) return false;
  // Blending leaves partial alphas in the drawn pixels; a picture of the screen has none, as in
  // screen_save's.
  MakeOpaque(*picture);
  return CGlDevice::SavePicture(*picture, path);
}

bool CGraphicsSystem::SaveScreen(const std::string& path) {
  return SaveScreenPart(path, 0, 0, RegionWidth(), RegionHeight());
}

bool CGraphicsSystem::SaveScreenPart(const std::string& path, std::int32_t x, std::int32_t y,
                                     std::int32_t width, std::int32_t height) {
  auto picture = device_->ReadPixels(-1, x, y, width, height);
  // False without writing when nothing was read; the picture is moved into the saver.
  return picture && SavePictureByExtension(std::move(*picture), path, true);
}

CIntPoint CGraphicsSystem::WindowToRegion(std::int32_t x, std::int32_t y) const {
  std::int32_t width = 0, height = 0;
  device_->ClientSize(width, height);
  // The current client size is read on each call, so the mapping follows window resizes the same
  // way Destination does.
  return vrun::WindowToRegion(x, y, scale_, width, height, RegionWidth(), RegionHeight());
}

}  // namespace vrun
