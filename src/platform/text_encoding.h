// Conversion between the engine's 8-bit strings (Windows-1252, as game data stores them) and
// the UTF-8 that SDL and the rest of Linux expect. Used only where text leaves or enters the
// engine.
#pragma once

#include <string>
#include <string_view>

namespace vrun {

// Every byte maps to one character; the five bytes Windows-1252 leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, so nothing is lost.
std::string Cp1252ToUtf8(std::string_view text);

// Characters with no Windows-1252 form become '?'. Bytes that are not valid UTF-8 pass through
// unchanged, so text that already was 8-bit survives.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace vrun
