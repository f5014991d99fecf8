// The registration tables of the mathematics and strings family, one per source file, listed
// in the order the family registers them.
#pragma once

#include <span>

#include "script/function_registry.h"

namespace vrun {

std::span<const BuiltinFunctionSpec> MathFunctionTable();        // is_real .. logn
std::span<const BuiltinFunctionSpec> ChoiceFunctionTable();      // min .. choose
std::span<const BuiltinFunctionSpec> ConversionFunctionTable();  // real .. ord
std::span<const BuiltinFunctionSpec> StringFunctionTable();      // string_length .. string_count
std::span<const BuiltinFunctionSpec> GeometryFunctionTable();    // point_distance .. lengthdir_y

}  // namespace vrun
