// The names under which the project folder and `vpack info` show the game settings and the
// resource tables; one list each, so both always agree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "resources/game_data.h"

namespace vrun {

struct SettingField {
  const char* name;
  std::variant<bool CGameSettings::*, std::int32_t CGameSettings::*> field;
};
// Every scalar setting, in the order the game data stores them (the images are files).
const std::array<SettingField, 31>& SettingFields();

// A setting's optional BMP image and the file under settings/ that holds it.
struct SettingImage {
  const char* name;
  const char* fileName;
  std::optional<Bytes> CGameSettings::*field;
};
const std::array<SettingImage, 3>& SettingImages();

struct ResourceKind {
  const char* folder;  // also the kind's name in `vpack info`
  RawResourceTable GameData::*table;
  bool named;  // false for triggers, whose record carries its own name
};
// The tables kept as raw records, in the order of the game data (kinds with a reader of their
// own have files of their own).
std::span<const ResourceKind> ResourceKinds();

}  // namespace vrun
