// The registration tables of the drawing functions (family Display).
#pragma once

#include <span>

#include "script/function_registry.h"

namespace vrun {

std::span<const BuiltinFunctionDef> SurfaceFunctionTable();  // surface_create .. screen_save_part
std::span<const BuiltinFunctionDef> ScreenFunctionTable();   // screen_redraw .. set_automatic_draw
std::span<const BuiltinFunctionDef> TransitionFunctionTable();  // transition_define, _exists
std::span<const BuiltinFunctionDef> TileFunctionTable();        // tile_add .. tile_layer_depth
std::span<const BuiltinFunctionDef> ColourFunctionTable();      // make_color_rgb .. merge_color
std::span<const BuiltinFunctionDef> DrawStateFunctionTable();   // draw_set_color .. draw_getpixel
std::span<const BuiltinFunctionDef> DrawShapeFunctionTable();   // draw_point .. draw_ellipse_color
std::span<const BuiltinFunctionDef> DrawPrimitiveFunctionTable();  // draw_primitive_begin ..
std::span<const BuiltinFunctionDef>
DrawImageFunctionTable();  // draw_sprite .. draw_background_tiled_ext
std::span<const BuiltinFunctionDef> DisplayFunctionTable();  // display_*, texture_*, *_get_texture
std::span<const BuiltinFunctionDef> WindowFunctionTable();   // window_*
std::span<const BuiltinFunctionDef> TextFunctionTable();     // draw_set_font .. string_*

}  // namespace vrun
