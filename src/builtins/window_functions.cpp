// The window functions: the window's settings (visible, full screen, border, icons, on top,
// sizeable, caption, cursor, colour), its position and size, the drawing region's size and
// scale, and the mouse relative to the window and, through the views, in the room.
#include <algorithm>
#include <span>

#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"
#include "runtime/game_runtime.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// Only this value hides the cursor. Any other value, including unknown shapes, makes the cursor
// visible.
constexpr std::int32_t kCursorNone = -1;
// The cursor shape game code set last (cr_default 0); the shape itself is the system's.
std::int32_t cursorShape = 0;

// Runs `apply` on the window's context when a game draws.
template <typename Apply>
void WithContext(Apply&& apply) {
  // With no graphics system the callback never runs, so every setter that goes through here
  // silently does nothing.
  if (CGraphicsSystem* graphics = RunningGraphics()) apply(graphics->Context());
}

template <void (CGlContext::*Setter)(bool)>
void WindowSetFlag(const BuiltinCall& call, RValue&) {
  // Setter is a CGlContext member function pointer, giving one instantiation per flag in the
  // table.
  WithContext([&](CGlContext& context) { (context.*Setter)(BoolArg(call, 0)); });
}

template <bool CGlContext::RWindowSettings::*Field>
void WindowGetFlag(const BuiltinCall&, RValue& result) {
  // Without a window the defaults of a new window are reported.
  const CGlContext::RWindowSettings defaults;
  CGraphicsSystem* graphics = RunningGraphics();
  // A fresh default-constructed settings object backs the answer when there is no window, so each
  // flag reads as a new window would have it.
  const auto& settings = graphics != nullptr ? graphics->Context().WindowSettings() : defaults;
  SetReal(result, settings.*Field ? 1 : 0);
}

void WindowSetCaption(const BuiltinCall& call, RValue&) {
  WithContext([&](CGlContext& context) { context.SetCaption(std::string(TextArg(call, 0))); });
}

void WindowGetCaption(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  // Gives an empty caption when there is no window.
  SetString(result, graphics != nullptr ? graphics->Context().WindowSettings().caption : "");
}

void WindowSetCursor(const BuiltinCall& call, RValue&) {
  // The shape is stored even with no game running, so window_get_cursor always returns the last
  // value set.
  cursorShape = IntArg(call, 0);
  CGameRuntime* game = RunningGame();
  // Only visibility reaches the game. A value of -1 hides the cursor and any other value shows it.
  if (game != nullptr && game->setCursorVisible) game->setCursorVisible(cursorShape != kCursorNone);
}

void WindowGetCursor(const BuiltinCall&, RValue& result) {
  SetReal(result, cursorShape);
}

void WindowSetColor(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics()) graphics->SetWindowColour(ColourArg(call, 0));
}

void WindowGetColor(const BuiltinCall&, RValue& result) {
  // The result is left unset when there is no graphics system.
  if (CGraphicsSystem* graphics = RunningGraphics()) SetReal(result, graphics->WindowColour());
}

// --- Position and size ---

// A client size, not smaller than the scaled region while the scale is fixed.
void SetClientSize(CGraphicsSystem& graphics, std::int32_t width, std::int32_t height) {
  // Only a positive scale counts as fixed here. Zero, negative or NaN scales set no minimum,
  // because NaN > 0 is false.
  const double scale = graphics.RegionScale();
  if (scale > 0) {
    // For example, a 320×240 region at scale 2 gives a minimum of 640×480, so a request of 500×600
    // becomes 640×600.
    width = std::max(width, RoundToInt(graphics.RegionWidth() * scale));
    height = std::max(height, RoundToInt(graphics.RegionHeight() * scale));
  }
  graphics.Context().SetClientSize(width, height);
}

void ClientSize(CGraphicsSystem& graphics, std::int32_t& width, std::int32_t& height) {
  // The client size is always the drawable size as reported by the context.
  graphics.Context().DrawableSize(width, height);
}

