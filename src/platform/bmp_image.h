// ArgbImage, the plain 32-bit picture the platform layer draws with, and decoding of the
// Windows BMP files that game data embeds (file header included). Damaged or unsupported
// files decode to nothing; sizes are bounded before anything is allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vrun {

// Pixels as 0xAARRGGBB words, rows from the top, no padding between rows.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  ArgbImage() = default;
  ArgbImage(int w, int h, std::uint32_t fill = 0xFF000000u);

  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint32_t At(int x, int y) const;
  std::uint32_t& At(int x, int y);
  bool operator==(const ArgbImage&) const = default;
};

// Largest side and pixel count a decoded BMP may have.
inline constexpr int kMaxBmpSide = 16384;
inline constexpr std::int64_t kMaxBmpPixels = std::int64_t{1} << 26;

// The BMP file's picture, or none when the bytes are not a BMP this decoder can read (RLE
// compression, a truncated header, dimensions beyond the bounds, pixel data far shorter than
// the dimensions claim). 32-bit files whose alpha bytes are all zero are opaque.
std::optional<ArgbImage> DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace vrun
