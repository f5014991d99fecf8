// Sprites in the project folder: sprites/index.json lists the slots, each sprite has a JSON
// file of its properties and one PNG per frame. Masks are written as the settings that rebuild
// them whenever some settings do; only masks no settings can rebuild (edited or damaged data)
// are stored, as a black-and-white PNG each.
#include <array>

#include "vpack/project_images.h"
#include "vpack/project_parts.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "sprites";

// The numbers are cast straight to MaskShape and MaskBoxKind, so each number must match that
// enum's value.
constexpr std::pair<std::int32_t, const char*> kShapeNames[] = {
    {0, "precise"}, {1, "rectangle"}, {2, "disk"}, {3, "diamond"}};
constexpr std::pair<std::int32_t, const char*> kBoxNames[] = {
    {0, "automatic"}, {1, "full"}, {2, "manual"}};

// The masks are rebuilt from the frames on a fresh sprite and compared with the stored masks. Only
// an exact match counts.
bool RebuildsTo(const CSprite& sprite, const MaskSettings& settings) {
  CSprite rebuilt;
  rebuilt.frames = sprite.frames;
  rebuilt.RebuildMasks(sprite.separateMasks, settings);
  return rebuilt.masks == sprite.masks;
}

// The lowest alpha of a pixel whose precise bit is set, less one: the tolerance a precise mask
// was most likely built with when it was not 0.
std::int32_t ToleranceGuess(const CSprite& sprite) {
  // Only the first frame and the first mask are examined, over the overlap of their sizes. For
  // example, set bits over alphas 200 and 130 give 130 and a guess of 129. With no set bit the
  // result is 255.
  const TMask& mask = sprite.masks[0];
  const TBitmap32& frame = sprite.frames[0];
  std::int32_t lowest = 256;
  for (std::int32_t y = 0; y < std::min(mask.height, frame.Height()); ++y)
    for (std::int32_t x = 0; x < std::min(mask.width, frame.Width()); ++x)
      if (mask.Bit(x, y)) lowest = std::min<std::int32_t>(lowest, frame.Pixel(x, y).a);
  return lowest - 1;
}

// Settings that rebuild exactly the sprite's masks, or none.
std::optional<MaskSettings> RebuildingSettings(const CSprite& sprite) {
  // With no frames, default settings are returned, but WriteSprite writes no mask member in that
  // case. Frames with no masks cannot be rebuilt, so they lead to the stored form.
  if (sprite.frames.empty()) return MaskSettings{};
  if (sprite.masks.empty()) return std::nullopt;
  // Tolerance 0 is always tried. The guess is added only when it is between 1 and 254, so a
  // no-set-bit result of 255 is dropped.
  std::vector<std::int32_t> tolerances = {0};
  std::int32_t guess = ToleranceGuess(sprite);
  if (guess > 0 && guess < 255) tolerances.push_back(guess);
  // The search runs shape, then box, then tolerance, and the first match wins, so the same sprite
  // always gets the same settings. The skip below leaves at most 18 of the 24 combinations to
  // rebuild.
  for (std::int32_t shape = 0; shape <= 3; ++shape) {
    for (std::int32_t box = 0; box <= 2; ++box) {
      for (std::int32_t tolerance : tolerances) {
        // Only the automatic box and the precise shape look at the tolerance.
        if (tolerance != 0 && shape != 0 && box != 0) continue;
        MaskSettings settings{static_cast<MaskShape>(shape), static_cast<MaskBoxKind>(box),
                              tolerance, box == 2 ? sprite.masks[0].box : RBox{}};
        if (RebuildsTo(sprite, settings)) return settings;
      }
    }
  }
  return std::nullopt;
}

// Frames are written as "<base>.<k>.png", and whatever WriteImageFile returns is recorded in the
// list. The JSON file name is returned for the index.
Json WriteSprite(const CSprite& sprite, const fs::path& folder, const std::string& base) {
  Json json = Json::object();
  json["xOrigin"] = sprite.xOrigin;
  json["yOrigin"] = sprite.yOrigin;
  Json frames = Json::array();
  for (std::size_t k = 0; k < sprite.frames.size(); ++k) {
    frames.push_back(
        WriteImageFile(sprite.frames[k], folder, base + "." + std::to_string(k) + ".png"));
  }
  json["frames"] = std::move(frames);
  json["separateMasks"] = sprite.separateMasks;
  if (std::optional<MaskSettings> settings = RebuildingSettings(sprite)) {
    // With no frames, no mask member is written. The reader then rebuilds with default settings,
    // which gives the same result as above.
    if (!sprite.frames.empty()) {
      Json mask = Json::object();
      mask["shape"] = NamedIntToJson(static_cast<std::int32_t>(settings->shape), kShapeNames);
      mask["box"] = NamedIntToJson(static_cast<std::int32_t>(settings->boxKind), kBoxNames);
      mask["tolerance"] = settings->tolerance;
      if (settings->boxKind == MaskBoxKind::Manual) {
        mask["left"] = settings->manualBox.left;
        mask["top"] = settings->manualBox.top;
        mask["right"] = settings->manualBox.right;
        mask["bottom"] = settings->manualBox.bottom;
      }
      json["mask"] = std::move(mask);
    }
  } else {
    // This path is reached only when no settings reproduce the masks. Each mask is stored as
    // "<base>.mask<k>.png".
    Json masks = Json::array();
    for (std::size_t k = 0; k < sprite.masks.size(); ++k) {
      masks.push_back(
          WriteMaskFiles(sprite.masks[k], folder, base + ".mask" + std::to_string(k) + ".png"));
    }
    json["masks"] = std::move(masks);
  }
  WriteJsonFile(folder / (base + ".json"), json);
  return base + ".json";
}

