// `vpack info` lines of sprites and backgrounds.
#include "vpack/describe_images.h"

#include "vpack/project_io.h"

namespace vrun {

namespace {

std::string Quoted(const std::string& name) {
  return Json(ToUtf8(name)).dump();
}

std::string Size(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

void DescribeImageKinds(const GameData& game, std::vector<std::string>& lines) {
  lines.push_back("sprites = " + std::to_string(game.sprites.slots.size()));
  for (std::size_t i = 0; i < game.sprites.slots.size(); ++i) {
    const auto& slot = game.sprites.slots[i];
    std::string text = "<empty>";
    if (slot) {
      const CSprite& sprite = slot->resource;
      text = Quoted(slot->name) + " (" + std::to_string(sprite.Count()) + " frames " +
             Size(sprite.Width(), sprite.Height()) + ", origin " + std::to_string(sprite.xOrigin) +
             "," + std::to_string(sprite.yOrigin) + ", " + std::to_string(sprite.masks.size()) +
             (sprite.separateMasks ? " separate masks)" : " mask)");
    }
    lines.push_back("sprites " + std::to_string(i) + " = " + text);
  }
  lines.push_back("backgrounds = " + std::to_string(game.backgrounds.slots.size()));
  for (std::size_t i = 0; i < game.backgrounds.slots.size(); ++i) {
    const auto& slot = game.backgrounds.slots[i];
    std::string text = "<empty>";
    if (slot) {
      text =
          Quoted(slot->name) + " (" + Size(slot->resource.Width(), slot->resource.Height()) + ")";
    }
    lines.push_back("backgrounds " + std::to_string(i) + " = " + text);
  }
}

}  // namespace vrun