void CentreWindow(CGraphicsSystem& graphics) {
  std::int32_t width = 0, height = 0;
  ClientSize(graphics, width, height);
  // Integer division centres the window. For example, a 1920-wide screen and a 640-wide client
  // give x = 640. A client larger than the screen gives a negative position.
  graphics.Context().SetWindowPosition((graphics.ScreenWidth() - width) / 2,
                                       (graphics.ScreenHeight() - height) / 2);
}

void WindowSetPosition(const BuiltinCall& call, RValue&) {
  WithContext(
      [&](CGlContext& context) { context.SetWindowPosition(IntArg(call, 0), IntArg(call, 1)); });
}

void WindowSetSize(const BuiltinCall& call, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics())
    SetClientSize(*graphics, IntArg(call, 0), IntArg(call, 1));
}

void WindowSetRectangle(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  graphics->Context().SetWindowPosition(IntArg(call, 0), IntArg(call, 1));
  // The position is set first, then the size, and the size still goes through the fixed-scale
  // minimum.
  SetClientSize(*graphics, IntArg(call, 2), IntArg(call, 3));
}

void WindowCenter(const BuiltinCall&, RValue&) {
  if (CGraphicsSystem* graphics = RunningGraphics()) CentreWindow(*graphics);
}

void WindowDefault(const BuiltinCall&, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // Any scale that is not positive is treated as 1, so the default client size is the unscaled
  // region. The window is then centred at that size.
  const double scale = graphics->RegionScale() > 0 ? graphics->RegionScale() : 1;
  graphics->Context().SetClientSize(RoundToInt(graphics->RegionWidth() * scale),
                                    RoundToInt(graphics->RegionHeight() * scale));
  CentreWindow(*graphics);
}

// window_get_x .. window_get_height: 0 is the position's x or y, 2 the width, 3 the height.
template <int field>
void WindowGetRect(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // Both the position and the size are read on every call. The template field (0 to 3) picks one
  // of the four values.
  std::int32_t values[4] = {};
  graphics->Context().WindowPosition(values[0], values[1]);
  ClientSize(*graphics, values[2], values[3]);
  SetReal(result, values[field]);
}

// --- The region ---

// The client area after a region change with a fixed scale: the scaled region when adapting,
// else grown to it when smaller.
void AdaptWindow(CGraphicsSystem& graphics, bool adapt) {
  const double scale = graphics.RegionScale();
  // The condition is written as !(scale > 0) so that NaN also returns. A stretched or fitted
  // region leaves the window alone.
  if (!(scale > 0)) return;
  const std::int32_t width = RoundToInt(graphics.RegionWidth() * scale);
  const std::int32_t height = RoundToInt(graphics.RegionHeight() * scale);
  // When adapting, the client area becomes exactly the scaled region, shrinking if needed.
  // Otherwise the current size is applied again through SetClientSize, which can only grow it to
  // the region.
  if (adapt) {
    graphics.Context().SetClientSize(width, height);
  } else {
    std::int32_t clientWidth = 0, clientHeight = 0;
    ClientSize(graphics, clientWidth, clientHeight);
    SetClientSize(graphics, clientWidth, clientHeight);
  }
}

void WindowSetRegionSize(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const std::int32_t width = IntArg(call, 0), height = IntArg(call, 1);
  // A width or height of 0 or less keeps the current value, so one dimension can be changed alone.
  graphics->SetRegionSize(width > 0 ? width : graphics->RegionWidth(),
                          height > 0 ? height : graphics->RegionHeight(), false);
  AdaptWindow(*graphics, BoolArg(call, 2));
}

void WindowSetRegionScale(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  graphics->SetRegionScale(RealArg(call, 0), false);
  // Argument 1 decides whether the window is resized to the new scaled region exactly or only
  // grown to fit it.
  AdaptWindow(*graphics, BoolArg(call, 1));
}

void WindowGetRegionWidth(const BuiltinCall&, RValue& result) {
  if (CGraphicsSystem* graphics = RunningGraphics()) SetReal(result, graphics->RegionWidth());
}

void WindowGetRegionHeight(const BuiltinCall&, RValue& result) {
  if (CGraphicsSystem* graphics = RunningGraphics()) SetReal(result, graphics->RegionHeight());
}

