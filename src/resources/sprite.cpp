// CSprite: frames, masks and the operations that change a sprite at run time.
#include "resources/sprite.h"

#include <algorithm>

#include "resources/picture_ops.h"

namespace vrun {

// Copies every field except textures, which are set to -1, one per frame.
CSprite& CSprite::operator=(const CSprite& other) {
  if (this == &other) return *this;
  frames = other.frames;
  xOrigin = other.xOrigin;
  yOrigin = other.yOrigin;
  boundingBox = other.boundingBox;
  masks = other.masks;
  separateMasks = other.separateMasks;
  // The copy's textures are made anew by whoever draws it.
  textures.assign(frames.size(), -1);
  return *this;
}

// Textures are left out of the comparison, so two sprites differing only in textures compare
// equal.
bool CSprite::operator==(const CSprite& other) const {
  return frames == other.frames && xOrigin == other.xOrigin && yOrigin == other.yOrigin &&
         boundingBox == other.boundingBox && masks == other.masks &&
         separateMasks == other.separateMasks;
}

// A sprite with no frames reports a size of 1 × 1.
std::int32_t CSprite::Width() const {
  return frames.empty() ? 1 : frames[0].Width();
}

std::int32_t CSprite::Height() const {
  return frames.empty() ? 1 : frames[0].Height();
}

// Wraps k modulo the frame count and folds negatives back into range. With 3 frames, k = 7 gives
// 1, and k = −1 gives −1 + 3 = 2. With no frames there is no index.
std::optional<std::size_t> CSprite::FrameIndex(std::int64_t k) const {
  if (frames.empty()) return std::nullopt;
  std::int64_t count = static_cast<std::int64_t>(frames.size());
  std::int64_t index = k % count;
  if (index < 0) index += count;
  return static_cast<std::size_t>(index);
}

const TBitmap32* CSprite::Frame(std::int64_t k) const {
  std::optional<std::size_t> index = FrameIndex(k);
  return index ? &frames[*index] : nullptr;
}

// A shared mask serves every frame. With separate masks, a frame without a mask of its own gets
// none.
const TMask* CSprite::MaskForFrame(std::int64_t k) const {
  std::optional<std::size_t> index = FrameIndex(k);
  if (!index || masks.empty()) return nullptr;
  if (!separateMasks) return &masks[0];
  return *index < masks.size() ? &masks[*index] : nullptr;
}

// Gives -1 when there are no frames or no texture entry for the wrapped index.
std::int32_t CSprite::TextureOfFrame(std::int64_t k) const {
  std::optional<std::size_t> index = FrameIndex(k);
  if (!index || *index >= textures.size()) return -1;
  return textures[*index];
}

void CSprite::Reset() {
  *this = CSprite();
}

void CSprite::ComputeBoundingBox() {
  if (frames.empty() || masks.empty()) {
    boundingBox = RBox{};
    return;
  }
  if (!separateMasks) {
    boundingBox = masks[0].box;
    return;
  }
  // The box starts inverted (left and top at the far edge, right and bottom at 0), so every mask
  // widens it. In a 32 × 32 sprite, masks boxed (4,4,10,10) and (2,6,8,12) give (2,4,10,12).
  RBox box{Width() - 1, Height() - 1, 0, 0};
  for (const TMask& mask : masks) {
    box.left = std::min(box.left, mask.box.left);
    box.top = std::min(box.top, mask.box.top);
    box.right = std::max(box.right, mask.box.right);
    box.bottom = std::max(box.bottom, mask.box.bottom);
  }
  boundingBox = box;
}

// Separate masks get one mask per frame. Otherwise frame 0's mask is merged with the mask of each
// later frame. The bounding box is recomputed at the end.
void CSprite::RebuildMasks(bool separate, const MaskSettings& settings) {
  masks.clear();
  separateMasks = separate;
  if (frames.empty()) {
    boundingBox = RBox{};
    return;
  }
  if (separate) {
    masks.reserve(frames.size());
    for (const TBitmap32& frame : frames)
      masks.push_back(BuildMask(frame, settings));
  } else {
    masks.push_back(BuildMask(frames[0], settings));
    for (std::size_t i = 1; i < frames.size(); ++i) {
      MergeMask(masks[0], BuildMask(frames[i], settings), settings);
    }
  }
  ComputeBoundingBox();
}

void CSprite::MakeFromBitmap(TBitmap32 image, FrameTreatment treatment, std::int32_t x,
                             std::int32_t y) {
  // Reset clears every earlier frame, so the sprite ends with this one frame, one texture entry of
  // -1 and a shared mask.
  Reset();
  TreatFrame(image, treatment.removeBackground, treatment.smoothEdges);
  frames.push_back(std::move(image));
  textures.assign(1, -1);
  xOrigin = x;
  yOrigin = y;
  RebuildMasks(false, kDefaultMaskSettings);
}

void CSprite::AddFrame(TBitmap32 image, FrameTreatment treatment) {
  TreatFrame(image, treatment.removeBackground, treatment.smoothEdges);
  // The first frame sets the sprite's size, and every later frame is resized to it.
  if (!frames.empty()) image = ResizeImage(image, Width(), Height());
  frames.push_back(std::move(image));
  textures.resize(frames.size(), -1);
  // Keeps the sprite's current choice of shared or separate masks.
  RebuildMasks(separateMasks, kDefaultMaskSettings);
}

void CSprite::MergeWith(const CSprite& other) {
  // The other sprite may be this one: take the frames before adding any.
  std::vector<TBitmap32> added = other.frames;
  for (TBitmap32& frame : added) {
    // As in AddFrame, incoming frames take the size of the first frame.
    if (!frames.empty()) frame = ResizeImage(frame, Width(), Height());
    frames.push_back(std::move(frame));
  }
  textures.resize(frames.size(), -1);
  RebuildMasks(separateMasks, kDefaultMaskSettings);
}

// Each frame uses the other sprite's frame at i modulo its count. For example, 5 frames against 2
// sources use sources 0, 1, 0, 1, 0. All textures are reset afterwards.
void CSprite::SetAlphaFrom(const CSprite& other) {
  if (other.frames.empty()) return;
  std::vector<TBitmap32> sources = other.frames;  // the other sprite may be this one
  for (std::size_t i = 0; i < frames.size(); ++i) {
    MultiplyAlphaByBrightness(frames[i], sources[i % sources.size()]);
  }
  textures.assign(frames.size(), -1);
}

bool ReadSpriteRecord(CStream& stream, CSprite& sprite) {
  if (stream.ReadInteger() != kSpriteRecordVersion) return false;
  CSprite read;
  read.xOrigin = stream.ReadInteger();
  read.yOrigin = stream.ReadInteger();
  // Every image record takes at least its version, width and height.
  std::size_t count = ReadItemCount(stream, 12);
  // The reservation is capped at 1024, so a large stored count reserves no more than that ahead of
  // the image records actually read.
  read.frames.reserve(std::min<std::size_t>(count, 1024));
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadImageRecord(stream, read.frames.emplace_back())) return false;
  }
  read.separateMasks = stream.ReadBoolean();
  // A sprite without frames stores no masks. Otherwise there is one mask per frame, or a single
  // shared mask.
  if (count > 0) {
    std::size_t maskCount = read.separateMasks ? count : 1;
    read.masks.reserve(std::min<std::size_t>(maskCount, 1024));
    for (std::size_t i = 0; i < maskCount; ++i) {
      if (!ReadMaskRecord(stream, read.masks.emplace_back())) return false;
    }
  }
  // Read sprites start with no textures, one -1 per frame.
  read.textures.assign(read.frames.size(), -1);
  read.ComputeBoundingBox();
  sprite = std::move(read);
  return true;
}

void WriteSpriteRecord(CStream& stream, const CSprite& sprite) {
  stream.WriteInteger(kSpriteRecordVersion);
  stream.WriteInteger(sprite.xOrigin);
  stream.WriteInteger(sprite.yOrigin);
  stream.WriteInteger(sprite.Count());
  for (const TBitmap32& frame : sprite.frames)
    WriteImageRecord(stream, frame);
  stream.WriteBoolean(sprite.separateMasks);
  // No masks follow when there are no frames, which matches the reader.
  if (sprite.frames.empty()) return;
  std::size_t maskCount = sprite.separateMasks ? sprite.frames.size() : 1;
  for (std::size_t i = 0; i < maskCount; ++i) {
    // A sprite changed in memory may lack masks; an empty mask keeps the record readable.
    WriteMaskRecord(stream, i < sprite.masks.size() ? sprite.masks[i] : TMask{});
  }
}

}  // namespace vrun
