// The drawing actions: each draws through the drawing function of the same job (found by name
// once, so an action draws exactly as game code calling that function would), with self's
// position added to the coordinates when relative. The score, lives and health actions build
// their texts and bars here.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "builtins/action_arguments.h"
#include "builtins/number_format.h"
#include "graphics/colour.h"
#include "runtime/game_runtime.h"
#include "script/function_registry.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// Calls the built-in function `name` for the action's self and other with these arguments.
void Forward(std::string_view name, const BuiltinCall& call, std::initializer_list<RValue> values) {
  // The function is looked up by name on every call. An unknown name makes the action draw nothing
  // and report no error.
  const FunctionTable& table = BuiltinFunctions();
  const int index = table.Find(name);
  if (index < 0) return;
  // The values are copied into a fixed array so the forwarded call can point at them. Values past
  // kMaxCallArguments are dropped without notice.
  std::array<RValue, kMaxCallArguments> arguments{};
  int count = 0;
  for (const RValue& value : values) {
    if (count == kMaxCallArguments) break;
    arguments[static_cast<std::size_t>(count++)] = value;
  }
  // Self and other are passed on unchanged, so the forwarded function sees the same instances. Its
  // result is thrown away.
  const BuiltinCall forwarded{call.self, call.other, count, arguments.data()};
  table.Call(index, forwarded);
}

RValue Real(double value) {
  return RValue::Real(value);
}

RValue Text(std::string_view text) {
  return RValue::String(RString(text));
}

void DrawSprite(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // The existence check comes before forwarding, so a missing sprite reports this non-fatal
  // message and nothing is drawn.
  if (!game->Game().sprites.Exists(IntArg(call, 0))) {
    ReportRuntimeError("Trying to draw a non-existing sprite.", false);
    return;
  }
  // The action's arguments are sprite, x, y, subimage, while draw_sprite takes sprite, subimage,
  // x, y. So argument 3 moves to second place, and only the coordinates get the relative offset.
  Forward("draw_sprite", call,
          {Real(IntArg(call, 0)), Real(RealArg(call, 3)), Real(ActionX(call, 1)),
           Real(ActionY(call, 2))});
}

void DrawBackground(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // As with sprites, a missing background reports the error and nothing is forwarded.
  if (!game->Game().backgrounds.Exists(IntArg(call, 0))) {
    ReportRuntimeError("Trying to draw a non-existing background.", false);
    return;
  }
  // Argument 3 picks the tiled function. Both functions get the same index, x and y.
  Forward(BoolArg(call, 3) ? "draw_background_tiled" : "draw_background", call,
          {Real(IntArg(call, 0)), Real(ActionX(call, 1)), Real(ActionY(call, 2))});
}

// The text argument as the action shows it: a string unchanged, a real as string() shows it.
RValue ShownValue(const BuiltinCall& call, int index) {
  // A missing argument (null) takes the real path, the same way a number does.
  const RValue* value = ArgumentAt(call, index);
  if (value != nullptr && value->IsString()) return *value;
  return Text(FormatRealAsString(RealArg(call, index)));
}

void DrawText(const BuiltinCall& call, RValue&) {
  // The action puts the text first, while draw_text takes x, y, text, so the order is rearranged.
  Forward("draw_text", call, {Real(ActionX(call, 1)), Real(ActionY(call, 2)), ShownValue(call, 0)});
}

void DrawTextTransformed(const BuiltinCall& call, RValue&) {
  // Arguments 3 to 5 pass through unchanged after the text. Only the position gets the relative
  // offset.
  Forward("draw_text_transformed", call,
          {Real(ActionX(call, 1)), Real(ActionY(call, 2)), ShownValue(call, 0),
           Real(RealArg(call, 3)), Real(RealArg(call, 4)), Real(RealArg(call, 5))});
}

// The four corner coordinates of a shape action, relative to self when asked.
std::array<RValue, 4> Corners(const BuiltinCall& call) {
  // Arguments 0 and 2 are x coordinates and 1 and 3 are y coordinates, so each gets the matching
  // offset of self. With self at (10, 20) and relative on, corners (0, 0, 5, 5) become (10, 20,
  // 15, 25).
  return {Real(ActionX(call, 0)), Real(ActionY(call, 1)), Real(ActionX(call, 2)),
          Real(ActionY(call, 3))};
}

