// Choosing an instance's collision mask and its mapping onto the room.
#include "runtime/mask_placement.h"

#include <algorithm>
#include <numbers>

#include "script/real_to_int.h"

namespace vrun {

namespace {

// Positions far outside any room still map without overflow: no mask reaches that far.
constexpr std::int64_t kPositionLimit = std::int64_t{1} << 40;

std::int64_t RoomPixel(double coordinate) {
  return std::clamp(RoundToInt64(coordinate), -kPositionLimit, kPositionLimit);
}

}  // namespace

const TMask* CollisionMask(const CInstance& instance) {
  const CSprite* sprite = instance.MaskSprite();
  if (sprite == nullptr || sprite->Count() == 0) return nullptr;
  return sprite->MaskForFrame(FloorToInt64(instance.image_index));
}

CMaskPlacement::CMaskPlacement(const CInstance& instance, const TMask& mask, bool rotated)
    : mask_(mask),
      x_(RoomPixel(instance.x())),
      y_(RoomPixel(instance.y())),
      scaleX_(instance.image_xscale()),
      scaleY_(instance.image_yscale()) {
  const CSprite* sprite = instance.MaskSprite();
  originX_ = sprite != nullptr ? sprite->xOrigin : 0;
  originY_ = sprite != nullptr ? sprite->yOrigin : 0;
  if (rotated || instance.image_angle() != 0) {
    mapping_ = Mapping::Rotated;
    const double radians = -instance.image_angle() * std::numbers::pi / 180.0;
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
  } else if (scaleX_ == 1 && scaleY_ == 1) {
    mapping_ = Mapping::Plain;
  } else {
    mapping_ = Mapping::Scaled;
  }
}

}  // namespace vrun
