// The lines of `vpack info`: every setting as "name = value", then each table's size and its
// slots as "kind index = name", then the counts of the other sections.
#include <sstream>

#include "vpack/commands.h"
#include "vpack/describe_images.h"
#include "vpack/describe_objects.h"
#include "vpack/describe_rooms.h"
#include "vpack/describe_table.h"
#include "vpack/game_fields.h"
#include "vpack/project_io.h"

namespace vrun {

namespace {

// Passes the 16 guid bytes through a CStream to ToHexString, so the guid prints as hex text rather
// than as raw bytes.
std::string GuidText(const std::array<std::uint8_t, 16>& guid) {
  CStream stream(Bytes(guid.begin(), guid.end()));
  return ToHexString(stream);
}

// "name" (font "Arial" 12 bold, characters 32..127, sheet 256x64), or <empty>.
std::string DescribeFont(const std::optional<FontTable::Slot>& slot) {
  // An absent font slot prints <empty>, matching what DescribeTable prints for the other resource
  // kinds.
  if (!slot) return "<empty>";
  const CFont& font = slot->resource;
  std::string text = Quoted(slot->name) + " (";
  // A non-negative sprite index means the font is described by its sprite; otherwise it is
  // described by its system font name and size. For example, sprite -1, name "Arial" and size 12
  // give font "Arial" 12.
  text += font.sprite >= 0 ? "sprite " + std::to_string(font.sprite)
                           : "font " + Quoted(font.name) + " " + std::to_string(font.size);
  if (font.bold) text += " bold";
  if (font.italic) text += " italic";
  text += ", characters " + std::to_string(font.first) + ".." + std::to_string(font.last);
  text += ", sheet " + std::to_string(font.sheetWidth) + "x" + std::to_string(font.sheetHeight);
  return text + ")";
}

}  // namespace

// The lines follow a fixed order: the header values, the SettingFields entries, the setting
// images, then the tables. So output order is set by the entry order in SettingFields,
// SettingImages and ResourceKinds, and by the calls below.
std::vector<std::string> DescribeGame(const GameData& game) {
  std::vector<std::string> lines;
  auto add = [&](const std::string& name, const std::string& value) {
    lines.push_back(name + " = " + value);
  };
  auto flag = [](bool value) { return std::string(value ? "true" : "false"); };

  add("game id", std::to_string(game.gameId));
  add("guid", GuidText(game.guid));
  add("debug mode", flag(game.debugMode));
  add("last instance id", std::to_string(game.lastInstanceId));
  add("last tile id", std::to_string(game.lastTileId));
  add("d3dx file name", Quoted(game.d3dxFileName));
  add("d3dx library", std::to_string(game.d3dxLibrary.size()) + " bytes");
  // Each SettingField holds a member pointer inside a variant. The visitor reads that member from
  // game.settings and prints bools as true/false and every other type through std::to_string.
  for (const SettingField& setting : SettingFields()) {
    std::visit(
        [&](auto field) {
          const auto& value = game.settings.*field;
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, bool>) {
            add(setting.name, flag(value));
          } else {
            add(setting.name, std::to_string(value));
          }
        },
        setting.field);
  }
  // Setting images are optional byte blocks: a present image shows its size in bytes and a missing
  // one shows "none".
  for (const SettingImage& image : SettingImages()) {
    const std::optional<Bytes>& bytes = game.settings.*image.field;
    add(image.name, bytes ? std::to_string(bytes->size()) + " bytes" : "none");
  }

  add("extension packages", std::to_string(game.extensions.size()));
  add("constants", std::to_string(game.constants.size()));
  // Empty slots print <empty>. Filled slots print the quoted name only when kind.named is set, and
  // <unnamed> otherwise.
  for (const ResourceKind& kind : ResourceKinds()) {
    const RawResourceTable& table = game.*kind.table;
    add(kind.folder, std::to_string(table.slots.size()));
    for (std::size_t i = 0; i < table.slots.size(); ++i) {
      const auto& slot = table.slots[i];
      std::string value = !slot ? "<empty>" : kind.named ? Quoted(slot->name) : "<unnamed>";
      add(std::string(kind.folder) + " " + std::to_string(i), value);
    }
  }
  DescribeImageKinds(game, lines);
  add("fonts", std::to_string(game.fonts.slots.size()));
  for (std::size_t i = 0; i < game.fonts.slots.size(); ++i) {
    add("fonts " + std::to_string(i), DescribeFont(game.fonts.slots[i]));
  }
  DescribeRoomKinds(game, lines);
  DescribeObjectKinds(game, lines);
  add("included files", std::to_string(game.includedFiles.size()));
  add("library init code", std::to_string(game.libraryInitCode.size()));
  std::ostringstream order;
  // The count comes first, then the room ids separated by single blanks. For example, {2, 0, 1}
  // gives "room order = 3 (2 0 1)" and an empty order gives "0 ()".
  order << game.roomOrder.size() << " (";
  for (std::size_t i = 0; i < game.roomOrder.size(); ++i) {
    order << (i ? " " : "") << game.roomOrder[i];
  }
  order << ")";
  add("room order", order.str());
  return lines;
}

}  // namespace vrun
