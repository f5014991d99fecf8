// Decoding pictures from files: stb_image for PNG, BMP and JPEG, after a look at the header so
// that no size beyond our bounds is ever decoded; GIF goes to our own decoder.
#include "resources/picture_load.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

#include "platform/file_read.h"
#include "resources/picture_ops.h"

namespace vrun {

namespace {

// Chooses between the GIF decoder and stb_image from the signature, and converts stb_image's RGBA
// output into TBitmap32's byte order. StbFree lets a unique_ptr release stb_image's buffer on
// every return path. DecodeWithStb reads only the header first and refuses an empty size or one
// ImageByteCount rejects, so the full decode never allocates beyond the bounds.
struct StbFree {
  void operator()(stbi_uc* data) const { stbi_image_free(data); }
};

bool IsGif(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 6 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
}

std::optional<TBitmap32> DecodeWithStb(std::span<const std::uint8_t> bytes, bool exact) {
  // stb_image takes the length as an int.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) return std::nullopt;
  std::optional<std::size_t> size = ImageByteCount(width, height);
  if (!size || *size == 0) return std::nullopt;
  std::unique_ptr<stbi_uc, StbFree> rgba(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4));
  if (!rgba) return std::nullopt;
  std::optional<TBitmap32> image = TBitmap32::Create(width, height);
  if (!image) return std::nullopt;
  bool hasAlpha = channels == 2 || channels == 4;
  std::span<std::uint8_t> out = image->Bytes();
  const stbi_uc* in = rgba.get();
  for (std::size_t i = 0; i < out.size(); i += 4) {
    // RGBA reordered to blue, green, red, alpha.
    out[i] = in[i + 2];
    out[i + 1] = in[i + 1];
    out[i + 2] = in[i];
    out[i + 3] = hasAlpha ? in[i + 3] : 255;
  }
  // Only the non-exact decode makes an image whose alpha is 0 everywhere opaque.
  if (!exact) OpaqueWhenNoAlpha(*image);
  return image;
}

}  // namespace

std::optional<TBitmap32> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (IsGif(bytes)) {
    // Only the first frame, composed over kPictureCanvas.
    std::optional<std::vector<TBitmap32>> frames = DecodeGifFrames(bytes, kPictureCanvas);
    if (!frames || frames->empty()) return std::nullopt;
    return std::move(frames->front());
  }
  return DecodeWithStb(bytes, false);
}

std::optional<TBitmap32> DecodePictureExact(std::span<const std::uint8_t> bytes) {
  if (IsGif(bytes)) return std::nullopt;
  return DecodeWithStb(bytes, true);
}

std::optional<Bytes> ReadPictureFileBytes(const std::string& path) {
  return ReadRegularFile(path, kMaxImageBytes);
}

std::optional<TBitmap32> LoadPictureFile(const std::string& path) {
  std::optional<Bytes> bytes = ReadPictureFileBytes(path);
  if (!bytes) return std::nullopt;
  return DecodePicture(*bytes);
}

bool HasGifExtension(const std::string& path) {
  // Shorter than ".gif" itself, so it cannot match.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".gif";
}

}  // namespace vrun
