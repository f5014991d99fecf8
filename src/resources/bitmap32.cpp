// TBitmap32: size checks, pixel access and sub-images.
#include "resources/bitmap32.h"

#include <algorithm>
#include <cstring>

namespace vrun {

// Validates image sizes and builds, reads and writes buffers of four-byte BGRA pixels.
// ImageByteCount is the one size check that SetSize, Assign, Adopt and ReadImageRecord consult
// before touching memory. Each of those sets width and height to 0 whenever the byte count is 0.
// Pixel access clips to the image, and SubImage reuses the same offset arithmetic. The record
// reader hands the stream's buffer to the image when it can.
std::optional<std::size_t> ImageByteCount(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0) return std::nullopt;
  // Each pixel takes four bytes, so the cap is counted in pixels rather than bytes.
  constexpr std::int64_t kMaxPixels = static_cast<std::int64_t>(kMaxImageBytes / 4);
  // Either side alone past the cap already fails; then the product cannot overflow 64 bits.
  if (width > kMaxPixels || height > kMaxPixels) return std::nullopt;
  // Dividing rather than multiplying tests the product against the cap without forming it. A width
  // of 0 skips the test and gives 0 bytes.
  if (width != 0 && height > kMaxPixels / width) return std::nullopt;
  return static_cast<std::size_t>(width * height) * 4;
}

std::optional<TBitmap32> TBitmap32::Create(std::int64_t width, std::int64_t height) {
  TBitmap32 image;
  if (!image.SetSize(width, height)) return std::nullopt;
  return image;
}

bool TBitmap32::SetSize(std::int64_t width, std::int64_t height) {
  std::optional<std::size_t> bytes = ImageByteCount(width, height);
  if (!bytes) return false;
  // The new buffer is built before any member changes, so a failed allocation leaves the old image
  // intact.
  std::vector<std::uint8_t> pixels(*bytes, 0);
  pixels_ = std::move(pixels);
  // A side of 0 makes the image empty whatever the other side says.
  bool empty = *bytes == 0;
  width_ = empty ? 0 : static_cast<std::int32_t>(width);
  height_ = empty ? 0 : static_cast<std::int32_t>(height);
  return true;
}

bool TBitmap32::Assign(std::int64_t width, std::int64_t height,
                       std::span<const std::uint8_t> source) {
  std::optional<std::size_t> bytes = ImageByteCount(width, height);
  if (!bytes || source.size() < *bytes) return false;
  // Only the first width × height × 4 bytes are kept; any surplus in source is ignored.
  pixels_.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(*bytes));
  bool empty = *bytes == 0;
  width_ = empty ? 0 : static_cast<std::int32_t>(width);
  height_ = empty ? 0 : static_cast<std::int32_t>(height);
  return true;
}

bool TBitmap32::Adopt(std::int64_t width, std::int64_t height, std::vector<std::uint8_t>&& pixels) {
  std::optional<std::size_t> bytes = ImageByteCount(width, height);
  if (!bytes || pixels.size() < *bytes) return false;
  // The tail beyond the image is dropped before the buffer is taken.
  pixels.resize(*bytes);
  pixels_ = std::move(pixels);
  bool empty = *bytes == 0;
  width_ = empty ? 0 : static_cast<std::int32_t>(width);
  height_ = empty ? 0 : static_cast<std::int32_t>(height);
  return true;
}

void TBitmap32::Clear() {
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

Bgra TBitmap32::Pixel(std::int64_t x, std::int64_t y) const {
  if (!Contains(x, y)) return {};
  const std::uint8_t* p = pixels_.data() + Offset(x, y);
  return Bgra{p[0], p[1], p[2], p[3]};
}

void TBitmap32::SetPixel(std::int64_t x, std::int64_t y, Bgra pixel) {
  if (!Contains(x, y)) return;
  std::uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = pixel.b;
  p[1] = pixel.g;
  p[2] = pixel.r;
  p[3] = pixel.a;
}

void TBitmap32::Fill(Bgra pixel) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = pixel.b;
    pixels_[i + 1] = pixel.g;
    pixels_[i + 2] = pixel.r;
    pixels_[i + 3] = pixel.a;
  }
}

TBitmap32 TBitmap32::SubImage(std::int64_t x, std::int64_t y, std::int64_t width,
                              std::int64_t height) const {
  TBitmap32 part;
  // A size that fails leaves part as the default empty image.
  if (!part.SetSize(width, height) || part.Empty()) return part;
  std::int64_t fromX = std::max<std::int64_t>(x, 0);
  // Clipping example: a 10-wide image asked for x = -2 and width = 5 gives fromX = 0 and toX = 3.
  // Three pixels are copied into columns 2..4 of the part, and columns 0..1 stay zero.
  std::int64_t toX = std::min<std::int64_t>(x + width, width_);
  if (fromX >= toX) return part;
  for (std::int64_t row = std::max<std::int64_t>(y, 0);
       row < std::min<std::int64_t>(y + height, height_); ++row) {
    std::memcpy(part.pixels_.data() + part.Offset(fromX - x, row - y),
                pixels_.data() + Offset(fromX, row), static_cast<std::size_t>(toX - fromX) * 4);
  }
  return part;
}

bool ReadImageRecord(CStream& stream, TBitmap32& image) {
  if (stream.ReadInteger() != kImageRecordVersion) return false;
  std::int32_t width = stream.ReadInteger();
  std::int32_t height = stream.ReadInteger();
  std::optional<std::size_t> bytes = ImageByteCount(width, height);
  if (!bytes) return false;
  TBitmap32 read;
  // An image with no bytes stores no pixel block, which matches WriteImageRecord.
  if (*bytes > 0) {
    std::span<const std::uint8_t> pixels = stream.ReadBlockView();
    if (pixels.size() >= *bytes && stream.Remaining() == 0 && !stream.IsView()) {
      // The pixels end a stream that owns its buffer: keep the buffer, shifted down over the
      // few bytes in front, instead of copying a large image into fresh memory. (A view, such
      // as an entry read where it was inflated, is copied once below.)
      std::size_t offset = static_cast<std::size_t>(pixels.data() - stream.Data());
      Bytes content = stream.TakeContent();
      content.erase(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(offset));
      read.Adopt(width, height, std::move(content));
      image = std::move(read);
      return true;
    }
    // The size has already passed ImageByteCount, so a failure here means only that the block is
    // too short.
    if (!read.Assign(width, height, pixels))
      throw StreamError("image record shorter than its size");
  }
  image = std::move(read);
  return true;
}

void WriteImageRecord(CStream& stream, const TBitmap32& image) {
  stream.WriteInteger(kImageRecordVersion);
  stream.WriteInteger(image.Width());
  stream.WriteInteger(image.Height());
  // A zero-sized image writes its 0 × 0 size and no block, which the reader accepts without
  // reading one.
  if (!image.Empty()) stream.WriteSubStream(image.Bytes());
}

}  // namespace vrun