// Every member defaults to 0. The manual box is read even for other box kinds, and each of its
// members is optional.
MaskSettings ReadMaskSettings(const Json& value, const std::string& where) {
  JsonFields fields(value, where);
  MaskSettings settings;
  settings.shape = static_cast<MaskShape>(fields.NamedInt("shape", kShapeNames, 0));
  settings.boxKind = static_cast<MaskBoxKind>(fields.NamedInt("box", kBoxNames, 0));
  settings.tolerance = fields.Int("tolerance", 0);
  settings.manualBox.left = fields.Int("left", 0);
  settings.manualBox.top = fields.Int("top", 0);
  settings.manualBox.right = fields.Int("right", 0);
  settings.manualBox.bottom = fields.Int("bottom", 0);
  fields.Finish();
  return settings;
}

CSprite ReadSprite(const fs::path& folder, const std::string& fileName) {
  std::string where = std::string(kFolder) + "/" + fileName;
  Json json = ReadJsonFile(folder / fileName, where);  // JsonFields keeps a reference to it
  JsonFields fields(json, where);
  CSprite sprite;
  sprite.xOrigin = fields.Int("xOrigin", 0);
  sprite.yOrigin = fields.Int("yOrigin", 0);
  if (const Json* frames = fields.Member("frames")) {
    if (!frames->is_array()) {
      throw ProjectError(fields.Where("frames") + ": expected a list of image files in brackets");
    }
    for (std::size_t k = 0; k < frames->size(); ++k) {
      sprite.frames.push_back(ReadImageFile(
          (*frames)[k], fields.Where("frames") + "[" + std::to_string(k) + "]", folder, kFolder));
    }
  }
  sprite.separateMasks = fields.Bool("separateMasks", false);
  const Json* stored = fields.Member("masks");
  const Json* settings = fields.Member("mask");
  // The two forms exclude each other, so giving both throws rather than letting one win silently.
  if (stored && settings) {
    throw ProjectError(where + ": give either \"mask\" (settings) or \"masks\" (stored), not both");
  }
  if (stored) {
    // For example, 4 frames with separateMasks false expect 1 mask, the same 4 frames with
    // separateMasks true expect 4, and no frames expect 0.
    std::size_t expected = sprite.frames.empty()  ? 0
                           : sprite.separateMasks ? sprite.frames.size()
                                                  : 1;
    if (!stored->is_array() || stored->size() != expected) {
      throw ProjectError(fields.Where("masks") + ": expected a list of " +
                         std::to_string(expected) +
                         " masks (one per frame with separate masks, else one)");
    }
    for (std::size_t k = 0; k < stored->size(); ++k) {
      sprite.masks.push_back(ReadMaskFiles(
          (*stored)[k], fields.Where("masks") + "[" + std::to_string(k) + "]", folder, kFolder));
    }
    // Both branches reset textures to -1, one entry per frame.
    sprite.textures.assign(sprite.frames.size(), -1);
    sprite.ComputeBoundingBox();
  } else {
    MaskSettings rebuild =
        settings ? ReadMaskSettings(*settings, fields.Where("mask")) : MaskSettings{};
    sprite.textures.assign(sprite.frames.size(), -1);
    // With no "mask" member, default MaskSettings are used, as the writer assumes when it leaves
    // the member out for a sprite with no frames.
    sprite.RebuildMasks(sprite.separateMasks, rebuild);
  }
  fields.Finish();
  return sprite;
}

}  // namespace

void WriteSprites(const GameData& game, const fs::path& root) {
  fs::path folder = root / kFolder;
  WriteTableFolder(game.sprites, folder, true, "file",
                   [&](const SpriteTable::Slot& slot, std::size_t i) {
                     // The base name has no extension. WriteSprite adds the frame, mask and
                     // ".json" suffixes itself.
                     return WriteSprite(slot.resource, folder, IndexedFileName(i, slot.name, ""));
                   });
}

void ReadSprites(const fs::path& root, GameData& game) {
  fs::path folder = root / kFolder;
  ReadTableFolder(folder, kFolder, true, "file", game.sprites,
                  [&](SpriteTable::Slot& slot, const std::string& fileName) {
                    slot.resource = ReadSprite(folder, fileName);
                  });
}

}  // namespace vrun
