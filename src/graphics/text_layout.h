// Text layout: how a text becomes lines ("#" marks, line breaks, wrapping at a width) and how
// big it is in a font. Pure functions on a font's metrics; nothing here touches the device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resources/font.h"

namespace vrun {

// The text's lines in `font`. "#" and a line feed or carriage return break a line (a line feed
// right after a carriage return belongs to it), "\#" keeps a "#"; an empty text has no lines and
// a break at the end adds none. With `wrapWidth` >= 0 each piece is wrapped by words (a word
// ends with its space or hyphen): a line takes further words while it is narrower than the width
// and the word still fits; a word wider than the width stands alone, uncut.
std::vector<std::string> SplitTextLines(std::string_view text, const CFont& font, double wrapWidth);

// The widest line's width, at least 1 (also for no lines).
std::int64_t TextBlockWidth(const std::vector<std::string>& lines, const CFont& font);

// The first line's height is the font's line height, each further line adds `separation`
// (the line height when negative); 1 when there are no lines.
std::int64_t TextBlockHeight(std::size_t lineCount, const CFont& font, std::int32_t separation);

// The separation lines are drawn at: the font's line height when `separation` < 0.
std::int32_t LineSeparation(const CFont& font, std::int32_t separation);

}  // namespace vrun
