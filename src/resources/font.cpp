// The font record and the metric queries.
#include "resources/font.h"

#include <algorithm>

namespace vrun {

// Clamps both ends into 0..255, so a stored first of -5 gives 0 and one of 300 gives 255.
int CFont::FirstChar() const {
  return std::clamp<std::int32_t>(first, 0, kFontCharCount - 1);
}

// Only the top is capped here: a stored last of -3 stays -3, so Covers is false for every code and
// loops from FirstChar to LastChar run zero times.
int CFont::LastChar() const {
  return std::min<std::int32_t>(last, kFontCharCount - 1);
}

const RGlyph& CFont::Glyph(int c) const {
  // A static all-zero glyph, so out-of-range codes can still be answered with a reference.
  static const RGlyph kNone{};
  if (c < 0 || c >= kFontCharCount) return kNone;
  return glyphs[static_cast<std::size_t>(c)];
}

// Example: with first 65 and last 90, 'a' is not covered and neither is the space, so it takes
// glyph 65's advance; when nothing is covered at all the first glyph is still used.
std::int32_t CFont::Advance(int c) const {
  if (Covers(c)) return Glyph(c).advance;
  if (Covers(' ')) return Glyph(' ').advance;
  return Glyph(FirstChar()).advance;
}

// Each byte goes through unsigned char, so bytes 128..255 look up codes 128..255 instead of
// negative codes that would give the empty glyph; widths are summed per byte with no pairing
// between characters.
std::int64_t CFont::TextWidth(std::string_view text) const {
  std::int64_t width = 0;
  for (char ch : text)
    width += Advance(static_cast<unsigned char>(ch));
  return width;
}

// The sums are formed in 64 bits so a stored x or width near the 32-bit limit cannot wrap into a
// small, passing value.
bool CFont::CellInSheet(int c) const {
  const RGlyph& g = Glyph(c);
  std::int64_t right = std::int64_t{g.x} + g.width;
  std::int64_t bottom = std::int64_t{g.y} + g.height;
  return g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0 && right <= sheetWidth &&
         bottom <= sheetHeight;
}

// Fields are read in exactly the order WriteFontRecord writes them; sprite and texture are not
// stored, so they keep their defaults of -1.
FontRecordError ReadFontRecord(CStream& stream, CFont& font) {
  font = CFont{};
  if (stream.ReadInteger() != kFontRecordVersion) return FontRecordError::WrongVersion;
  font.name = stream.ReadString();
  font.size = stream.ReadInteger();
  font.bold = stream.ReadBoolean();
  font.italic = stream.ReadBoolean();
  font.first = stream.ReadInteger();
  font.last = stream.ReadInteger();
  for (RGlyph& g : font.glyphs) {
    g.x = stream.ReadInteger();
    g.y = stream.ReadInteger();
    g.width = stream.ReadInteger();
    g.height = stream.ReadInteger();
    g.advance = stream.ReadInteger();
    g.offset = stream.ReadInteger();
  }
  font.sheetWidth = stream.ReadInteger();
  font.sheetHeight = stream.ReadInteger();
  // The block is taken before the sheet checks, so the stream stands past the whole record even
  // when BadSheet is returned.
  std::span<const std::uint8_t> block = stream.ReadBlockView();
  if (font.sheetWidth < 0 || font.sheetHeight < 0) return FontRecordError::BadSheet;
  // Both factors fit in 31 bits, so the product cannot overflow 64 bits; the block bounds it.
  std::uint64_t needed =
      static_cast<std::uint64_t>(font.sheetWidth) * static_cast<std::uint64_t>(font.sheetHeight);
  if (needed > block.size()) return FontRecordError::BadSheet;
  // Only the first width * height bytes are kept: a 4 by 3 sheet with a 20-byte block keeps 12,
  // and the dropped bytes are not written back.
  font.sheet.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(needed));
  return FontRecordError::None;
}

// Mirrors ReadFontRecord field for field.
void WriteFontRecord(CStream& stream, const CFont& font) {
  stream.WriteInteger(kFontRecordVersion);
  stream.WriteString(font.name);
  stream.WriteInteger(font.size);
  stream.WriteBoolean(font.bold);
  stream.WriteBoolean(font.italic);
  stream.WriteInteger(font.first);
  stream.WriteInteger(font.last);
  for (const RGlyph& g : font.glyphs) {
    for (std::int32_t value : {g.x, g.y, g.width, g.height, g.advance, g.offset})
      stream.WriteInteger(value);
  }
  stream.WriteInteger(font.sheetWidth);
  stream.WriteInteger(font.sheetHeight);
  stream.WriteSubStream(font.sheet);
}

}  // namespace vrun