void WindowGetRegionScale(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  // Gives 1 when there is no graphics system, unlike the region size getters, which leave the
  // result unset.
  SetReal(result, graphics != nullptr ? graphics->RegionScale() : 1);
}

// --- The mouse ---

// The mouse as the game last received it, from the window or from the input file, so that
// headless runs answer like windowed ones.
CIntPoint MouseInWindow(CGraphicsSystem& graphics) {
  CIntPoint mouse;
  // A running game's recorded input wins. The live window query is used only when no game runs.
  if (CGameRuntime* game = RunningGame()) {
    mouse.x = game->Input().mouseWindowX;
    mouse.y = game->Input().mouseWindowY;
  } else {
    graphics.Context().WindowMouse(mouse.x, mouse.y);
  }
  return mouse;
}

// The client-area position that shows region position (x, y): the inverse of WindowToRegion.
CIntPoint RegionToWindow(CGraphicsSystem& graphics, std::int32_t x, std::int32_t y) {
  std::int32_t width = 0, height = 0;
  ClientSize(graphics, width, height);
  const double scale = graphics.RegionScale();
  // A scale of 0 stretches the region over the client area. For example, a 320-wide region in a
  // 640-wide client maps x = 100 to 200. std::max(1, ...) keeps the divisor non-zero.
  if (scale == 0) {
    return {RoundToInt(static_cast<double>(x) * width / std::max(1, graphics.RegionWidth())),
            RoundToInt(static_cast<double>(y) * height / std::max(1, graphics.RegionHeight()))};
  }
  const CIntRect destination = graphics.Destination();
  const double factor =
      RegionFactor(scale, width, height, graphics.RegionWidth(), graphics.RegionHeight());
  // The destination offset is added after scaling, so this undoes WindowToRegion's subtraction
  // followed by division.
  return {RoundToInt(destination.x + x * factor), RoundToInt(destination.y + y * factor)};
}

template <bool horizontal>
void WindowMouseGet(const BuiltinCall&, RValue& result) {
  if (CGraphicsSystem* graphics = RunningGraphics()) {
    const CIntPoint mouse = MouseInWindow(*graphics);
    // The template parameter picks the x or the y from one mouse reading.
    SetReal(result, horizontal ? mouse.x : mouse.y);
  }
}

void WindowMouseSet(const BuiltinCall& call, RValue&) {
  WithContext(
      [&](CGlContext& context) { context.MoveWindowMouse(IntArg(call, 0), IntArg(call, 1)); });
}

// The view slot of an argument; none outside the table.
const CViewMapping* ViewArg(CGraphicsSystem& graphics, const BuiltinCall& call) {
  const std::int32_t slot = IntArg(call, 0);
  // Slots below 0 or at or above kViewMappingSlots give nullptr. Callers then treat the region
  // position as the room position.
  if (slot < 0 || static_cast<std::size_t>(slot) >= kViewMappingSlots) return nullptr;
  return &graphics.Views()[static_cast<std::size_t>(slot)];
}

template <bool horizontal>
void WindowViewMouseGet(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const CIntPoint mouse = MouseInWindow(*graphics);
  const CIntPoint region = graphics->WindowToRegion(mouse.x, mouse.y);
  const CViewMapping* view = ViewArg(*graphics, call);
  // Window to region, then region to room through the chosen view.
  const CIntPoint room = view != nullptr ? RegionToRoom(*view, region.x, region.y) : region;
  SetReal(result, horizontal ? room.x : room.y);
}

void WindowViewMouseSet(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const CViewMapping* view = ViewArg(*graphics, call);
  const double x = RealArg(call, 1), y = RealArg(call, 2);
  const CIntPoint region =
      view != nullptr ? RoomToRegion(*view, x, y) : CIntPoint{RoundToInt(x), RoundToInt(y)};
  const CIntPoint window = RegionToWindow(*graphics, region.x, region.y);
  // The pointer is moved to the window position that shows the given room point.
  graphics->Context().MoveWindowMouse(window.x, window.y);
}