// The target function's name is a template parameter, so one body serves both the rectangle and
// the ellipse entries. A pointer template argument must point to an object with static storage,
// which is why kRectangle and kEllipse are named arrays and not literals.
template <const char* Function>
void DrawOutlinedShape(const BuiltinCall& call, RValue&) {
  const auto c = Corners(call);
  // Argument 4 is read as a boolean and passed on as 1 or 0 in the last place.
  Forward(Function, call, {c[0], c[1], c[2], c[3], Real(BoolArg(call, 4) ? 1 : 0)});
}

constexpr char kRectangle[] = "draw_rectangle";
constexpr char kEllipse[] = "draw_ellipse";

// The colours are spread over the corners in the order top left, top right, bottom right, bottom
// left. Horizontal gives first, second, second, first: left edge first, right edge second.
// Vertical gives first, first, second, second: top first, bottom second.
void DrawGradient(const BuiltinCall& call, bool horizontal) {
  const auto c = Corners(call);
  const RValue first = Real(IntArg(call, 4)), second = Real(IntArg(call, 5));
  // Corners top left, top right, bottom right, bottom left.
  Forward("draw_rectangle_color", call,
          {c[0], c[1], c[2], c[3], first, horizontal ? second : first, second,
           horizontal ? first : second, Real(0)});
}

void DrawGradientHorizontal(const BuiltinCall& call, RValue&) {
  DrawGradient(call, true);
}

void DrawGradientVertical(const BuiltinCall& call, RValue&) {
  DrawGradient(call, false);
}

// The two colour arguments are passed on as the ellipse's two colours, followed by 0.
void DrawEllipseGradient(const BuiltinCall& call, RValue&) {
  const auto c = Corners(call);
  Forward("draw_ellipse_color", call,
          {c[0], c[1], c[2], c[3], Real(IntArg(call, 4)), Real(IntArg(call, 5)), Real(0)});
}

void DrawLine(const BuiltinCall& call, RValue&) {
  const auto c = Corners(call);
  Forward("draw_line", call, {c[0], c[1], c[2], c[3]});
}

void DrawArrow(const BuiltinCall& call, RValue&) {
  const auto c = Corners(call);
  Forward("draw_arrow", call, {c[0], c[1], c[2], c[3], Real(RealArg(call, 4))});
}

// Draws the value exactly as action_draw_text does, so strings show unchanged and reals as
// string() shows them.
void DrawVariable(const BuiltinCall& call, RValue&) {
  Forward("draw_text", call, {Real(ActionX(call, 1)), Real(ActionY(call, 2)), ShownValue(call, 0)});
}

// caption followed by the value in decimal.
void DrawCounter(const BuiltinCall& call, std::int64_t value) {
  // The caption is argument 2, after the two coordinates. Caption "Score: " with value 250 draws
  // "Score: 250".
  Forward("draw_text", call,
          {Real(ActionX(call, 0)), Real(ActionY(call, 1)),
           Text(std::string(TextArg(call, 2)) + std::to_string(value))});
}

void DrawScore(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) DrawCounter(call, game->Loop().score);
}

void DrawLife(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) DrawCounter(call, game->Loop().lives);
}

void DrawLifeImages(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // An unknown sprite makes the action draw nothing, with no error reported, unlike DrawSprite.
  const CSprite* sprite = game->Game().sprites.Get(IntArg(call, 2));
  if (sprite == nullptr) return;
  const double x = ActionX(call, 0), y = ActionY(call, 1);
  // Draws one image per life with subimage 0, spaced by the sprite's width. With 3 lives and width
  // 16 the images sit at x, x+16 and x+32. Zero or negative lives draw none.
  for (std::int32_t i = 0; i < game->Loop().lives; ++i) {
    Forward("draw_sprite", call,
            {Real(IntArg(call, 2)), Real(0), Real(x + static_cast<double>(i) * sprite->Width()),
             Real(y)});
  }
}

// The colours of the health action's numbered choices.
constexpr std::array<std::int32_t, 16> kNamedColours = {
    0,       8421504, 12632256, 16777215, 128,   32768,    32896,    8388608,
    8388736, 8421376, 255,      65280,    65535, 16711680, 16711935, 16776960};

// Choices 2 to 16 pick kNamedColours[choice - 1], so choice 2 takes entry 1. Choice 0, choice 1
// and any other value give 0.
std::int32_t BackColour(std::int32_t choice) {
  return choice >= 2 && choice <= 16 ? kNamedColours[static_cast<std::size_t>(choice - 1)] : 0;
}

