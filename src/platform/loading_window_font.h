// The small fixed-width bitmap font the loading window writes its step text with: 5 x 7
// glyphs (9 rows with descenders) in 6 x 10 cells, printable ASCII; other bytes show as '?'.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bmp_image.h"

namespace vrun {

inline constexpr int kLoadFontCellWidth = 6;
inline constexpr int kLoadFontCellHeight = 10;
// Rows from the top of a cell to the baseline, inclusive; descenders go below.
inline constexpr int kLoadFontBodyHeight = 7;

int LoadFontTextWidth(std::string_view text);

// Draws the text with its top-left corner at (x, y), clipped to the image.
void DrawLoadFontText(ArgbImage& image, int x, int y, std::string_view text, std::uint32_t colour);

}  // namespace vrun
