// A system font opened at one pixel size: its line metrics, and each 8-bit character's
// spacing and anti-aliased coverage. The rasteriser's hinting and anti-aliasing are fixed, so
// the same font file gives the same pixels on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/font_match.h"

namespace vrun {

// A character's horizontal spacing: `before` from the pen to the first inked column, `ink`
// columns of ink, then `after` to the next pen position (the advance is their sum).
struct GlyphSpacing {
  int before = 0;
  int ink = 0;
  int after = 0;
  int Advance() const { return before + ink + after; }
};

// Coverage of one rendered character, placed relative to the pen on the baseline.
struct GlyphCoverage {
  int left = 0;  // first column, from the pen position
  int top = 0;   // first row, counted upwards from the baseline
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;  // width * height, rows from the top
};

class CFontFace {
 public:
  // The face at the given pixel em size (at least 1); none when the file cannot be opened.
  static std::unique_ptr<CFontFace> Open(const SystemFontFile& file, int pixelSize);
  ~CFontFace();
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;

  // Distance from the top of a line to the baseline, and the whole line's height.
  int Ascent() const { return ascent_; }
  int LineHeight() const { return lineHeight_; }

  // Characters are Windows-1252 codes. None when the rasteriser cannot load the character.
  std::optional<GlyphSpacing> Spacing(std::uint8_t code);
  std::optional<GlyphCoverage> Render(std::uint8_t code);

 private:
  struct Handles;
  explicit CFontFace(std::unique_ptr<Handles> handles);
  bool Load(std::uint8_t code, bool render);

  std::unique_ptr<Handles> handles_;
  int ascent_ = 0;
  int lineHeight_ = 0;
};

}  // namespace vrun
