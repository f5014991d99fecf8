// The tile list of a running room: finding a tile by id (the position found last is tried
// first), adding and deleting with the order of the others kept, the layer operations on every
// tile of one depth, the finds by position, and the stable depth sort that drawing uses.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/room.h"

namespace vrun {

class CRoomTiles {
 public:
  // `lastFound` is the room's remembered position (-1 at first).
  CRoomTiles(std::vector<RTile>& tiles, std::int32_t& lastFound)
      : tiles_(tiles), lastFound_(lastFound) {}

  // The tile with this id, or null. A found position is remembered for the next search.
  RTile* Find(std::int32_t id);
  // Appends a tile; it gives the id the caller chose.
  RTile& Add(const RTile& tile);
  // False when no tile has the id.
  bool Delete(std::int32_t id);

  // tile_find: the first tile in list order whose box (scales ignored) holds (x, y), right and
  // bottom edges excluded, and whose depth is below 0 exactly when `foreground`.
  std::int32_t FindAt(std::int32_t x, std::int32_t y, bool foreground) const;
  // tile_delete_at: deletes every tile whose box holds (x, y) edges included, with depth <= 0
  // for the foreground and >= 0 otherwise.
  void DeleteAt(std::int32_t x, std::int32_t y, bool foreground);

  // The layer operations act on every tile whose depth equals `depth` exactly.
  void SetLayerVisible(double depth, bool visible);
  void DeleteLayer(double depth);
  void ShiftLayer(double depth, double dx, double dy);
  std::int32_t FindInLayer(double depth, double x, double y) const;
  void DeleteInLayerAt(double depth, double x, double y);
  void SetLayerDepth(double depth, double newDepth);

  // Sorts by depth, largest first, keeping the order of equal depths; nothing moves when the
  // list already is in order.
  void SortByDepth();

 private:
  template <typename Match>
  void DeleteWhere(Match match);

  std::vector<RTile>& tiles_;
  std::int32_t& lastFound_;
};

}  // namespace vrun
