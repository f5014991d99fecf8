// The drawing state functions: colour, alpha, blend mode and circle precision, clearing the
// viewport, and reading a pixel back through the current view.
#include <cmath>

#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"
#include "graphics/view_transform.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// The stored colour is the one the shape functions and plain vertices use.
void DrawSetColor(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Drawing().colour = ColourArg(call, 0);
}

// Without running graphics, the result is left unset.
void DrawGetColor(const BuiltinCall&, RValue& result) {
  if (CGraphicsSystem* graphics = RunningGraphics()) SetReal(result, graphics->Drawing().colour);
}

void DrawSetAlpha(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics()) graphics->Drawing().SetAlpha(RealArg(call, 0));
}

// Unlike the colour, the alpha reports 1 when no graphics are running.
void DrawGetAlpha(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  SetReal(result, graphics != nullptr ? graphics->Drawing().Alpha() : 1.0);
}

void DrawSetBlendMode(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const std::int32_t mode = IntArg(call, 0);
  // Modes 0 to 3 map directly onto EBlendMode; any other number, such as 7 or -1, falls back to
  // Normal.
  graphics->Device().SetBlendMode(mode >= 0 && mode <= 3 ? static_cast<EBlendMode>(mode)
                                                         : EBlendMode::Normal);
}

void DrawSetBlendModeExt(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // A number that is no factor leaves that side as it was.
  CBlendFactors factors = graphics->Device().State().blend;
  BlendFactorFromNumber(IntArg(call, 0), factors.source);
  BlendFactorFromNumber(IntArg(call, 1), factors.destination);
  graphics->Device().SetBlendFactors(factors);
}

void DrawSetCirclePrecision(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Drawing().SetCirclePrecision(IntArg(call, 0));
}

void DrawClear(const BuiltinCall& call, RValue&) {
  // The plain clear always uses alpha 1.
  if (CGraphicsSystem* graphics = RunningGraphics())
    graphics->Device().Clear(ColourArg(call, 0), 1);
}

void DrawClearAlpha(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics()) {
    const double alpha = RealArg(call, 1);
    // A NaN alpha clears with alpha 0.
    graphics->Device().Clear(ColourArg(call, 0), std::isnan(alpha) ? 0 : alpha);
  }
}

void DrawGetPixel(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  CGlDevice& device = graphics->Device();
  const CRenderState& state = device.State();
  // Room position to the original device's clip space (y up), then to back buffer pixels.
  double clipX = 0, clipY = 0, clipZ = 0;
  // The current transform maps the room point, at z 0, into clip space.
  TransformPoint(state.transform, RealArg(call, 0), RealArg(call, 1), 0, clipX, clipY, clipZ);
  // Clip x runs from -1 to 1 across the viewport, so clipX 0 in a viewport at x 0 with width 640
  // gives pixel 320. Y is flipped, so clipY 1 lands on the viewport's top row.
  const double pixelX = state.viewportX + (clipX + 1) / 2 * state.viewportWidth;
  const double pixelY = state.viewportY + (1 - clipY) / 2 * state.viewportHeight;
  // A NaN or infinite position reads nothing and leaves the result unset.
  if (!std::isfinite(pixelX) || !std::isfinite(pixelY)) return;
  const auto picture =
      device.ReadPixels(-1, FloorToInt(pixelX + 0.5), FloorToInt(pixelY + 0.5), 1, 1);
  if (!picture || picture->Width() < 1 || picture->Height() < 1) return;
  const Bgra pixel = picture->Pixel(0, 0);
  // Packs the pixel with red in the low byte and drops its alpha. For example, r 255, g 128, b 0
  // gives 255 + 32768 = 33023.
  SetReal(result, pixel.r + pixel.g * 256 + pixel.b * 65536);
}

constexpr BuiltinFunctionDef kDrawStateFunctions[] = {
    {"draw_set_color", DrawSetColor, 1},
    {"draw_get_color", DrawGetColor, 0},
    {"draw_set_alpha", DrawSetAlpha, 1},
    {"draw_get_alpha", DrawGetAlpha, 0},
    {"draw_set_blend_mode", DrawSetBlendMode, 1},
    {"draw_set_blend_mode_ext", DrawSetBlendModeExt, 2},
    {"draw_set_circle_precision", DrawSetCirclePrecision, 1},
    {"draw_clear", DrawClear, 1},
    {"draw_clear_alpha", DrawClearAlpha, 2},
    {"draw_getpixel", DrawGetPixel, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> DrawStateFunctionTable() {
  return kDrawStateFunctions;
}

}  // namespace vrun