template <bool horizontal>
void WindowViewsMouseGet(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const CIntPoint mouse = MouseInWindow(*graphics);
  const CIntPoint region = graphics->WindowToRegion(mouse.x, mouse.y);
  // Picks among all view slots using RegionToRoomTopmost rather than a single view.
  const CIntPoint room = RegionToRoomTopmost(std::span(graphics->Views()), region.x, region.y);
  SetReal(result, horizontal ? room.x : room.y);
}

// Which view would move the mouse is not decided by a position alone: left without effect.
void WindowViewsMouseSet(const BuiltinCall&, RValue&) {}

// Getters take no arguments. Setters declare the number of arguments they read.
constexpr BuiltinFunctionDef kWindowFunctions[] = {
    {"window_set_visible", WindowSetFlag<&CGlContext::SetVisible>, 1},
    {"window_get_visible", WindowGetFlag<&CGlContext::RWindowSettings::visible>, 0},
    {"window_set_fullscreen", WindowSetFlag<&CGlContext::SetFullScreen>, 1},
    {"window_get_fullscreen", WindowGetFlag<&CGlContext::RWindowSettings::fullScreen>, 0},
    {"window_set_showborder", WindowSetFlag<&CGlContext::SetShowBorder>, 1},
    {"window_get_showborder", WindowGetFlag<&CGlContext::RWindowSettings::showBorder>, 0},
    {"window_set_showicons", WindowSetFlag<&CGlContext::SetShowIcons>, 1},
    {"window_get_showicons", WindowGetFlag<&CGlContext::RWindowSettings::showIcons>, 0},
    {"window_set_stayontop", WindowSetFlag<&CGlContext::SetStayOnTop>, 1},
    {"window_get_stayontop", WindowGetFlag<&CGlContext::RWindowSettings::stayOnTop>, 0},
    {"window_set_sizeable", WindowSetFlag<&CGlContext::SetSizeable>, 1},
    {"window_get_sizeable", WindowGetFlag<&CGlContext::RWindowSettings::sizeable>, 0},
    {"window_set_caption", WindowSetCaption, 1},
    {"window_get_caption", WindowGetCaption, 0},
    {"window_set_cursor", WindowSetCursor, 1},
    {"window_get_cursor", WindowGetCursor, 0},
    {"window_set_color", WindowSetColor, 1},
    {"window_get_color", WindowGetColor, 0},
    {"window_set_position", WindowSetPosition, 2},
    {"window_set_size", WindowSetSize, 2},
    {"window_set_rectangle", WindowSetRectangle, 4},
    {"window_center", WindowCenter, 0},
    {"window_default", WindowDefault, 0},
    {"window_get_x", WindowGetRect<0>, 0},
    {"window_get_y", WindowGetRect<1>, 0},
    {"window_get_width", WindowGetRect<2>, 0},
    {"window_get_height", WindowGetRect<3>, 0},
    {"window_set_region_size", WindowSetRegionSize, 3},
    {"window_get_region_width", WindowGetRegionWidth, 0},
    {"window_get_region_height", WindowGetRegionHeight, 0},
    {"window_set_region_scale", WindowSetRegionScale, 2},
    {"window_get_region_scale", WindowGetRegionScale, 0},
    {"window_mouse_get_x", WindowMouseGet<true>, 0},
    {"window_mouse_get_y", WindowMouseGet<false>, 0},
    {"window_mouse_set", WindowMouseSet, 2},
    {"window_view_mouse_get_x", WindowViewMouseGet<true>, 1},
    {"window_view_mouse_get_y", WindowViewMouseGet<false>, 1},
    {"window_view_mouse_set", WindowViewMouseSet, 3},
    {"window_views_mouse_get_x", WindowViewsMouseGet<true>, 0},
    {"window_views_mouse_get_y", WindowViewsMouseGet<false>, 0},
    {"window_views_mouse_set", WindowViewsMouseSet, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> WindowFunctionTable() {
  // The table lives at namespace scope, so the span stays valid for the whole program.
  return kWindowFunctions;
}

}  // namespace vrun
