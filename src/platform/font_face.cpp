// FreeType behind CFontFace. Line metrics follow the font's Windows metrics (the ascent and
// descent it declares for that system), rounded the way its line height and descent are both
// rounded separately, so fonts made for that system get the line height they were made with.
#include "platform/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <string>

#include "platform/text_encoding.h"

namespace vrun {

namespace {

// The Unicode code point of a Windows-1252 byte.
FT_ULong CodePoint(std::uint8_t code) {
  std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(code)));
  auto byte = [&](std::size_t i) {
    return static_cast<FT_ULong>(static_cast<std::uint8_t>(utf8[i]));
  };
  switch (utf8.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return code;
  }
}

// Rounds a * b / c to the nearest integer, halves away from zero, for non-negative values.
long RoundedScale(long a, long b, long c) {
  return c > 0 ? (2 * a * b + c) / (2 * c) : 0;
}

// 26.6 fixed point to whole pixels.
long FloorPixels(FT_Pos value) {
  return value >= 0 ? value / 64 : -((-value + 63) / 64);
}
long CeilPixels(FT_Pos value) {
  return -FloorPixels(-value);
}

}  // namespace

struct CFontFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool embolden = false;
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

CFontFace::CFontFace(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
CFontFace::~CFontFace() = default;

std::unique_ptr<CFontFace> CFontFace::Open(const SystemFontFile& file, int pixelSize) {
  auto handles = std::make_unique<Handles>();
  if (FT_Init_FreeType(&handles->library) != 0) return nullptr;
  if (FT_New_Face(handles->library, file.path.c_str(), file.faceIndex, &handles->face) != 0) {
    return nullptr;
  }
  FT_Face face = handles->face;
  FT_UInt size = static_cast<FT_UInt>(pixelSize < 1 ? 1 : pixelSize);
  if (FT_Set_Pixel_Sizes(face, 0, size) != 0) return nullptr;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  handles->embolden = file.embolden;
  if (file.oblique) {
    // The slant of a synthesised italic: about 12 degrees.
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);
  }

  std::unique_ptr<CFontFace> result(new CFontFace(std::move(handles)));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && face->units_per_EM > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
    long em = face->units_per_EM;
    long height = RoundedScale(long{os2->usWinAscent} + os2->usWinDescent, size, em);
    long descent = RoundedScale(os2->usWinDescent, size, em);
    result->lineHeight_ = static_cast<int>(height);
    result->ascent_ = static_cast<int>(height - descent);
  } else {
    const FT_Size_Metrics& metrics = face->size->metrics;
    result->ascent_ = static_cast<int>(CeilPixels(metrics.ascender));
    result->lineHeight_ = static_cast<int>(result->ascent_ - FloorPixels(metrics.descender));
  }
  return result;
}

bool CFontFace::Load(std::uint8_t code, bool render) {
  FT_Face face = handles_->face;
  if (FT_Load_Char(face, CodePoint(code), FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) {
    return false;
  }
  if (handles_->embolden) FT_GlyphSlot_Embolden(face->glyph);
  if (render && face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  }
  return true;
}

std::optional<GlyphSpacing> CFontFace::Spacing(std::uint8_t code) {
  // The inked columns are those of the rendered bitmap, so spacing and pixels agree.
  if (!Load(code, true)) return std::nullopt;
  FT_GlyphSlot slot = handles_->face->glyph;
  int advance = static_cast<int>(FloorPixels(slot->advance.x + 32));
  GlyphSpacing spacing;
  if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
    spacing.before = slot->bitmap_left;
    spacing.ink = static_cast<int>(slot->bitmap.width);
  }
  spacing.after = advance - spacing.before - spacing.ink;
  return spacing;
}

std::optional<GlyphCoverage> CFontFace::Render(std::uint8_t code) {
  if (!Load(code, true)) return std::nullopt;
  FT_GlyphSlot slot = handles_->face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0 && bitmap.width > 0) {
    return std::nullopt;
  }
  GlyphCoverage coverage;
  coverage.left = slot->bitmap_left;
  coverage.top = slot->bitmap_top;
  coverage.width = static_cast<int>(bitmap.width);
  coverage.height = static_cast<int>(bitmap.rows);
  coverage.alpha.resize(static_cast<std::size_t>(coverage.width) *
                        static_cast<std::size_t>(coverage.height));
  for (int row = 0; row < coverage.height; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + coverage.width,
              coverage.alpha.begin() + static_cast<std::ptrdiff_t>(row) * coverage.width);
  }
  return coverage;
}

}  // namespace vrun
