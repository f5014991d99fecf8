// Colours as games hold them: integers red + green × 256 + blue × 65536. Their components,
// the HSV forms on 0..255, merging, and the RGBA bytes the device takes.
#pragma once

#include <cstdint>

namespace vrun {

// Components as the game reads them: col mod 256, (col div 256) mod 256, (col div 65536) mod
// 256, with the remainder and quotient taking the sign of the dividend.
std::int32_t ColourRed(std::int64_t colour);
std::int32_t ColourGreen(std::int64_t colour);
std::int32_t ColourBlue(std::int64_t colour);

// red + green × 256 + blue × 65536, unclamped.
std::int64_t MakeColour(std::int64_t red, std::int64_t green, std::int64_t blue);
// Hue, saturation and value each on 0..255 (hue 255 is a full turn); components truncated.
std::int64_t MakeColourHsv(double hue, double saturation, double value);
std::int32_t ColourHue(std::int64_t colour);
std::int32_t ColourSaturation(std::int64_t colour);
std::int32_t ColourValue(std::int64_t colour);
// Per component round((1 − amount) × c1 + amount × c2).
std::int64_t MergeColour(std::int64_t first, std::int64_t second, double amount);

}  // namespace vrun
