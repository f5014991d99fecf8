// Decimal formatting and parsing of reals for the conversion functions.
#include "builtins/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "script/real_to_int.h"

namespace vrun {
namespace {

// |value| as significant digits and the number of those digits before the point (which may
// be negative or larger than the digit count).
struct DecimalDigits {
  // Digits only, with no point or sign, and possibly trailing zeros from printf.
  std::string digits;
  // Position of the decimal point counted from the first digit. For 0.0123 it is -1, since the
  // digits "123" start two places after the point.
  int pointPosition = 1;
};

// %.*e with significant-1 decimals gives one digit, a point, the remaining digits and an exponent.
// For 0.0123 with 3 digits that is "1.23e-02", which gives digits "123" and exponent -2, so
// pointPosition is -1.
DecimalDigits SignificantDigits(double magnitude, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
  DecimalDigits result;
  const char* cursor = buffer;
  for (; *cursor != '\0' && *cursor != 'e'; ++cursor) {
    if (*cursor >= '0' && *cursor <= '9') result.digits += *cursor;
  }
  // atoi reads the sign that follows the 'e', so "e-02" gives -2 and "e+03" gives 3.
  const int exponent = *cursor == 'e' ? std::atoi(cursor + 1) : 0;
  result.pointPosition = exponent + 1;
  return result;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

// Rounds the digits to `decimals` places (half away from zero) and writes them in fixed
// notation, without a sign. Sets `nonZero` when any written digit is not 0.
std::string WriteFixed(DecimalDigits number, int decimals, bool& nonZero) {
  std::string& digits = number.digits;
  // keep is how many leading digits survive. With digits "123", pointPosition -1 and 2 decimals it
  // is 1, so only "1" stays and the dropped '2' causes no rounding up. The text is "0.01".
  const long long keep = static_cast<long long>(number.pointPosition) + decimals;
  bool roundUp = false;
  if (keep < static_cast<long long>(digits.size())) {
    // A negative keep means every digit lies beyond the last decimal place, so all are dropped and
    // there is no rounding up.
    roundUp = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(keep > 0 ? static_cast<std::size_t>(keep) : 0);
  }
  if (roundUp) {
    // Carries through trailing nines. For 9.996 with 2 decimals the digits "999" become "000", a
    // '1' is inserted in front and the point moves right, giving "10.00".
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
      digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      digits.insert(digits.begin(), '1');
      ++number.pointPosition;
    }
  }
  // Positions outside the stored digits read as '0'. This pads large integer parts and leading
  // decimal zeros.
  const auto digitAt = [&](long long index) {
    if (index < 0 || index >= static_cast<long long>(digits.size())) return '0';
    return digits[static_cast<std::size_t>(index)];
  };

  std::string text;
  if (number.pointPosition <= 0) {
    text = "0";
  } else {
    for (long long i = 0; i < number.pointPosition; ++i)
      text += digitAt(i);
  }
  if (decimals > 0) {
    text += '.';
    for (int i = 0; i < decimals; ++i)
      text += digitAt(number.pointPosition + i);
  }
  // Lets FormatFixed drop the minus sign when everything written is 0, as with -0.001 at 2
  // decimals.
  nonZero = text.find_first_of("123456789") != std::string::npos;
  return text;
}

std::string WriteScientific(DecimalDigits number) {
  std::string& digits = number.digits;
  // Trailing zeros are stripped before writing, so digits "1200000000" with pointPosition 12 give
  // "1.2E11".
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  std::string text(1, digits[0]);
  if (digits.size() > 1) text += "." + digits.substr(1);
  return text + "E" + std::to_string(number.pointPosition - 1);
}

bool IsBlank(char c) {
  // Space and every control character count as blank.
  return static_cast<unsigned char>(c) <= 32;
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatFixed(double value, int significantDigits, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  bool nonZero = false;
  // The digits are computed from the magnitude, and the sign is added afterwards only when a
  // nonzero digit was written.
  std::string text =
      WriteFixed(SignificantDigits(std::fabs(value), significantDigits), decimals, nonZero);
  // A value that rounds to zero is written without a minus sign.
  return std::signbit(value) && nonZero ? "-" + text : text;
}

std::string FormatRealAsString(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // The 9.2e18 bound keeps RoundToInt64 inside the int64 range. Larger whole numbers are printed
  // by %.0f, and the 400-byte buffer holds the widest double.
  if (value == std::nearbyint(value)) {
    if (std::fabs(value) < 9.2e18) return std::to_string(RoundToInt64(value));
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  constexpr int kSignificant = 10;
  DecimalDigits digits = SignificantDigits(std::fabs(value), kSignificant);
  // More than 10 digits before the point cannot be shown with 10 significant digits, so scientific
  // notation is used. For example 12345678901.5 gives pointPosition 11.
  if (digits.pointPosition > kSignificant) {
    const std::string text = WriteScientific(digits);
    return value < 0 ? "-" + text : text;
  }
  // Otherwise the value is written with 10 significant digits and 2 decimals, so 3.14159 gives
  // "3.14".
  return FormatFixed(value, kSignificant, 2);
}

std::optional<double> ParseDecimalReal(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  // Text that is empty or all blank reads as 0, not as no number.
  if (text.empty()) return 0.0;

  // Only plain decimal numbers: no hexadecimal, no "inf" or "nan".
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  // The sign is skipped and numberStart is placed after it. from_chars then sees only the unsigned
  // number, and the sign is applied at the end.
  if (text[0] == '+' || negative) ++i;
  const std::size_t numberStart = i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i]))
    ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++mantissaDigits;
  }
  // At least one digit is needed around the point, so "", "." and "-." are rejected.
  if (mantissaDigits == 0) return std::nullopt;
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    // Only the exponent's sign is kept, so the out-of-range branch below can tell underflow from
    // overflow.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  // Any character left after the number, such as "12abc", rejects the whole text.
  if (i != text.size()) return std::nullopt;

  double magnitude = 0.0;
  const char* first = text.data() + numberStart;
  const char* last = text.data() + text.size();
  // The checks above already enforce the shape, so from_chars mainly decides the value and the
  // range.
  const auto [end, error] = std::from_chars(first, last, magnitude, std::chars_format::general);
  // With an exponent like "1e-400" the result is 0, while "1e400" gives no number.
  if (error == std::errc::result_out_of_range) {
    // Too small to hold is 0; too large is no number.
    if (!negativeExponent) return std::nullopt;
    magnitude = 0.0;
  } else if (error != std::errc() || end != last) {
    return std::nullopt;
  }
  // The sign is applied last. "-0" therefore gives negative zero.
  return negative ? -magnitude : magnitude;
}

}  // namespace vrun
