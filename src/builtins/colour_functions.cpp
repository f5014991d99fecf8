// The colour functions: making colours from components or HSV, reading components back, and
// merging two colours.
#include "builtins/arguments.h"
#include "builtins/graphics_function_tables.h"
#include "graphics/colour.h"

namespace vrun {

namespace {

// Colours are read as 64-bit integers, the width that the component readers such as ColourRed
// take.
std::int64_t ColourArg(const BuiltinCall& call, int index) {
  return Int64Arg(call, index);
}

// Shared by make_color_rgb and make_color: red, green and blue come from arguments 0 to 2 as
// integers, and the packed colour is returned as a real.
void MakeColorRgb(const BuiltinCall& call, RValue& result) {
  SetReal(result,
          static_cast<double>(MakeColour(IntArg(call, 0), IntArg(call, 1), IntArg(call, 2))));
}

// The hue, saturation and value are read as reals, not integers, and passed to MakeColourHsv as
// they are.
void MakeColorHsv(const BuiltinCall& call, RValue& result) {
  SetReal(result,
          static_cast<double>(MakeColourHsv(RealArg(call, 0), RealArg(call, 1), RealArg(call, 2))));
}

// One body serves all six component readers. The table instantiates it with ColourRed through
// ColourValue, each taking the colour and giving back a 32-bit component.
template <std::int32_t (*Component)(std::int64_t)>
void ColorGet(const BuiltinCall& call, RValue& result) {
  SetReal(result, Component(ColourArg(call, 0)));
}

// Argument 2 is the merge amount, read as a real and passed with the two colours to MergeColour.
void MergeColor(const BuiltinCall& call, RValue& result) {
  SetReal(result, static_cast<double>(
                      MergeColour(ColourArg(call, 0), ColourArg(call, 1), RealArg(call, 2))));
}

// Each entry gives a script name, its handler and its argument count; two names share
// MakeColorRgb.
constexpr BuiltinFunctionDef kColourFunctions[] = {
    {"make_color_rgb", MakeColorRgb, 3},
    {"make_color", MakeColorRgb, 3},
    {"make_color_hsv", MakeColorHsv, 3},
    {"color_get_red", ColorGet<ColourRed>, 1},
    {"color_get_green", ColorGet<ColourGreen>, 1},
    {"color_get_blue", ColorGet<ColourBlue>, 1},
    {"color_get_hue", ColorGet<ColourHue>, 1},
    {"color_get_saturation", ColorGet<ColourSaturation>, 1},
    {"color_get_value", ColorGet<ColourValue>, 1},
    {"merge_color", MergeColor, 3},
};

}  // namespace

std::span<const BuiltinFunctionDef> ColourFunctionTable() {
  return kColourFunctions;
}

}  // namespace vrun
