// Conversions between numbers and strings: real, string, string_format, chr and ord.
#include <cstdint>
#include <string>

#include "builtins/arguments.h"
#include "builtins/math_string_tables.h"
#include "builtins/number_format.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

// More decimals than this are only zeros after 18 significant digits.
constexpr int kMaxFormatDecimals = 100;

// A missing argument gives 0, and a real passes through unchanged.
void Real(const BuiltinCall& call, RValue& result) {
  const RValue* value = ArgumentAt(call, 0);
  if (value == nullptr || value->IsReal()) {
    SetReal(result, value ? value->real : 0.0);
    return;
  }
  // A string is parsed as a decimal number; when parsing fails an error is reported and the result
  // is left as it was.
  if (const std::optional<double> number = ParseDecimalReal(value->text.View())) {
    SetReal(result, *number);
  } else {
    ReportRuntimeError("Error in function real().", false);
  }
}

// A string argument is returned as it is; any other value is formatted from its real, with 0 when
// the argument is missing.
void String(const BuiltinCall& call, RValue& result) {
  const RValue* value = ArgumentAt(call, 0);
  if (value != nullptr && value->IsString()) {
    result = *value;
    return;
  }
  SetString(result, FormatRealAsString(value ? value->real : 0.0));
}

void StringFormat(const BuiltinCall& call, RValue& result) {
  const RValue* value = ArgumentAt(call, 0);
  if (value != nullptr && value->IsString()) {
    result = *value;
    return;
  }
  const std::int64_t width = Int64Arg(call, 1);
  std::int64_t decimals = Int64Arg(call, 2);
  // Decimals are clamped to 0 to 100; for example -3 becomes 0 and 250 becomes 100.
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxFormatDecimals) decimals = kMaxFormatDecimals;
  // The requested width is checked against the result size limit before any text is formatted; a
  // width of 0 or less means no padding.
  if (width > 0 && !ResultSizeAllowed("string_format", static_cast<std::uint64_t>(width))) return;

  std::string text = FormatFixed(value ? value->real : 0.0, 18, static_cast<int>(decimals));
  // Pads on the left with spaces: width 6 and "3.14" give "  3.14". A text that is already longer
  // than the width is kept whole.
  if (width > 0 && static_cast<std::uint64_t>(width) > text.size()) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  SetString(result, text);
}

void Chr(const BuiltinCall& call, RValue& result) {
  // The low 8 bits of the rounded value, whatever its sign.
  const char code = static_cast<char>(static_cast<std::uint8_t>(Int64Arg(call, 0) & 0xFF));
  SetString(result, std::string_view(&code, 1));
}

void Ord(const BuiltinCall& call, RValue& result) {
  const std::string_view text = TextArg(call, 0);
  // The first byte is read as unsigned, giving 0 to 255; an empty string gives 0.
  SetReal(result, text.empty() ? 0.0 : static_cast<unsigned char>(text[0]));
}

constexpr BuiltinFunctionDef kConversionFunctions[] = {
    {"real", Real, 1}, {"string", String, 1}, {"string_format", StringFormat, 3},
    {"chr", Chr, 1},   {"ord", Ord, 1},
};

}  // namespace

std::span<const BuiltinFunctionDef> ConversionFunctionTable() {
  return kConversionFunctions;
}

}  // namespace vrun
