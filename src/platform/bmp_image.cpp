// BMP decoding through stb_image, after our own bounds check of the header: stb would
// allocate whatever a damaged header claims before noticing the data is missing.
#include "platform/bmp_image.h"

#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>

namespace vrun {

// Negative sides become zero, so a bad size yields an empty image; the pixel count is multiplied
// in size_t, so 16384 × 16384 = 268435456 does not overflow int.
ArgbImage::ArgbImage(int w, int h, std::uint32_t fill)
    : width(w > 0 ? w : 0),
      height(h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// No bounds check: the caller keeps 0 <= x < width and 0 <= y < height. Rows are packed, so with
// width 10, (3, 2) is index 2 × 10 + 3 = 23.
std::uint32_t ArgbImage::At(int x, int y) const {
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
}

std::uint32_t& ArgbImage::At(int x, int y) {
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
}

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;

// Builds the value from the highest byte down; the bytes 28 00 00 00 with size 4 give 40. The
// caller keeps at + size within the span.
std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Checks the dimensions the header claims against the bounds and against the bytes present.
bool HeaderIsPlausible(std::span<const std::uint8_t> file) {
  // 26 bytes hold the file header and the smallest (12-byte) info header, which covers every
  // offset read for that header.
  if (file.size() < kFileHeaderSize + kCoreHeaderSize) return false;
  if (file[0] != 'B' || file[1] != 'M') return false;
  const std::uint32_t headerSize = ReadLe(file, 14, 4);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t bitsPerPixel = 0;
  if (headerSize == kCoreHeaderSize) {
    width = ReadLe(file, 18, 2);
    height = ReadLe(file, 20, 2);
    bitsPerPixel = ReadLe(file, 24, 2);
  } else {
    // The larger headers are read up to offset 29, so at least a 40-byte info header must be
    // present.
    if (file.size() < kFileHeaderSize + 40) return false;
    width = static_cast<std::int32_t>(ReadLe(file, 18, 4));
    height = static_cast<std::int32_t>(ReadLe(file, 22, 4));
    bitsPerPixel = ReadLe(file, 28, 2);
  }
  if (height < 0) height = -height;  // top-down rows
  if (width <= 0 || height <= 0 || width > kMaxBmpSide || height > kMaxBmpSide) return false;
  // Each side is at most 16384, so this int64 product cannot overflow.
  if (width * height > kMaxBmpPixels) return false;
  if (bitsPerPixel <= 0 || bitsPerPixel > 32) return false;
  // Rows are padded to 4 bytes: 3 pixels at 24 bits give (72 + 31) / 32 × 4 = 12 bytes. The check
  // is against the whole file size.
  const std::int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  return rowBytes * height <= static_cast<std::int64_t>(file.size());
}

struct StbFree {
  void operator()(stbi_uc* data) const { stbi_image_free(data); }
};

}  // namespace

std::optional<ArgbImage> DecodeBmp(std::span<const std::uint8_t> file) {
  if (!HeaderIsPlausible(file)) return std::nullopt;
  // stb takes the length as an int.
  if (file.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Asking for 4 channels gets RGBA bytes whatever the file stores; the unique_ptr frees the
  // buffer on every return.
  std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_memory(
      file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4));
  if (!rgba || width <= 0 || height <= 0 || width > kMaxBmpSide || height > kMaxBmpSide) {
    return std::nullopt;
  }
  ArgbImage image(width, height);
  const stbi_uc* source = rgba.get();
  for (std::uint32_t& pixel : image.pixels) {
    // Bytes R, G, B, A = 11, 22, 33, FF become 0xFF112233.
    pixel = (std::uint32_t{source[3]} << 24) | (std::uint32_t{source[0]} << 16) |
            (std::uint32_t{source[1]} << 8) | std::uint32_t{source[2]};
    source += 4;
  }
  return image;
}

}  // namespace vrun
