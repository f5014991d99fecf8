// CBackground: one image used by room layers, tiles and drawing; its stored record, and the
// backgrounds that game code makes from a plain colour or a colour gradient.
#pragma once

#include <cstdint>

#include "resources/bitmap32.h"
#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kBackgroundNamePrefix = "__newbackground";
inline constexpr std::int32_t kBackgroundRecordVersion = 710;

class CBackground {
 public:
  TBitmap32 image;
  // Device texture made by the graphics layer; -1 for none. Not part of the value: copies and
  // comparisons leave it out.
  std::int32_t texture = -1;

  CBackground() = default;
  explicit CBackground(TBitmap32 picture) : image(std::move(picture)) {}
  CBackground(const CBackground& other) : image(other.image) {}
  CBackground& operator=(const CBackground& other) {
    image = other.image;
    texture = -1;
    return *this;
  }
  CBackground(CBackground&&) = default;
  CBackground& operator=(CBackground&&) = default;

  std::int32_t Width() const { return image.Width(); }
  std::int32_t Height() const { return image.Height(); }

  // Multiplies the alpha of each pixel by the brightness of the other's pixel at the same place.
  void SetAlphaFrom(const CBackground& other);

  bool operator==(const CBackground& other) const { return image == other.image; }
};

// False for a wrong version or a bad image record; short data throws StreamError.
bool ReadBackgroundRecord(CStream& stream, CBackground& background);
void WriteBackgroundRecord(CStream& stream, const CBackground& background);

// Colour c1 mixed with c2 at fraction x, channel by channel, halves rounded to even.
std::int32_t MixColours(std::int32_t c1, std::int32_t c2, double x);

// width × height of one opaque colour; an empty image unless both sides are above 0. False when
// the size is too large.
bool MakePlainColourImage(std::int64_t width, std::int64_t height, std::int32_t colour,
                          TBitmap32& image);
// A gradient of kind 0..11 from c1 to c2 on a canvas of at least 1 × 1; any other kind is plain
// c1. False when the size is too large.
bool MakeGradientImage(std::int64_t width, std::int64_t height, std::int32_t c1, std::int32_t c2,
                       std::int32_t kind, TBitmap32& image);

using BackgroundTable = ResourceTable<CBackground>;

}  // namespace vrun
