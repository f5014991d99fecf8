// `vpack info` lines of sprites and backgrounds.
#include "vpack/describe_images.h"

#include "vpack/describe_table.h"

namespace vrun {

namespace {

// Joins width and height as WxH, so 32 and 16 give "32x16".
std::string Size(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// "spr_player" (4 frames 32x32, origin 16,16, 1 mask)
std::string SpriteSummary(const SpriteTable::Slot& slot) {
  const CSprite& sprite = slot.resource;
  // The frame count and size come from CSprite's Count, Width and Height. The mask wording depends
  // on separateMasks, so 3 masks give "3 separate masks)" when it is set and "3 mask)" when it is
  // not.
  return Quoted(slot.name) + " (" + std::to_string(sprite.Count()) + " frames " +
         Size(sprite.Width(), sprite.Height()) + ", origin " + std::to_string(sprite.xOrigin) +
         "," + std::to_string(sprite.yOrigin) + ", " + std::to_string(sprite.masks.size()) +
         (sprite.separateMasks ? " separate masks)" : " mask)");
}

std::string BackgroundSummary(const BackgroundTable::Slot& slot) {
  return Quoted(slot.name) + " (" + Size(slot.resource.Width(), slot.resource.Height()) + ")";
}

}  // namespace

// Sprite lines always come before background lines.
void DescribeImageKinds(const GameData& game, std::vector<std::string>& lines) {
  DescribeTable("sprites", game.sprites, SpriteSummary, lines);
  DescribeTable("backgrounds", game.backgrounds, BackgroundSummary, lines);
}

}  // namespace vrun
