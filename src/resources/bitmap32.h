// TBitmap32: the 32-bit image of every sprite frame, background and font picture. Pixels are
// four bytes each (blue, green, red, alpha), rows from the top, no padding. Sizes come from
// game data and game code, so every size is checked in 64-bit arithmetic before memory is
// taken; an image that fails the check is never half made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runner/stream.h"

namespace vrun {

// The largest pixel buffer an image may have (the same cap as an inflated block).
inline constexpr std::size_t kMaxImageBytes = CStream::kMaxInflatedSize;

// Bytes of a width × height image; none when a side is negative or the buffer would pass the cap.
std::optional<std::size_t> ImageByteCount(std::int64_t width, std::int64_t height);

// One pixel as its four stored bytes.
struct Bgra {
  std::uint8_t b = 0, g = 0, r = 0, a = 0;
  bool operator==(const Bgra&) const = default;
};

// Colours as game code gives them: red in the low byte, then green, then blue.
inline Bgra ColourToBgra(std::int32_t colour, std::uint8_t alpha) {
  auto byte = [&](int shift) { return static_cast<std::uint8_t>((colour >> shift) & 0xFF); };
  return Bgra{byte(16), byte(8), byte(0), alpha};
}

class TBitmap32 {
 public:
  TBitmap32() = default;
  // A width × height image with every byte 0; none when the size fails ImageByteCount.
  static std::optional<TBitmap32> Create(std::int64_t width, std::int64_t height);

  // Reallocates to the new size with every byte 0; false (image unchanged) when the size fails.
  bool SetSize(std::int64_t width, std::int64_t height);
  // Takes the size and the first width × height × 4 bytes of `source` as the pixels; false
  // (image unchanged) when the size fails or `source` is shorter.
  bool Assign(std::int64_t width, std::int64_t height, std::span<const std::uint8_t> source);
  // Takes `pixels` as the buffer when it holds at least width × height × 4 bytes (the rest is
  // dropped); false (image unchanged) otherwise.
  bool Adopt(std::int64_t width, std::int64_t height, std::vector<std::uint8_t>&& pixels);
  void Clear();

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }

  std::span<std::uint8_t> Bytes() { return pixels_; }
  std::span<const std::uint8_t> Bytes() const { return pixels_; }

  bool Contains(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  // Pixel (x, y); all zero outside the image.
  Bgra Pixel(std::int64_t x, std::int64_t y) const;
  // Writes pixel (x, y); nothing outside the image.
  void SetPixel(std::int64_t x, std::int64_t y, Bgra pixel);
  void Fill(Bgra pixel);

  // The part of the image from (x, y) of the given size, clipped to the image; areas outside
  // it read as zero.
  TBitmap32 SubImage(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) const;

  bool operator==(const TBitmap32&) const = default;

 private:
  std::size_t Offset(std::int64_t x, std::int64_t y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           4;
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// The image record that sprites, backgrounds and fonts store their pictures in.
inline constexpr std::int32_t kImageRecordVersion = 800;
// False when the version is wrong or the size is negative or too large; short data throws
// StreamError. The image is replaced only on success. When the pixels are the last bytes of the
// stream, the stream's buffer becomes the image's (no copy) and the stream is left empty.
bool ReadImageRecord(CStream& stream, TBitmap32& image);
void WriteImageRecord(CStream& stream, const TBitmap32& image);

}  // namespace vrun
