// Colour arithmetic (see colour.h).
#include "graphics/colour.h"

#include <algorithm>
#include <cmath>

#include "script/real_to_int.h"

namespace vrun {

std::int32_t ColourRed(std::int64_t colour) {
  // For example, colour 65793 = 1 + 256 + 65536 gives 1 for each component. Values past the 24-bit
  // range wrap: 16777216 gives blue 256 mod 256 = 0.
  return static_cast<std::int32_t>(colour % 256);
}

std::int32_t ColourGreen(std::int64_t colour) {
  return static_cast<std::int32_t>((colour / 256) % 256);
}

std::int32_t ColourBlue(std::int64_t colour) {
  return static_cast<std::int32_t>((colour / 65536) % 256);
}

std::int64_t MakeColour(std::int64_t red, std::int64_t green, std::int64_t blue) {
  // Each part is an int32 from rounding, so the sum cannot overflow 64 bits.
  return red + green * 256 + blue * 65536;
}

std::int64_t MakeColourHsv(double hue, double saturation, double value) {
  const double s = saturation / 255.0;
  const double v = value / 255.0;
  // Hue 0 to 255 is spread over six sectors, and f is the position within the current sector. For
  // example, hue 85 gives sector 2.0, so whole = 2 and f = 0.
  const double sector = hue / 255.0 * 6.0;
  const double whole = std::floor(sector);
  const double f = sector - whole;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  // The double modulo keeps negative sectors in 0 to 5, and hue 255 (sector 6) wraps back to 0.
  // SaturateToInt bounds huge hues before the cast.
  switch (((static_cast<long long>(SaturateToInt<std::int64_t>(whole)) % 6) + 6) % 6) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      // Sector 2 at f = 0 with s = v = 255 gives p = t = 0. The result is r = 0, g = 255, b = 0.
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
  // Each channel is truncated, not rounded. Saturation or value outside 0 to 255 gives components
  // outside 0 to 255, because MakeColour does not clamp.
  return MakeColour(TruncToInt(r * 255), TruncToInt(g * 255), TruncToInt(b * 255));
}

namespace {

struct RHsv {
  double hue = 0, saturation = 0, value = 0;  // each on 0..255
};

RHsv ToHsv(std::int64_t colour) {
  const double r = ColourRed(colour), g = ColourGreen(colour), b = ColourBlue(colour);
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double delta = high - low;
  RHsv hsv;
  hsv.value = high;
  // Black gets saturation 0 rather than a division by zero, and a grey (delta 0) keeps hue 0.
  hsv.saturation = high > 0 ? delta / high * 255 : 0;
  if (delta > 0) {
    double degrees = 0;
    // When red ties for the maximum, the red branch is used, because it is tested first.
    if (high == r) {
      // For example, r = 255, g = 0, b = 255: delta is 255, fmod(-1, 6) is -1, giving -60 degrees.
      // That wraps to 300 degrees, and 300/360 × 255 = 212.5, so ColourHue gives 212.
      degrees = 60 * std::fmod((g - b) / delta, 6.0);
    } else if (high == g) {
      degrees = 60 * ((b - r) / delta + 2);
    } else {
      degrees = 60 * ((r - g) / delta + 4);
    }
    if (degrees < 0) degrees += 360;
    hsv.hue = degrees / 360 * 255;
  }
  return hsv;
}

}  // namespace

std::int32_t ColourHue(std::int64_t colour) {
  return TruncToInt(ToHsv(colour).hue);
}

std::int32_t ColourSaturation(std::int64_t colour) {
  return TruncToInt(ToHsv(colour).saturation);
}

std::int32_t ColourValue(std::int64_t colour) {
  return TruncToInt(ToHsv(colour).value);
}

std::int64_t MergeColour(std::int64_t first, std::int64_t second, double amount) {
  const auto mix = [amount](double a, double b) {
    // The amount is not clamped. An amount of 0 gives the first colour, 1 gives the second, and
    // values outside 0 to 1 extrapolate.
    return RoundToInt((1 - amount) * a + amount * b);
  };
  return MakeColour(mix(ColourRed(first), ColourRed(second)),
                    mix(ColourGreen(first), ColourGreen(second)),
                    mix(ColourBlue(first), ColourBlue(second)));
}

}  // namespace vrun
