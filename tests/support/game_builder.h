// Builds game files for tests, valid or damaged in one chosen way, using only the stream
// primitives and the section writers, so that a damaged field stands exactly where the
// reader will meet it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "resources/game_data.h"

namespace vrun::test {

struct GameTweaks {
  std::size_t magicOffset = kFirstDataOffset;
  std::int32_t headerVersion = kGameVersion;
  std::int32_t settingsVersion = kSettingsVersion;
  // Replaces the version integer written before section i.
  std::array<std::optional<std::int32_t>, 16> sectionVersions{};
  // Replaces the body written for section i (the bytes after its version).
  std::array<std::function<void(CStream&)>, 16> sectionBodies{};
  // Corrupts the bytes of the plain main block before it is scrambled.
  std::function<void(Bytes&)> mainBlock;
};

// A small valid game: one room in the order, a few resources, a constant.
GameData SmallGame();

Bytes BuildGameFile(const GameData& game, const GameTweaks& tweaks = {});

// Writes bytes to a fresh file in the test's temporary folder and returns its path.
std::string WriteTempFile(const std::string& name, const Bytes& bytes);

}  // namespace vrun::test
