// TBitmap32 <-> ArgbImage.
#include "resources/picture_convert.h"

#include "resources/picture_ops.h"

namespace vrun {

// Copies pixels between ArgbImage's packed 32-bit values and TBitmap32's four bytes per pixel: the
// value's lowest byte goes to byte 0 and so on up to its highest, the alpha, at byte 3, and back
// the same way. Conversion to a bitmap gives an empty TBitmap32 when one cannot be created, and
// makes the result opaque when no pixel carries alpha.
TBitmap32 BitmapFromArgb(const ArgbImage& image) {
  std::optional<TBitmap32> bitmap = TBitmap32::Create(image.width, image.height);
  if (!bitmap || bitmap->Empty()) return TBitmap32();
  std::span<std::uint8_t> out = bitmap->Bytes();
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    std::uint32_t argb = image.pixels[i];
    out[i * 4] = static_cast<std::uint8_t>(argb);
    out[i * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
    out[i * 4 + 2] = static_cast<std::uint8_t>(argb >> 16);
    out[i * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
  }
  OpaqueWhenNoAlpha(*bitmap);
  return std::move(*bitmap);
}

ArgbImage ArgbFromBitmap(const TBitmap32& image) {
  ArgbImage argb(image.Width(), image.Height(), 0);
  std::span<const std::uint8_t> in = image.Bytes();
  for (std::size_t i = 0; i < argb.pixels.size(); ++i) {
    argb.pixels[i] = (std::uint32_t{in[i * 4 + 3]} << 24) | (std::uint32_t{in[i * 4 + 2]} << 16) |
                     (std::uint32_t{in[i * 4 + 1]} << 8) | std::uint32_t{in[i * 4]};
  }
  return argb;
}

}  // namespace vrun
