// CBackground: the stored record, alpha from another background and colour mixing.
#include "resources/background.h"

#include "resources/picture_math.h"
#include "resources/picture_ops.h"

namespace vrun {

void CBackground::SetAlphaFrom(const CBackground& other) {
  TBitmap32 source = other.image;  // the other background may be this one
  MultiplyAlphaByBrightness(image, source);
  // The image has changed, so the texture handle is reset to none.
  texture = -1;
}

bool ReadBackgroundRecord(CStream& stream, CBackground& background) {
  if (stream.ReadInteger() != kBackgroundRecordVersion) return false;
  TBitmap32 image;
  // The image is read into a local, so background is replaced only after the whole record is read;
  // the new value has no texture.
  if (!ReadImageRecord(stream, image)) return false;
  background = CBackground(std::move(image));
  return true;
}

void WriteBackgroundRecord(CStream& stream, const CBackground& background) {
  stream.WriteInteger(kBackgroundRecordVersion);
  WriteImageRecord(stream, background.image);
}

std::int32_t MixColours(std::int32_t c1, std::int32_t c2, double x) {
  std::int32_t mixed = 0;
  // Shifts 0, 8 and 16 cover the three low bytes; a top byte in c1 or c2 is not carried over.
  // Example: c1 0x0000FF, c2 0, x 0.5 gives 127.5 for the low channel, rounded to 128, so
  // 0x000080.
  for (int shift = 0; shift <= 16; shift += 8) {
    double a = (c1 >> shift) & 0xFF;
    double b = (c2 >> shift) & 0xFF;
    std::int64_t channel = RoundHalfEvenClamped((1 - x) * a + x * b, 0, 255);
    mixed |= static_cast<std::int32_t>(channel) << shift;
  }
  return mixed;
}

bool MakePlainColourImage(std::int64_t width, std::int64_t height, std::int32_t colour,
                          TBitmap32& image) {
  TBitmap32 made;
  // Sides of 0 or below leave the image empty yet return true; image is replaced only on success.
  if (width > 0 && height > 0) {
    if (!made.SetSize(width, height)) return false;
    made.Fill(ColourToBgra(colour, 255));
  }
  image = std::move(made);
  return true;
}

}  // namespace vrun
