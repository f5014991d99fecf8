// Numbers to text and back, as `string`, `string_format` and `real` do it: decimal digits
// rounded half away from zero, "." as the decimal separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vrun {

// `string(x)` of a real: whole numbers in full, others with two decimals after rounding to
// 10 significant digits, and scientific notation past 10 digits before the point.
std::string FormatRealAsString(double value);

// Fixed notation with `decimals` decimals (0 or more) after rounding to `significantDigits`
// significant digits (1..18).
std::string FormatFixed(double value, int significantDigits, int decimals);

// Reads a decimal number with optional sign, point and exponent, surrounded by any spaces or
// control characters. Nothing but spaces and control characters reads as 0; anything else
// that is no number (or overflows) gives nothing.
std::optional<double> ParseDecimalReal(std::string_view text);

}  // namespace vrun
