// CRoom: layer, view and tile access.
#include "resources/room.h"

#include <algorithm>

namespace vrun {

namespace {

// Negative indices are rejected before the unsigned comparison, so -1 cannot wrap into a huge
// valid-looking index.
template <typename T>
bool IsIndexOf(std::int64_t index, const T& items) {
  return index >= 0 && static_cast<std::uint64_t>(index) < items.size();
}

}  // namespace

CBack* CRoom::Layer(std::int64_t index) {
  return IsIndexOf(index, backgrounds) ? &backgrounds[static_cast<std::size_t>(index)] : nullptr;
}

CView* CRoom::View(std::int64_t index) {
  return IsIndexOf(index, views) ? &views[static_cast<std::size_t>(index)] : nullptr;
}

const RTile* CRoom::Tile(std::int64_t position) const {
  return IsIndexOf(position, tiles) ? &tiles[static_cast<std::size_t>(position)] : nullptr;
}

bool CRoom::SetTile(std::int64_t position, const RTile& tile) {
  if (!IsIndexOf(position, tiles)) return false;
  tiles[static_cast<std::size_t>(position)] = tile;
  return true;
}

void ApplyLayerStretch(CRoom& room, const BackgroundTable& backgrounds) {
  // Only the layers the record stored are stretched. The count is capped at the array size, so a
  // stored count above 8 cannot index past it.
  const std::int32_t stored = std::min<std::int32_t>(room.storedLayerCount, kRoomLayerCount);
  for (std::int32_t i = 0; i < stored; ++i) {
    CBack& layer = room.backgrounds[static_cast<std::size_t>(i)];
    const CBackground* background = backgrounds.Get(layer.backgroundIndex);
    if (!layer.stretch || !background) continue;
    // A zero-sized background is skipped rather than divided by. For example, a 640-wide room over
    // a 320-wide background gives an xscale of 2.
    if (background->Width() > 0) {
      layer.xscale = static_cast<double>(room.width) / background->Width();
    }
    if (background->Height() > 0) {
      layer.yscale = static_cast<double>(room.height) / background->Height();
    }
  }
}

std::int32_t CRoom::AddTile(RTile tile, std::int32_t& lastTileId) {
  // This is a pre-increment: with lastTileId at 100 the tile gets id 101, and the counter is left
  // at 101.
  tile.id = ++lastTileId;
  tiles.push_back(tile);
  return static_cast<std::int32_t>(tiles.size() - 1);
}

}  // namespace vrun
