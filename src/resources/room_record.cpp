// The stored room record. Layer positions and speeds, tile positions and depths are doubles in
// memory but integers in the record.
#include <limits>

#include "resources/picture_math.h"
#include "resources/room.h"

namespace vrun {

namespace {

// These are the fewest bytes each stored item can take, counted at four bytes a field. They let a
// count be rejected when the remaining data could not hold that many items.
constexpr std::size_t kStoredLayerBytes = 10 * 4;
constexpr std::size_t kStoredViewBytes = 14 * 4;
constexpr std::size_t kStoredInstanceBytes = 5 * 4;
constexpr std::size_t kStoredTileBytes = 9 * 4;

// Bounded by the int32 limits passed in, so a double beyond that range cannot overflow the cast.
std::int32_t StoredInteger(double value) {
  return static_cast<std::int32_t>(RoundHalfEvenClamped(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A stored layer or view count: at most 8 (more rejects the record); negative means none.
bool ReadSlotCount(CStream& stream, std::size_t capacity, std::size_t bytesEach,
                   std::int32_t& stored, std::size_t& count) {
  // `stored` keeps the raw value, negatives included, so that WriteRoomRecord writes the same
  // count back.
  stored = stream.ReadInteger();
  if (stored > static_cast<std::int32_t>(capacity)) return false;
  // A negative count reads no items. For example, -3 gives a count of 0 while storedLayerCount
  // stays -3.
  count = stored > 0 ? static_cast<std::size_t>(stored) : 0;
  // Compares by division so that count × bytesEach cannot overflow. Running out of data throws
  // StreamError instead of returning false.
  if (count > stream.Remaining() / bytesEach) throw StreamError("room record cut short");
  return true;
}

void ReadLayer(CStream& stream, CBack& layer) {
  layer.visible = stream.ReadBoolean();
  layer.foreground = stream.ReadBoolean();
  layer.backgroundIndex = stream.ReadInteger();
  // The stored integers become doubles in memory; the write side rounds them back through
  // StoredInteger.
  layer.x = stream.ReadInteger();
  layer.y = stream.ReadInteger();
  layer.htiled = stream.ReadBoolean();
  layer.vtiled = stream.ReadBoolean();
  layer.hspeed = stream.ReadInteger();
  layer.vspeed = stream.ReadInteger();
  layer.stretch = stream.ReadBoolean();
}

// Reads visible and then 13 integers, in exactly the order WriteRoomRecord writes them.
void ReadView(CStream& stream, CView& view) {
  view.visible = stream.ReadBoolean();
  for (std::int32_t* field : {&view.xview, &view.yview, &view.wview, &view.hview, &view.xport,
                              &view.yport, &view.wport, &view.hport, &view.hborder, &view.vborder,
                              &view.hspeed, &view.vspeed, &view.objectFollowed}) {
    *field = stream.ReadInteger();
  }
}

// Reads nine integers. Scale, blend, alpha and visibility are not stored, so they keep their RTile
// defaults.
void ReadTile(CStream& stream, RTile& tile) {
  tile.x = stream.ReadInteger();
  tile.y = stream.ReadInteger();
  tile.background = stream.ReadInteger();
  tile.left = stream.ReadInteger();
  tile.top = stream.ReadInteger();
  tile.width = stream.ReadInteger();
  tile.height = stream.ReadInteger();
  tile.depth = stream.ReadInteger();
  tile.id = stream.ReadInteger();
}

}  // namespace

// Everything is read into a local room, so `target` stays untouched when this returns false or
// throws.
bool ReadRoomRecord(CStream& stream, CRoom& target, const RoomReadContext& context) {
  if (stream.ReadInteger() != kRoomRecordVersion) return false;
  CRoom room;
  room.caption = stream.ReadString();
  room.width = stream.ReadInteger();
  room.height = stream.ReadInteger();
  room.speed = stream.ReadInteger();
  room.persistent = stream.ReadBoolean();
  room.colour = stream.ReadInteger();
  room.showColour = stream.ReadBoolean();
  room.creationCode = stream.ReadString();

  std::size_t count = 0;
  if (!ReadSlotCount(stream, kRoomLayerCount, kStoredLayerBytes, room.storedLayerCount, count)) {
    return false;
  }
  // Layers beyond the stored count keep their CBack defaults.
  for (std::size_t i = 0; i < count; ++i) {
    ReadLayer(stream, room.backgrounds[i]);
  }
  // Stretching needs every stored layer and the background table. Without a table, each layer
  // keeps the scale of 1 that it was read with.
  if (context.backgrounds) ApplyLayerStretch(room, *context.backgrounds);

  room.viewsEnabled = stream.ReadBoolean();
  if (!ReadSlotCount(stream, kRoomViewCount, kStoredViewBytes, room.storedViewCount, count)) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i)
    ReadView(stream, room.views[i]);

  const bool instancesOk =
      ReadItems(stream, kStoredInstanceBytes, room.instances, [&](CStream& s, RRoomInstance& one) {
        one.x = s.ReadInteger();
        one.y = s.ReadInteger();
        one.objectIndex = s.ReadInteger();
        one.id = s.ReadInteger();
        one.creationCode = s.ReadString();
        // An object index outside 0..objectCount−1 makes this item fail, and instancesOk then
        // becomes false. With objectCount 0, any placed instance rejects the room.
        return one.objectIndex >= 0 && one.objectIndex < context.objectCount;
      });
  if (!instancesOk) return false;

  // The tile reader always accepts, so the result is not checked.
  ReadItems(stream, kStoredTileBytes, room.tiles, [](CStream& s, RTile& tile) {
    ReadTile(s, tile);
    return true;
  });
  // The room is moved into `target` only after every part has been read.
  target = std::move(room);
  return true;
}

void WriteRoomRecord(CStream& stream, const CRoom& room) {
  stream.WriteInteger(kRoomRecordVersion);
  stream.WriteString(room.caption);
  stream.WriteInteger(room.width);
  stream.WriteInteger(room.height);
  stream.WriteInteger(room.speed);
  stream.WriteBoolean(room.persistent);
  stream.WriteInteger(room.colour);
  stream.WriteBoolean(room.showColour);
  stream.WriteString(room.creationCode);

  stream.WriteInteger(room.storedLayerCount);
  // The loop is bounded by both the stored count and the array size. A negative count writes the
  // count itself and no layers, which matches what reading expects.
  for (std::int32_t i = 0; i < room.storedLayerCount && i < std::ssize(room.backgrounds); ++i) {
    const CBack& layer = room.backgrounds[static_cast<std::size_t>(i)];
    stream.WriteBoolean(layer.visible);
    stream.WriteBoolean(layer.foreground);
    stream.WriteInteger(layer.backgroundIndex);
    stream.WriteInteger(StoredInteger(layer.x));
    stream.WriteInteger(StoredInteger(layer.y));
    stream.WriteBoolean(layer.htiled);
    stream.WriteBoolean(layer.vtiled);
    stream.WriteInteger(StoredInteger(layer.hspeed));
    stream.WriteInteger(StoredInteger(layer.vspeed));
    stream.WriteBoolean(layer.stretch);
  }

  stream.WriteBoolean(room.viewsEnabled);
  stream.WriteInteger(room.storedViewCount);
  for (std::int32_t i = 0; i < room.storedViewCount && i < std::ssize(room.views); ++i) {
    const CView& view = room.views[static_cast<std::size_t>(i)];
    stream.WriteBoolean(view.visible);
    for (std::int32_t field :
         {view.xview, view.yview, view.wview, view.hview, view.xport, view.yport, view.wport,
          view.hport, view.hborder, view.vborder, view.hspeed, view.vspeed, view.objectFollowed}) {
      stream.WriteInteger(field);
    }
  }

  // The instance count goes out as int32, followed by each instance in the order the reader's
  // lambda reads it.
  stream.WriteInteger(static_cast<std::int32_t>(room.instances.size()));
  for (const RRoomInstance& one : room.instances) {
    stream.WriteInteger(one.x);
    stream.WriteInteger(one.y);
    stream.WriteInteger(one.objectIndex);
    stream.WriteInteger(one.id);
    stream.WriteString(one.creationCode);
  }

  stream.WriteInteger(static_cast<std::int32_t>(room.tiles.size()));
  for (const RTile& tile : room.tiles) {
    // The fields follow the same order ReadTile reads them, with positions and depth rounded to
    // integers.
    for (std::int32_t field :
         {StoredInteger(tile.x), StoredInteger(tile.y), tile.background, tile.left, tile.top,
          tile.width, tile.height, StoredInteger(tile.depth), tile.id}) {
      stream.WriteInteger(field);
    }
  }
}

}  // namespace vrun
