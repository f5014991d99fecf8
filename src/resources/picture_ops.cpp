// Whole-image operations of sprites and backgrounds.
#include "resources/picture_ops.h"

#include <algorithm>

#include "resources/picture_math.h"

namespace vrun {

// Operations on whole TBitmap32 images: background keying and edge softening for sprite frames,
// splitting a strip into frames, supersampled resizing, alpha masking by another image's
// brightness, and forcing alpha to 255. All work in place except SplitStrip and ResizeImage, which
// return new images. Pixels go through Pixel and SetPixel or the raw Bytes span, four bytes per
// pixel with alpha last.
void RemoveBackground(TBitmap32& image) {
  if (image.Empty()) return;
  // The key is the bottom-left pixel; every pixel with its blue, green and red, the key included,
  // gets alpha 0 whatever its alpha was.
  Bgra key = image.Pixel(0, image.Height() - 1);
  std::span<std::uint8_t> bytes = image.Bytes();
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    if (bytes[i] == key.b && bytes[i + 1] == key.g && bytes[i + 2] == key.r) bytes[i + 3] = 0;
  }
}

void SmoothEdges(TBitmap32& image) {
  // One pass in reading order: a pixel brought down to 0 here softens the pixels after it.
  std::int32_t width = image.Width();
  std::int32_t height = image.Height();
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      if (image.Pixel(x, y).a != 0) continue;
      for (std::int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
        for (std::int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
          Bgra pixel = image.Pixel(nx, ny);
          // Each transparent pixel takes 32 from the alpha of neighbours that have at least 32, so
          // alpha 255 beside two transparent pixels ends at 191.
          if (pixel.a < 32) continue;
          pixel.a = static_cast<std::uint8_t>(pixel.a - 32);
          image.SetPixel(nx, ny, pixel);
        }
      }
    }
  }
}

void FillTransparentColours(TBitmap32& image) {
  std::int32_t width = image.Width();
  std::int32_t height = image.Height();
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      Bgra pixel = image.Pixel(x, y);
      if (pixel.a != 0) continue;
      // Left and above were filled in already; their alpha stays 0 so they never count.
      Bgra source = pixel;
      if (x > 0 && image.Pixel(x - 1, y).a != 0) {
        source = image.Pixel(x - 1, y);
      } else if (x + 1 < width && image.Pixel(x + 1, y).a != 0) {
        source = image.Pixel(x + 1, y);
      } else if (y > 0 && image.Pixel(x, y - 1).a != 0) {
        source = image.Pixel(x, y - 1);
      } else if (y + 1 < height && image.Pixel(x, y + 1).a != 0) {
        source = image.Pixel(x, y + 1);
      }
      image.SetPixel(x, y, Bgra{source.b, source.g, source.r, 0});
    }
  }
}

void TreatFrame(TBitmap32& image, bool removeBackground, bool smoothEdges) {
  // Keying first gives smoothing its zero-alpha pixels; the colour fill runs last so it sees the
  // alpha smoothing left.
  if (removeBackground) RemoveBackground(image);
  if (smoothEdges) SmoothEdges(image);
  if (removeBackground) FillTransparentColours(image);
}

std::vector<TBitmap32> SplitStrip(const TBitmap32& picture, std::int64_t frames) {
  std::int64_t count = std::max<std::int64_t>(frames, 1);
  // More frames than columns would only give empty frames: each frame needs a pixel.
  if (count > std::max<std::int64_t>(picture.Width(), 1)) count = std::max(picture.Width(), 1);
  // Frames take equal whole widths and leftover columns are dropped: width 10 in 3 frames gives
  // frames at x 0, 3 and 6, each 3 wide.
  std::int64_t frameWidth = picture.Width() / count;
  std::vector<TBitmap32> result;
  result.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    result.push_back(picture.SubImage(i * frameWidth, 0, frameWidth, picture.Height()));
  }
  return result;
}

TBitmap32 ResizeImage(const TBitmap32& image, std::int64_t width, std::int64_t height,
                      std::int64_t samples) {
  width = std::max<std::int64_t>(width, 1);
  height = std::max<std::int64_t>(height, 1);
  samples = std::clamp<std::int64_t>(samples, 1, 16);
  if (image.Empty() || (width == image.Width() && height == image.Height())) return image;
  std::optional<TBitmap32> target = TBitmap32::Create(width, height);
  if (!target) return image;
  double scaleX = static_cast<double>(width) / image.Width();
  double scaleY = static_cast<double>(height) / image.Height();
  double n = static_cast<double>(samples);
  double count = n * n;
  for (std::int64_t y = 0; y < height; ++y) {
    for (std::int64_t x = 0; x < width; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (std::int64_t sy = 0; sy < samples; ++sy) {
        // Each target pixel samples a samples × samples grid mapped back into the source; doubling
        // the width with 2 samples maps target x 3 to 1.5 and 1.75, both column 1.
        std::int64_t fromY = FloorClamped((sy / n + y) / scaleY, 0, image.Height() - 1);
        for (std::int64_t sx = 0; sx < samples; ++sx) {
          std::int64_t fromX = FloorClamped((sx / n + x) / scaleX, 0, image.Width() - 1);
          Bgra pixel = image.Pixel(fromX, fromY);
          sum[3] += pixel.a;
          // Alpha is averaged over all samples; colour adds only samples with alpha but is divided
          // by the full count too.
          if (pixel.a == 0) continue;
          sum[0] += pixel.b;
          sum[1] += pixel.g;
          sum[2] += pixel.r;
        }
      }
      auto channel = [&](int i) {
        return static_cast<std::uint8_t>(RoundHalfEvenClamped(sum[i] / count, 0, 255));
      };
      target->SetPixel(x, y, Bgra{channel(0), channel(1), channel(2), channel(3)});
    }
  }
  return std::move(*target);
}

void MultiplyAlphaByBrightness(TBitmap32& image, const TBitmap32& other) {
  std::int32_t width = std::min(image.Width(), other.Width());
  std::int32_t height = std::min(image.Height(), other.Height());
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      Bgra pixel = image.Pixel(x, y);
      Bgra source = other.Pixel(x, y);
      int brightness = source.r + source.g + source.b;
      // Brightness runs 0 to 765: alpha 200 over grey 128 gives 200 × 384 / 765 = 100, truncated.
      // Only the overlap changes.
      pixel.a = static_cast<std::uint8_t>(pixel.a * brightness / 765);
      image.SetPixel(x, y, pixel);
    }
  }
}

void OpaqueWhenNoAlpha(TBitmap32& image) {
  std::span<std::uint8_t> bytes = image.Bytes();
  for (std::size_t i = 3; i < bytes.size(); i += 4) {
    // Any nonzero alpha leaves the image as it is; an empty image has none, and MakeOpaque changes
    // nothing in it.
    if (bytes[i] != 0) return;
  }
  MakeOpaque(image);
}

void MakeOpaque(TBitmap32& image) {
  std::span<std::uint8_t> bytes = image.Bytes();
  for (std::size_t i = 3; i < bytes.size(); i += 4)
    bytes[i] = 255;
}

}  // namespace vrun
