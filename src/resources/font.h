// CFont: a font resource, its stored record, and the metric queries text drawing uses. A font
// is either a glyph sheet (8-bit coverage, from the game data or rendered from a system font)
// with each character's cell and spacing, or a sprite font whose characters are sprite frames.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kFontNamePrefix = "__newfont";
inline constexpr std::int32_t kFontRecordVersion = 800;
inline constexpr int kFontCharCount = 256;

// One character's cell in the sheet and its horizontal spacing.
struct RGlyph {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t advance = 0;  // distance from this pen position to the next
  std::int32_t offset = 0;   // where the cell is drawn, relative to the pen position
  bool operator==(const RGlyph&) const = default;
};

struct CFont {
  std::string name;
  std::int32_t size = 12;
  bool bold = false;
  bool italic = false;
  std::int32_t first = 32;
  std::int32_t last = 128;
  std::int32_t sprite = -1;  // sprite index of a sprite font
  std::array<RGlyph, kFontCharCount> glyphs{};
  std::int32_t sheetWidth = 0;
  std::int32_t sheetHeight = 0;
  Bytes sheet;  // sheetWidth * sheetHeight coverage bytes, rows from the top
  std::int32_t texture = -1;

  bool operator==(const CFont&) const = default;

  // The covered range as character codes; stored values may lie anywhere, so both ends are
  // clamped into 0..255 before they index the glyph table.
  int FirstChar() const;
  int LastChar() const;
  bool Covers(int c) const { return c >= FirstChar() && c <= LastChar(); }

  // The glyph of a character code; codes outside 0..255 give an empty glyph.
  const RGlyph& Glyph(int c) const;
  // A character outside the range advances like the space, or like the first character when
  // the space is not covered either.
  std::int32_t Advance(int c) const;
  std::int64_t TextWidth(std::string_view text) const;
  std::int32_t LineHeight() const { return Glyph(FirstChar()).height; }
  // True when the character's cell lies wholly inside the sheet, so it may be drawn from it.
  bool CellInSheet(int c) const;
  // A texture is made from the sheet only for fonts with a system font name.
  bool WantsTexture() const { return sprite < 0 && !name.empty(); }
};

// Why a stored record could not be taken.
// BadSheet: a negative sheet size, or fewer coverage bytes than the size needs.
enum class FontRecordError { None, WrongVersion, BadSheet };

// Reads a record (after the framing's name) into `font`, which is reset first. A read past the
// end of the stream throws StreamError.
FontRecordError ReadFontRecord(CStream& stream, CFont& font);
void WriteFontRecord(CStream& stream, const CFont& font);

using FontTable = ResourceTable<CFont>;

}  // namespace vrun
