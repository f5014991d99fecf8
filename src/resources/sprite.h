// CSprite: a sprite's frames, origin, collision masks and bounding box; its stored record and
// the operations that change it at run time. Frame indices wrap (negative ones too), so any
// index picks a frame once there is one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resources/bitmap32.h"
#include "resources/mask.h"
#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kSpriteNamePrefix = "__newsprite";
inline constexpr std::int32_t kSpriteRecordVersion = 800;

// What the image operations do to a frame as it comes in from a file or a bitmap.
struct FrameTreatment {
  bool removeBackground = false;
  bool smoothEdges = false;
};

class CSprite {
 public:
  std::vector<TBitmap32> frames;
  std::int32_t xOrigin = 0;
  std::int32_t yOrigin = 0;
  RBox boundingBox;
  std::vector<TMask> masks;  // one per frame when separate, else one; none without frames
  bool separateMasks = false;
  // Device texture of each frame, made by the graphics layer; -1 for none. Not part of the
  // sprite's value: copies and comparisons leave it out.
  std::vector<std::int32_t> textures;

  CSprite() = default;
  CSprite(const CSprite& other) { *this = other; }
  CSprite& operator=(const CSprite& other);
  CSprite(CSprite&&) = default;
  CSprite& operator=(CSprite&&) = default;

  std::int32_t Count() const { return static_cast<std::int32_t>(frames.size()); }
  // Those of frame 0; 1 and 1 without frames.
  std::int32_t Width() const;
  std::int32_t Height() const;

  // Frame k modulo the count (into 0..count-1, also for negative k); none without frames.
  std::optional<std::size_t> FrameIndex(std::int64_t k) const;
  const TBitmap32* Frame(std::int64_t k) const;
  const TMask* MaskForFrame(std::int64_t k) const;
  std::int32_t TextureOfFrame(std::int64_t k) const;

  void Reset();
  void ComputeBoundingBox();
  // Replaces every mask and recomputes the bounding box.
  void RebuildMasks(bool separate, const MaskSettings& settings);

  // The sprite becomes this one frame, treated as a frame from an image file.
  void MakeFromBitmap(TBitmap32 image, FrameTreatment treatment, std::int32_t xOrigin,
                      std::int32_t yOrigin);
  // Appends the frame, treated and resized to the sprite's size.
  void AddFrame(TBitmap32 image, FrameTreatment treatment);
  // Appends copies of the other sprite's frames, resized to this sprite's size.
  void MergeWith(const CSprite& other);
  // Multiplies each frame's alpha by the brightness of the other sprite's matching frame.
  void SetAlphaFrom(const CSprite& other);

  bool operator==(const CSprite& other) const;
};

// The masks that frames loaded from files and bitmaps get.
inline constexpr MaskSettings kDefaultMaskSettings{};

// False when the record or one of its images or masks has a wrong version, a bad size or more
// masks than its frames allow; short data throws StreamError. The sprite is replaced only on
// success.
bool ReadSpriteRecord(CStream& stream, CSprite& sprite);
void WriteSpriteRecord(CStream& stream, const CSprite& sprite);

using SpriteTable = ResourceTable<CSprite>;

}  // namespace vrun
