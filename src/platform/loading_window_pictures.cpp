// Built-in loading window pictures: a dark blue backdrop with a ring and a play mark, and a
// matching bar. Shapes are edge-smoothed by counting 4 x 4 sub-samples, all in integers.
#include "platform/loading_window_pictures.h"

#include <cstdint>

namespace vrun {

namespace {

constexpr std::uint32_t kAccent = 0xFF4FA3FFu;
constexpr std::uint32_t kBorder = 0xFF33476Bu;
constexpr std::uint32_t kTopColour = 0xFF1C2C4Cu;
constexpr std::uint32_t kBottomColour = 0xFF0C1424u;

constexpr int kSubSamples = 4;
// Sub-sample coordinates are in eighths of a pixel: sample i of pixel x sits at 8x + 2i + 1.
constexpr int kUnit = 8;

std::uint32_t Channel(std::uint32_t colour, int shift) {
  return (colour >> shift) & 0xFFu;
}

// Mixes a and b with weight w of b, w in 0..total.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w, std::uint32_t total) {
  std::uint32_t result = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t value =
        (Channel(a, shift) * (total - w) + Channel(b, shift) * w + total / 2) / total;
    result |= value << shift;
  }
  return result;
}

void FillVerticalGradient(ArgbImage& image, std::uint32_t top, std::uint32_t bottom) {
  const auto last = static_cast<std::uint32_t>(image.height > 1 ? image.height - 1 : 1);
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t colour = Mix(top, bottom, static_cast<std::uint32_t>(y), last);
    for (int x = 0; x < image.width; ++x)
      image.At(x, y) = colour;
  }
}

void DrawFrame(ArgbImage& image, std::uint32_t colour) {
  for (int x = 0; x < image.width; ++x) {
    image.At(x, 0) = colour;
    image.At(x, image.height - 1) = colour;
  }
  for (int y = 0; y < image.height; ++y) {
    image.At(0, y) = colour;
    image.At(image.width - 1, y) = colour;
  }
}

// Blends colour over every pixel of the box in proportion to the sub-samples inside the shape;
// inside(sx, sy) takes sub-sample coordinates.
template <typename Inside>
void PaintShape(ArgbImage& image, int left, int top, int right, int bottom, std::uint32_t colour,
                Inside inside) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      std::uint32_t hits = 0;
      for (int j = 0; j < kSubSamples; ++j) {
        for (int i = 0; i < kSubSamples; ++i) {
          if (inside(kUnit * x + 2 * i + 1, kUnit * y + 2 * j + 1)) ++hits;
        }
      }
      if (hits > 0) image.At(x, y) = Mix(image.At(x, y), colour, hits, kSubSamples * kSubSamples);
    }
  }
}

std::int64_t Cross(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
                   std::int64_t px, std::int64_t py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

ArgbImage DrawDefaultLoadImage() {
  ArgbImage image(kDefaultLoadImageWidth, kDefaultLoadImageHeight);
  FillVerticalGradient(image, kTopColour, kBottomColour);

  // A ring with a play mark, centred above the bar.
  const std::int64_t cx = kUnit * kDefaultLoadImageWidth / 2;
  const std::int64_t cy = kUnit * 76;
  const std::int64_t outer = kUnit * 46;
  const std::int64_t inner = kUnit * 39;
  PaintShape(image, 150, 26, 250, 126, kAccent, [&](std::int64_t sx, std::int64_t sy) {
    const std::int64_t d = (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy);
    return d <= outer * outer && d >= inner * inner;
  });
  const std::int64_t ax = cx - kUnit * 13, ay = cy - kUnit * 20;
  const std::int64_t bx = cx + kUnit * 21, by = cy;
  const std::int64_t qx = cx - kUnit * 13, qy = cy + kUnit * 20;
  PaintShape(image, 180, 50, 226, 102, kAccent, [&](std::int64_t sx, std::int64_t sy) {
    return Cross(ax, ay, bx, by, sx, sy) >= 0 && Cross(bx, by, qx, qy, sx, sy) >= 0 &&
           Cross(qx, qy, ax, ay, sx, sy) >= 0;
  });

  DrawFrame(image, kBorder);
  return image;
}

ArgbImage DrawDefaultEmptyBar(int width, int height) {
  ArgbImage image(width, height, 0xFF0A1120u);
  if (!image.Empty()) DrawFrame(image, kBorder);
  return image;
}

ArgbImage DrawDefaultFullBar(int width, int height) {
  ArgbImage image(width, height);
  if (image.Empty()) return image;
  FillVerticalGradient(image, 0xFF7CC2FFu, 0xFF2A74D6u);
  DrawFrame(image, 0xFF1E5BB0u);
  return image;
}

}  // namespace vrun