// Choices 0 and 1 give fixed colour triples for health 0, 50 and 100. Choices 2 to 17 use a single
// entry for all three, with choice 2 taking entry 0. Any other value gives three zeros.
std::array<std::int32_t, 3> BarColours(std::int32_t choice) {
  if (choice == 0) return {255, 65535, 65280};
  if (choice == 1) return {0, 8421504, 16777215};
  if (choice >= 2 && choice <= 17) {
    const std::int32_t colour = kNamedColours[static_cast<std::size_t>(choice - 2)];
    return {colour, colour, colour};
  }
  return {0, 0, 0};
}

void DrawHealth(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const auto c = Corners(call);
  const auto bar = BarColours(IntArg(call, 5));
  // Health is clamped to 0..100 first. Up to 50 it blends the first colour towards the second;
  // above 50 it blends the second towards the third. Health 75 gives MergeColour(bar[1], bar[2],
  // 0.5).
  const double amount = std::clamp(game->Loop().health, 0.0, 100.0);
  const std::int64_t colour = amount <= 50 ? MergeColour(bar[0], bar[1], amount / 50)
                                           : MergeColour(bar[1], bar[2], (amount - 50) / 50);
  // The bar's colour is chosen here from the action's three, so both ends get it.
  Forward("draw_healthbar", call,
          {c[0], c[1], c[2], c[3], Real(amount), Real(BackColour(IntArg(call, 4))),
           Real(static_cast<double>(colour)), Real(static_cast<double>(colour)), Real(0),
           Real(RealArg(call, 4) >= 0.5 ? 1 : 0), Real(1)});
}

void SetColour(const BuiltinCall& call, RValue&) {
  Forward("draw_set_color", call, {Real(IntArg(call, 0))});
}

// Two separate calls: the font from argument 0, then the horizontal alignment from argument 1.
void SetFont(const BuiltinCall& call, RValue&) {
  Forward("draw_set_font", call, {Real(IntArg(call, 0))});
  Forward("draw_set_halign", call, {Real(IntArg(call, 1))});
}

void Fullscreen(const BuiltinCall& call, RValue&) {
  // Choices 1 and 2 set windowed or fullscreen directly. Any other value toggles: it reads the
  // current state and sets the opposite.
  const std::int32_t action = IntArg(call, 0);
  if (action == 1 || action == 2) {
    Forward("window_set_fullscreen", call, {Real(action == 2 ? 1 : 0)});
    return;
  }
  // The query is called with the action's own call, so it gets the action's arguments. A real
  // result at 0.5 or above counts as fullscreen.
  const RValue full =
      BuiltinFunctions().Call(BuiltinFunctions().Find("window_get_fullscreen"), call);
  Forward("window_set_fullscreen", call, {Real(full.real >= 0.5 ? 0 : 1)});
}

void Snapshot(const BuiltinCall& call, RValue&) {
  // The text argument is passed on as a string to screen_save.
  Forward("screen_save", call, {Text(TextArg(call, 0))});
}

constexpr BuiltinFunctionDef kActionDrawingFunctions[] = {
    {"action_draw_variable", DrawVariable, 3},
    {"action_draw_score", DrawScore, 3},
    {"action_draw_life", DrawLife, 3},
    {"action_draw_life_images", DrawLifeImages, 3},
    {"action_draw_health", DrawHealth, 6},
    {"action_draw_sprite", DrawSprite, 4},
    {"action_draw_background", DrawBackground, 4},
    {"action_draw_text", DrawText, 3},
    {"action_draw_text_transformed", DrawTextTransformed, 6},
    {"action_draw_rectangle", DrawOutlinedShape<kRectangle>, 5},
    {"action_draw_gradient_hor", DrawGradientHorizontal, 6},
    {"action_draw_gradient_vert", DrawGradientVertical, 6},
    {"action_draw_ellipse", DrawOutlinedShape<kEllipse>, 5},
    {"action_draw_ellipse_gradient", DrawEllipseGradient, 6},
    {"action_draw_line", DrawLine, 4},
    {"action_draw_arrow", DrawArrow, 5},
    {"action_color", SetColour, 1},
    {"action_font", SetFont, 2},
    {"action_fullscreen", Fullscreen, 1},
    {"action_snapshot", Snapshot, 1},
};

}  // namespace

// The view points at the static array, so it stays valid for the whole run.
std::span<const BuiltinFunctionDef> ActionDrawingTable() {
  return kActionDrawingFunctions;
}

}  // namespace vrun
