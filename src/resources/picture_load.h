// Pictures loaded at run time: PNG, BMP and JPEG through stb_image, GIF through our own decoder
// (its frames, composed with the disposal rules the sprite loader needs). Files come from
// outside the game: sizes are bounded before anything is allocated, and a damaged file decodes
// to nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resources/bitmap32.h"

namespace vrun {

// Canvas colours behind pictures: behind a single picture, and behind the frames of a GIF
// loaded as a sprite.
inline constexpr Bgra kPictureCanvas{255, 255, 254, 0};
inline constexpr Bgra kGifFrameCanvas{0, 128, 64, 0};

// One picture: the first frame for a GIF. Pixels keep the file's colours and alpha; a picture
// that has no alpha at all is opaque.
std::optional<TBitmap32> DecodePicture(std::span<const std::uint8_t> bytes);
std::optional<TBitmap32> LoadPictureFile(const std::string& path);
// A PNG, BMP or JPEG exactly as stored: alpha as the file has it, even when every pixel's is 0
// (the project folder keeps frames this way). Pictures without alpha are opaque.
std::optional<TBitmap32> DecodePictureExact(std::span<const std::uint8_t> bytes);

// Every frame of a GIF on a canvas of the logical screen's size (at least 1 × 1) filled with
// `canvas`: each frame is painted over the canvas, copied out, and the canvas filled again
// unless the frame asked for no disposal. Frames are opaque. None when the bytes are not a GIF
// this decoder can read.
std::optional<std::vector<TBitmap32>> DecodeGifFrames(std::span<const std::uint8_t> bytes,
                                                      Bgra canvas = kGifFrameCanvas);

// True when the file name ends in ".gif", in any case.
bool HasGifExtension(const std::string& path);

// The whole file, or none when it cannot be read or is larger than an image may be.
std::optional<Bytes> ReadPictureFileBytes(const std::string& path);

}  // namespace vrun
