// The tile list operations of a running room (see room_tiles.h).
#include "runtime/room_tiles.h"

#include <algorithm>

namespace vrun {

namespace {

// The tile's box with its scales ignored, as the finds by position see it.
bool HoldsExclusive(const RTile& tile, double x, double y) {
  return tile.x <= x && x < tile.x + tile.width && tile.y <= y && y < tile.y + tile.height;
}

// Same box as HoldsExclusive but with the right and bottom edges included. For a tile at x 0 with
// width 16, x 16 is held here but not there, so DeleteAt removes a tile at a point where FindAt
// does not find it.
bool HoldsInclusive(const RTile& tile, double x, double y) {
  return tile.x <= x && x <= tile.x + tile.width && tile.y <= y && y <= tile.y + tile.height;
}

}  // namespace

// Tries the remembered position first. Deletes and sorts can leave it pointing at another tile or
// past the end, so both the range and the id are checked before it is trusted. Only a hit in the
// full scan updates it.
RTile* CRoomTiles::Find(std::int32_t id) {
  // A remembered -1 becomes a huge value here, but the test below checks lastFound_ >= 0 before
  // this value is used.
  const auto remembered = static_cast<std::size_t>(lastFound_);
  if (lastFound_ >= 0 && remembered < tiles_.size() && tiles_[remembered].id == id) {
    return &tiles_[remembered];
  }
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    if (tiles_[i].id == id) {
      lastFound_ = static_cast<std::int32_t>(i);
      return &tiles_[i];
    }
  }
  return nullptr;
}

// push_back may reallocate, so pointers from Find and references from earlier Adds can dangle
// after this call.
RTile& CRoomTiles::Add(const RTile& tile) {
  tiles_.push_back(tile);
  return tiles_.back();
}

template <typename Match>
void CRoomTiles::DeleteWhere(Match match) {
  tiles_.erase(std::remove_if(tiles_.begin(), tiles_.end(), match), tiles_.end());
}

// Find only decides the return value. The removal then takes every tile with this id, not just the
// first, and keeps the others in order.
bool CRoomTiles::Delete(std::int32_t id) {
  if (Find(id) == nullptr) return false;
  DeleteWhere([id](const RTile& tile) { return tile.id == id; });
  return true;
}

std::int32_t CRoomTiles::FindAt(std::int32_t x, std::int32_t y, bool foreground) const {
  for (const RTile& tile : tiles_) {
    // Depth 0 counts as background here, while DeleteAt treats depth 0 as part of both layers.
    if (HoldsExclusive(tile, x, y) && (tile.depth < 0) == foreground) return tile.id;
  }
  return -1;
}

void CRoomTiles::DeleteAt(std::int32_t x, std::int32_t y, bool foreground) {
  DeleteWhere([&](const RTile& tile) {
    // A tile at depth 0 matches whichever layer is asked for.
    const bool layerMatches = foreground ? tile.depth <= 0 : tile.depth >= 0;
    return layerMatches && HoldsInclusive(tile, x, y);
  });
}

void CRoomTiles::SetLayerVisible(double depth, bool visible) {
  for (RTile& tile : tiles_) {
    // Exact double equality: a depth of 1000.0000001 is not layer 1000.
    if (tile.depth == depth) tile.visible = visible;
  }
}

void CRoomTiles::DeleteLayer(double depth) {
  DeleteWhere([depth](const RTile& tile) { return tile.depth == depth; });
}

void CRoomTiles::ShiftLayer(double depth, double dx, double dy) {
  for (RTile& tile : tiles_) {
    if (tile.depth != depth) continue;
    tile.x += dx;
    tile.y += dy;
  }
}

std::int32_t CRoomTiles::FindInLayer(double depth, double x, double y) const {
  for (const RTile& tile : tiles_) {
    if (tile.depth == depth && HoldsExclusive(tile, x, y)) return tile.id;
  }
  return -1;
}

void CRoomTiles::DeleteInLayerAt(double depth, double x, double y) {
  DeleteWhere([&](const RTile& tile) { return tile.depth == depth && HoldsExclusive(tile, x, y); });
}

void CRoomTiles::SetLayerDepth(double depth, double newDepth) {
  for (RTile& tile : tiles_) {
    if (tile.depth == depth) tile.depth = newDepth;
  }
}

void CRoomTiles::SortByDepth() {
  const auto deeper = [](const RTile& a, const RTile& b) { return a.depth > b.depth; };
  // The check leaves a list that is already in order untouched. stable_sort keeps equal depths in
  // their list order, which is the order they are drawn in.
  if (std::is_sorted(tiles_.begin(), tiles_.end(), deeper)) return;
  std::stable_sort(tiles_.begin(), tiles_.end(), deeper);
}

}  // namespace vrun
