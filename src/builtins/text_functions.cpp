// The text functions: the text state (font and alignments), measuring texts in the current
// font, and drawing them plain, wrapped, transformed and with a colour gradient. Measuring
// works whenever a game runs; drawing needs the running graphics.
#include <string>

#include "builtins/draw_support.h"
#include "builtins/graphics_function_tables.h"
#include "builtins/number_format.h"
#include "graphics/text_drawing.h"
#include "graphics/text_layout.h"
#include "runtime/game_runtime.h"

namespace vrun {

namespace {

// A text argument; a real is written as `string()` writes it.
std::string DrawnTextArg(const BuiltinCall& call, int index) {
  const RValue* value = ArgumentAt(call, index);
  if (value == nullptr) return {};
  if (value->IsString()) return std::string(value->text.View());
  return FormatRealAsString(value->real);
}

// The running game's fonts; none outside a game.
FontTable* GameFonts() {
  if (CGraphicsSystem* graphics = RunningGraphics()) return &graphics->Game().fonts;
  if (CGameRuntime* game = RunningGame()) return &game->Game().fonts;
  return nullptr;
}

CFont& MeasuringFont() {
  FontTable* fonts = GameFonts();
  return fonts != nullptr ? CurrentFont(*fonts) : DefaultFont();
}

void DrawSetFont(const BuiltinCall& call, RValue&) {
  const FontTable* fonts = GameFonts();
  const std::int64_t font = Int64Arg(call, 0);
  TextState().font = fonts != nullptr && fonts->Exists(font) ? static_cast<std::int32_t>(font) : -1;
}

void DrawSetHalign(const BuiltinCall& call, RValue&) {
  TextState().SetHalign(IntArg(call, 0));
}

void DrawSetValign(const BuiltinCall& call, RValue&) {
  TextState().SetValign(IntArg(call, 0));
}

// string_width(string) and string_width_ext(string, sep, w): the wrap width is argument 2 of
// the _ext form.
void MeasureWidth(const BuiltinCall& call, RValue& result, double wrapWidth) {
  const CFont& font = MeasuringFont();
  SetReal(result, static_cast<double>(TextBlockWidth(
                      SplitTextLines(DrawnTextArg(call, 0), font, wrapWidth), font)));
}

void MeasureHeight(const BuiltinCall& call, RValue& result, std::int32_t separation,
                   double wrapWidth) {
  const CFont& font = MeasuringFont();
  const auto lines = SplitTextLines(DrawnTextArg(call, 0), font, wrapWidth);
  SetReal(result, static_cast<double>(TextBlockHeight(lines.size(), font, separation)));
}

void StringWidth(const BuiltinCall& call, RValue& result) {
  MeasureWidth(call, result, -1);
}

void StringHeight(const BuiltinCall& call, RValue& result) {
  MeasureHeight(call, result, -1, -1);
}

void StringWidthExt(const BuiltinCall& call, RValue& result) {
  MeasureWidth(call, result, RealArg(call, 2));
}

void StringHeightExt(const BuiltinCall& call, RValue& result) {
  MeasureHeight(call, result, IntArg(call, 1), RealArg(call, 2));
}

// Where the optional argument groups of a drawing call start (-1: the group is absent). Every
// form begins with x, y, string.
struct RTextArgs {
  int ext = -1;        // sep, w
  int transform = -1;  // xscale, yscale, angle
  int colours = -1;    // c1, c2, c3, c4, alpha
};

void DrawTextCall(const BuiltinCall& call, RTextArgs at) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  RTextDraw draw;
  draw.x = RealArg(call, 0);
  draw.y = RealArg(call, 1);
  if (at.ext >= 0) {
    draw.separation = IntArg(call, at.ext);
    draw.wrapWidth = RealArg(call, at.ext + 1);
  }
  if (at.transform >= 0) {
    draw.transformed = true;
    draw.xscale = RealArg(call, at.transform);
    draw.yscale = RealArg(call, at.transform + 1);
    draw.angle = RealArg(call, at.transform + 2);
  }
  if (at.colours >= 0) {
    for (int i = 0; i < 4; ++i)
      draw.colours[static_cast<std::size_t>(i)] = ColourArg(call, at.colours + i);
    draw.alpha = RealArg(call, at.colours + 4);
    draw.gradient = true;
  } else {
    draw.colours[0] = graphics->Drawing().colour;
    draw.alpha = graphics->Drawing().Alpha();
  }
  DrawText(*graphics, DrawnTextArg(call, 2), draw);
}

void DrawTextPlain(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {});
}
void DrawTextExt(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {.ext = 3});
}
void DrawTextTransformed(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {.transform = 3});
}
void DrawTextExtTransformed(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {.ext = 3, .transform = 5});
}
void DrawTextColor(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {.colours = 3});
}
void DrawTextTransformedColor(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {.transform = 3, .colours = 6});
}
void DrawTextExtColor(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {.ext = 3, .colours = 5});
}
void DrawTextExtTransformedColor(const BuiltinCall& call, RValue&) {
  DrawTextCall(call, {.ext = 3, .transform = 5, .colours = 8});
}

constexpr BuiltinFunctionDef kTextFunctions[] = {
    {"draw_set_font", DrawSetFont, 1},
    {"draw_set_halign", DrawSetHalign, 1},
    {"draw_set_valign", DrawSetValign, 1},
    {"string_width", StringWidth, 1},
    {"string_height", StringHeight, 1},
    {"string_width_ext", StringWidthExt, 3},
    {"string_height_ext", StringHeightExt, 3},
    {"draw_text", DrawTextPlain, 3},
    {"draw_text_ext", DrawTextExt, 5},
    {"draw_text_transformed", DrawTextTransformed, 6},
    {"draw_text_ext_transformed", DrawTextExtTransformed, 8},
    {"draw_text_color", DrawTextColor, 8},
    {"draw_text_transformed_color", DrawTextTransformedColor, 11},
    {"draw_text_ext_color", DrawTextExtColor, 10},
    {"draw_text_ext_transformed_color", DrawTextExtTransformedColor, 13},
};

}  // namespace

std::span<const BuiltinFunctionDef> TextFunctionTable() {
  return kTextFunctions;
}

}  // namespace vrun
