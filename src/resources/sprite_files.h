// Sprites from files at run time: from a picture (a strip of frames, or every frame of a GIF)
// and from a sprite file (".zqspr"); and the writing of sprite files. Each loader returns
// whether it succeeded and leaves the sprite as the rules for a failed replace say: unchanged
// when the file is missing, is a GIF that does not decode or lacks the sprite-file magic;
// without frames when a picture does not decode or a sprite file's body is of another version.
#pragma once

#include <cstdint>
#include <string>

#include "resources/sprite.h"

namespace vrun {

inline constexpr std::int32_t kResourceFileMagic = 1234321;
inline constexpr const char* kSpriteFileExtension = ".zqspr";

struct SpritePictureOptions {
  std::int64_t frames = 1;  // side by side in the picture; ignored for GIF
  FrameTreatment treatment;
  std::int32_t xOrigin = 0;
  std::int32_t yOrigin = 0;
};

bool LoadSpriteFromPicture(CSprite& sprite, const std::string& path,
                           const SpritePictureOptions& options);
bool LoadSpriteFromSpriteFile(CSprite& sprite, const std::string& path);

// The mask settings a sprite file carries besides the frames.
struct SpriteFileMasks {
  MaskSettings settings;
  bool separate = false;
};
Bytes WriteSpriteFile(const CSprite& sprite, const SpriteFileMasks& masks);
// The same from bytes already read; the rules of LoadSpriteFromSpriteFile apply.
bool ReadSpriteFile(CSprite& sprite, std::span<const std::uint8_t> bytes);

}  // namespace vrun
