// The display and texture functions: the screen's mode (which this platform does not change:
// a request succeeds only when it asks for the mode there is), the mouse on the screen,
// synchronization, and the texture table as game code sees it.

#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"

namespace vrun {

namespace {

// The mode reported for the screen: its size, true colour, and the common refresh rate.
constexpr std::int32_t kColourDepth = 32;
constexpr std::int32_t kFrequency = 60;

void DisplayGetWidth(const BuiltinCall&, RValue& result) {
  if (CGraphicsSystem* graphics = RunningGraphics()) SetReal(result, graphics->ScreenWidth());
}

void DisplayGetHeight(const BuiltinCall&, RValue& result) {
  if (CGraphicsSystem* graphics = RunningGraphics()) SetReal(result, graphics->ScreenHeight());
}

void DisplayGetColordepth(const BuiltinCall&, RValue& result) {
  SetReal(result, kColourDepth);
}

void DisplayGetFrequency(const BuiltinCall&, RValue& result) {
  SetReal(result, kFrequency);
}

// Whether a mode request names the current mode; values <= 0 leave that property as it is.
bool IsCurrentMode(std::int32_t width, std::int32_t height, std::int32_t frequency,
                   std::int32_t depth) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return false;
  return (width <= 0 || width == graphics->ScreenWidth()) &&
         (height <= 0 || height == graphics->ScreenHeight()) &&
         (frequency <= 0 || frequency == kFrequency) && (depth <= 0 || depth == kColourDepth);
}

void DisplaySetSize(const BuiltinCall& call, RValue& result) {
  SetReal(result, IsCurrentMode(IntArg(call, 0), IntArg(call, 1), 0, 0) ? 1 : 0);
}

void DisplaySetColordepth(const BuiltinCall& call, RValue& result) {
  SetReal(result, IsCurrentMode(0, 0, 0, IntArg(call, 0)) ? 1 : 0);
}

void DisplaySetFrequency(const BuiltinCall& call, RValue& result) {
  SetReal(result, IsCurrentMode(0, 0, IntArg(call, 0), 0) ? 1 : 0);
}

// display_set_all and display_test_all: nothing changes either way.
void DisplaySetAll(const BuiltinCall& call, RValue& result) {
  SetReal(result, IsCurrentMode(IntArg(call, 0), IntArg(call, 1), IntArg(call, 2), IntArg(call, 3))
                      ? 1
                      : 0);
}

void DisplayReset(const BuiltinCall&, RValue&) {}

void DisplayMouseGetX(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  std::int32_t x = 0, y = 0;
  graphics->Context().ScreenMouse(x, y);
  SetReal(result, x);
}

void DisplayMouseGetY(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  std::int32_t x = 0, y = 0;
  graphics->Context().ScreenMouse(x, y);
  SetReal(result, y);
}

void DisplayMouseSet(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Context().MoveScreenMouse(IntArg(call, 0), IntArg(call, 1));
}

void SetSynchronization(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Device().SetSynchronization(BoolArg(call, 0));
}

// Presenting waits for the vertical blank when synchronization is on; a wait of its own would
// only stall a frame, so this draws what is pending and returns.
void ScreenWaitVsync(const BuiltinCall&, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics()) graphics->Device().Flush();
}

void TextureExists(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  SetReal(result, graphics != nullptr && graphics->Device().TextureExists(IntArg(call, 0)) ? 1 : 0);
}

// The u or v scale of a texture; 1 for a texture not in use.
template <bool horizontal>
void TextureGetSize(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  const std::int32_t texture = IntArg(call, 0);
  if (graphics == nullptr || !graphics->Device().TextureExists(texture)) {
    SetReal(result, 1);
    return;
  }
  const CGlDevice& device = graphics->Device();
  SetReal(result, horizontal ? device.TextureUScale(texture) : device.TextureVScale(texture));
}

void TextureSetInterpolation(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Device().SetInterpolation(BoolArg(call, 0));
}

void TextureSetBlending(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Device().SetTextureBlending(BoolArg(call, 0));
}

void TextureSetRepeat(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Device().SetTextureRepeat(BoolArg(call, 0));
}

// Textures live on the device from the moment they are made: nothing to load or rank.
void TextureNoOp(const BuiltinCall&, RValue&) {}

void SpriteGetTexture(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const CSprite* sprite =
      SpriteArg(*graphics, call, 0, "Trying to get texture from non-existing sprite.");
  if (sprite != nullptr) SetReal(result, graphics->SpriteTexture(*sprite, SubimageArg(call, 1)));
}

void BackgroundGetTexture(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  CBackground* background =
      BackgroundArg(*graphics, call, 0, "Trying to get texture from non-existing background.");
  if (background != nullptr) SetReal(result, graphics->BackgroundTexture(*background));
}

constexpr BuiltinFunctionDef kDisplayFunctions[] = {
    {"display_get_width", DisplayGetWidth, 0},
    {"display_get_height", DisplayGetHeight, 0},
    {"display_get_colordepth", DisplayGetColordepth, 0},
    {"display_get_frequency", DisplayGetFrequency, 0},
    {"display_set_size", DisplaySetSize, 2},
    {"display_set_colordepth", DisplaySetColordepth, 1},
    {"display_set_frequency", DisplaySetFrequency, 1},
    {"display_set_all", DisplaySetAll, 4},
    {"display_test_all", DisplaySetAll, 4},
    {"display_reset", DisplayReset, 0},
    {"display_mouse_get_x", DisplayMouseGetX, 0},
    {"display_mouse_get_y", DisplayMouseGetY, 0},
    {"display_mouse_set", DisplayMouseSet, 2},
    {"set_synchronization", SetSynchronization, 1},
    {"screen_wait_vsync", ScreenWaitVsync, 0},
    {"texture_exists", TextureExists, 1},
    {"texture_get_width", TextureGetSize<true>, 1},
    {"texture_get_height", TextureGetSize<false>, 1},
    {"texture_set_interpolation", TextureSetInterpolation, 1},
    {"texture_set_blending", TextureSetBlending, 1},
    {"texture_set_repeat", TextureSetRepeat, 1},
    {"texture_preload", TextureNoOp, 1},
    {"texture_set_priority", TextureNoOp, 2},
    {"sprite_get_texture", SpriteGetTexture, 2},
    {"background_get_texture", BackgroundGetTexture, 1},
};

}  // namespace

std::span<const BuiltinFunctionDef> DisplayFunctionTable() {
  return kDisplayFunctions;
}

}  // namespace vrun
