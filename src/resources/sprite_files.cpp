// Loading sprites from pictures and sprite files, and writing sprite files.
#include "resources/sprite_files.h"

#include <filesystem>

#include "resources/picture_load.h"
#include "resources/picture_ops.h"

namespace vrun {

namespace {

// Treatment runs before the masks are built, so the masks are made from the treated pixels. The
// frames are moved in after Reset and given one texture entry each, set to -1, to match the frame
// count. The origin comes from the options. The masks are rebuilt shared rather than separate,
// using the default settings, and RebuildMasks also recomputes the bounding box.
void FinishFromFile(CSprite& sprite, std::vector<TBitmap32> frames,
                    const SpritePictureOptions& options) {
  for (TBitmap32& frame : frames) {
    TreatFrame(frame, options.treatment.removeBackground, options.treatment.smoothEdges);
  }
  sprite.Reset();
  sprite.frames = std::move(frames);
  sprite.textures.assign(sprite.frames.size(), -1);
  sprite.xOrigin = options.xOrigin;
  sprite.yOrigin = options.yOrigin;
  sprite.RebuildMasks(false, kDefaultMaskSettings);
}

// The error_code overload never throws. A missing path, a directory or a failed query all give
// false.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool LoadSpriteFromPicture(CSprite& sprite, const std::string& path,
                           const SpritePictureOptions& options) {
  // A missing file returns before anything is read, so the sprite is left unchanged.
  if (!FileExists(path)) return false;
  std::optional<Bytes> bytes = ReadPictureFileBytes(path);
  // A GIF keeps every decoded frame and ignores options.frames. A failed read or decode returns
  // false before the sprite is touched.
  if (HasGifExtension(path)) {
    std::optional<std::vector<TBitmap32>> frames;
    if (bytes) frames = DecodeGifFrames(*bytes);
    if (!frames) return false;
    FinishFromFile(sprite, std::move(*frames), options);
    return true;
  }
  std::optional<TBitmap32> picture;
  if (bytes) picture = DecodePicture(*bytes);
  // Unlike the GIF path, a picture that cannot be read or decoded leaves the sprite without
  // frames.
  if (!picture) {
    sprite.Reset();
    return false;
  }
  // The picture is cut into options.frames frames before the shared finishing step.
  FinishFromFile(sprite, SplitStrip(*picture, options.frames), options);
  return true;
}

// The layout is the magic integer, then a compressed body holding the version, origin, frame
// count, image records and mask settings. Everything is read into a local sprite, so a rejected
// image, short data or an allocation failure returns false with the target unchanged. A body of
// another version resets the target instead.
bool ReadSpriteFile(CSprite& sprite, std::span<const std::uint8_t> bytes) {
  try {
    CStream file(Bytes(bytes.begin(), bytes.end()));
    if (file.ReadInteger() != kResourceFileMagic) return false;
    CStream body = file.ReadCompressedSubStream();
    if (body.ReadInteger() != kSpriteRecordVersion) {
      sprite.Reset();
      return false;
    }
    CSprite read;
    read.xOrigin = body.ReadInteger();
    read.yOrigin = body.ReadInteger();
    std::size_t count = ReadItemCount(body, 12);
    for (std::size_t i = 0; i < count; ++i) {
      TBitmap32& frame = read.frames.emplace_back();
      // A rejected image record returns false while the target has not been touched.
      if (!ReadImageRecord(body, frame)) return false;
      FillTransparentColours(frame);
    }
    // These fields must be read in the order WriteSpriteFile writes them: shape, tolerance, the
    // separate flag, box kind, then left, right, bottom and top.
    SpriteFileMasks masks;
    masks.settings.shape = static_cast<MaskShape>(body.ReadInteger());
    masks.settings.tolerance = body.ReadInteger();
    masks.separate = body.ReadBoolean();
    masks.settings.boxKind = static_cast<MaskBoxKind>(body.ReadInteger());
    masks.settings.manualBox.left = body.ReadInteger();
    masks.settings.manualBox.right = body.ReadInteger();
    masks.settings.manualBox.bottom = body.ReadInteger();
    masks.settings.manualBox.top = body.ReadInteger();
    // The textures are sized to the frame count before the masks are rebuilt, matching what
    // FinishFromFile does.
    read.textures.assign(read.frames.size(), -1);
    read.RebuildMasks(masks.separate, masks.settings);
    sprite = std::move(read);
    return true;
  } catch (const StreamError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// A file that exists but cannot be read also gives false, with the sprite unchanged.
bool LoadSpriteFromSpriteFile(CSprite& sprite, const std::string& path) {
  if (!FileExists(path)) return false;
  std::optional<Bytes> bytes = ReadPictureFileBytes(path);
  return bytes && ReadSpriteFile(sprite, *bytes);
}

// This mirrors ReadSpriteFile field for field. The mask settings are passed in because the sprite
// holds only the built masks, not the settings that made them.
Bytes WriteSpriteFile(const CSprite& sprite, const SpriteFileMasks& masks) {
  CStream body;
  body.WriteInteger(kSpriteRecordVersion);
  body.WriteInteger(sprite.xOrigin);
  body.WriteInteger(sprite.yOrigin);
  body.WriteInteger(sprite.Count());
  for (const TBitmap32& frame : sprite.frames)
    WriteImageRecord(body, frame);
  body.WriteInteger(static_cast<std::int32_t>(masks.settings.shape));
  body.WriteInteger(masks.settings.tolerance);
  body.WriteBoolean(masks.separate);
  body.WriteInteger(static_cast<std::int32_t>(masks.settings.boxKind));
  body.WriteInteger(masks.settings.manualBox.left);
  body.WriteInteger(masks.settings.manualBox.right);
  body.WriteInteger(masks.settings.manualBox.bottom);
  body.WriteInteger(masks.settings.manualBox.top);
  CStream file;
  file.WriteInteger(kResourceFileMagic);
  file.WriteCompressedSubStream(body.Content());
  return file.TakeContent();
}

}  // namespace vrun
