// CRunRoom: the run-time copy of a room, made when the room is entered: its fields, layers,
// views and tiles (changed freely by the game while it runs) and the instance lists of the
// instances living in it.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/room.h"
#include "runtime/instance_lists.h"

namespace vrun {

struct CRunRoom {
  CRunRoom(std::int32_t roomIndex, const CRoom& definition, const InstanceTables& tables)
      : index(roomIndex), room(definition), instances(std::make_unique<CInstanceLists>(tables)) {}

  std::int32_t index = -1;
  CRoom room;
  std::unique_ptr<CInstanceLists> instances;
  // The position in room.tiles of the tile found last by id, tried first by the next search.
  std::int32_t lastFoundTile = -1;
};

}  // namespace vrun
