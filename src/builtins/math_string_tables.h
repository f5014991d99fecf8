// The registration tables of the mathematics and strings family, one per source file, listed
// in the order the family registers them.
#pragma once

#include <span>

#include "script/function_registry.h"

namespace vrun {

std::span<const BuiltinFunctionDef> MathFunctionTable();        // is_real .. logn
std::span<const BuiltinFunctionDef> ChoiceFunctionTable();      // min .. choose
std::span<const BuiltinFunctionDef> ConversionFunctionTable();  // real .. ord
std::span<const BuiltinFunctionDef> StringFunctionTable();      // string_length .. string_count
std::span<const BuiltinFunctionDef> GeometryFunctionTable();    // point_distance .. lengthdir_y

}  // namespace vrun
