// Writing a saved game: the running game's loop values, globals, every run-time room with its
// instances and tiles, and the id counters, in the file's field order.
#include <cstdint>
#include <vector>

#include "runner/stream.h"
#include "runner/stream_fields.h"
#include "runtime/game_runtime.h"
#include "runtime/saved_game.h"

namespace vrun {

namespace {

// The field order must match ReadLayer exactly. Nothing marks the fields, so one swapped pair
// shifts every field after it.
void WriteLayer(CStream& out, const CBack& layer) {
  out.WriteBoolean(layer.visible);
  out.WriteBoolean(layer.foreground);
  out.WriteInteger(layer.backgroundIndex);
  out.WriteReal(layer.x);
  out.WriteReal(layer.y);
  out.WriteBoolean(layer.htiled);
  out.WriteBoolean(layer.vtiled);
  out.WriteReal(layer.xscale);
  out.WriteReal(layer.yscale);
  out.WriteReal(layer.hspeed);
  out.WriteReal(layer.vspeed);
  out.WriteInteger(layer.blend);
  out.WriteReal(layer.alpha);
}

// Visible, then eight integers for the view and port, the angle, and five integers, in the order
// ReadView reads them.
void WriteView(CStream& out, const CView& view) {
  out.WriteBoolean(view.visible);
  for (std::int32_t value : {view.xview, view.yview, view.wview, view.hview, view.xport, view.yport,
                             view.wport, view.hport}) {
    out.WriteInteger(value);
  }
  out.WriteReal(view.angle);
  for (std::int32_t value :
       {view.hborder, view.vborder, view.hspeed, view.vspeed, view.objectFollowed}) {
    out.WriteInteger(value);
  }
}

// 7 integers, 6 reals and a boolean, which the reader counts as its 80-byte minimum per tile (7*4
// + 6*8 + 4).
void WriteTile(CStream& out, const RTile& tile) {
  out.WriteReal(tile.x);
  out.WriteReal(tile.y);
  out.WriteInteger(tile.background);
  out.WriteInteger(tile.left);
  out.WriteInteger(tile.top);
  out.WriteInteger(tile.width);
  out.WriteInteger(tile.height);
  out.WriteReal(tile.depth);
  out.WriteInteger(tile.id);
  out.WriteReal(tile.xscale);
  out.WriteReal(tile.yscale);
  out.WriteInteger(tile.blend);
  out.WriteReal(tile.alpha);
  out.WriteBoolean(tile.visible);
}

// An instance state's fixed part: 24 integers, 7 booleans and 29 reals before its creation code.
constexpr std::size_t kInstanceFixedBytes = 24 * 4 + 7 * 4 + 29 * 8;

// The fields below must fill the block of kInstanceFixedBytes exactly: 24 integers, 7 booleans and
// 29 reals, 96 + 28 + 232 = 356 bytes. SavedInstanceAccess::Read reads them back in this order.
void WriteInstance(CStream& stream, const CInstance& instance) {
  // The fixed part is put in room made once for it.
  RFieldWriter out{stream.WriteRoom(kInstanceFixedBytes)};
  out.Integer(instance.id());
  out.Integer(instance.sprite_index());
  out.Real(instance.image_index);
  out.Real(instance.image_speed);
  out.Real(instance.image_xscale());
  out.Real(instance.image_yscale());
  out.Real(instance.image_angle());
  out.Real(instance.image_alpha);
  out.Integer(instance.image_blend);
  out.Integer(instance.mask_index());
  out.Real(instance.depth);
  out.Real(instance.x());
  out.Real(instance.y());
  out.Real(instance.xstart);
  out.Real(instance.ystart);
  out.Real(instance.xprevious);
  out.Real(instance.yprevious);
  out.Real(instance.direction());
  // Speed and direction are written along with hspeed and vspeed, so the reader can restore all
  // four as stored without recomputing any of them.
  out.Real(instance.speed());
  out.Real(instance.friction);
  out.Real(instance.gravity_direction);
  out.Real(instance.gravity);
  out.Real(instance.hspeed());
  out.Real(instance.vspeed());
  // The file keeps the box as left, right, top, bottom.
  out.Integer(instance.bbox_left());
  out.Integer(instance.bbox_right());
  out.Integer(instance.bbox_top());
  out.Integer(instance.bbox_bottom());
  out.Boolean(instance.visible);
  out.Boolean(instance.solid);
  out.Boolean(instance.persistent);
  // The object lies at byte 204 of the fixed part (8 + 48 + 8 + 112 + 16 + 12). The reader jumps
  // there to check the object before making the instance, so nothing in front of it may change
  // size.
  out.Integer(instance.object_index());
  out.Integers(instance.alarm.data(), instance.alarm.size());
  out.Boolean(instance.destroyed);
  out.Boolean(instance.deactivated);
  out.Integer(instance.path_index);
  out.Real(instance.path_position);
  out.Real(instance.path_positionprevious);
  out.Real(instance.path_speed);
  out.Real(instance.path_scale);
  out.Real(instance.path_orientation);
  out.Integer(instance.path_endaction);
  out.Real(instance.path_origin_x);
  out.Real(instance.path_origin_y);
  out.Integer(instance.timeline_index);
  out.Real(instance.timeline_position);
  out.Real(instance.timeline_speed);
  out.Boolean(instance.timeline_running);
  out.Boolean(instance.timeline_loop);
  // The creation code and variable list have variable length and follow the fixed block.
  stream.WriteString(instance.creation_code.View());
  instance.locals.SaveToStream(stream);
}

void WriteRoomState(CStream& out, const CRunRoom& runRoom) {
  const CRoom& room = runRoom.room;
  // Each room state repeats the version, and the reader rejects a room with another version as
  // damaged.
  out.WriteInteger(kSavedGameVersion);
  out.WriteString(room.caption);
  out.WriteInteger(room.width);
  out.WriteInteger(room.height);
  out.WriteInteger(room.speed);
  out.WriteBoolean(room.persistent);
  out.WriteInteger(room.colour);
  out.WriteBoolean(room.showColour);
  out.WriteString(room.creationCode);
  // The reader rejects counts above kRoomLayerCount or kRoomViewCount.
  out.WriteInteger(static_cast<std::int32_t>(room.backgrounds.size()));
  for (const CBack& layer : room.backgrounds)
    WriteLayer(out, layer);
  out.WriteBoolean(room.viewsEnabled);
  out.WriteInteger(static_cast<std::int32_t>(room.views.size()));
  for (const CView& view : room.views)
    WriteView(out, view);

  const CInstanceLists& lists = *runRoom.instances;
  // Active instances, then inactive ones, each as a count and its records. The reader reads the
  // two lists in this order before tiles.
  out.WriteInteger(static_cast<std::int32_t>(lists.Count()));
  for (std::size_t i = 0; i < lists.Count(); ++i)
    WriteInstance(out, *lists.At(i));
  out.WriteInteger(static_cast<std::int32_t>(lists.InactiveCount()));
  for (std::size_t i = 0; i < lists.InactiveCount(); ++i)
    WriteInstance(out, *lists.InactiveAt(i));

  out.WriteInteger(static_cast<std::int32_t>(room.tiles.size()));
  for (const RTile& tile : room.tiles)
    WriteTile(out, tile);
}

}  // namespace

// Uses a fresh stream and hands its bytes over, so no buffer is shared with WriteSavedGameInto
// callers.
std::vector<std::uint8_t> WriteSavedGame(CGameRuntime& game) {
  CStream out;
  WriteSavedGameInto(game, out);
  return out.TakeContent();
}

std::span<const std::uint8_t> WriteSavedGameInto(CGameRuntime& game, CStream& out) {
  // Empties the buffer but keeps its memory for a reused stream.
  out.Restart();
  // Room for the usual size of an instance with a few variables, so a big room is written
  // without the buffer being moved again and again (a reused buffer has it already).
  std::size_t instances = 0;
  for (const auto& room : game.RunRooms()) {
    if (room) instances += room->instances->Count() + room->instances->InactiveCount();
  }
  // With 200 instances this reserves 4096 + 200 * 1024 = 208896 bytes.
  out.Reserve(4096 + instances * 1024);
  const CLoopState& loop = game.Loop();
  // The reader checks these two first to tell OtherVersion and OtherGame apart from Damaged.
  out.WriteInteger(kSavedGameVersion);
  out.WriteInteger(game.Game().gameId);
  // The reader requires the slot at this index to hold a room.
  out.WriteInteger(game.CurrentRoomIndex());
  out.WriteInteger(loop.transitionKind);
  out.WriteInteger(loop.score);
  out.WriteInteger(loop.lives);
  out.WriteReal(loop.health);
  out.WriteInteger(loop.cursorSprite);
  out.WriteInteger(loop.cursorFrame);
  out.WriteBoolean(loop.automaticDraw);
  GlobalStore().Save(out);

  const auto& rooms = game.RunRooms();
  // One slot per run room, each with a presence flag. Rooms never entered are written as false,
  // and the reader rejects more slots than the game has rooms.
  out.WriteInteger(static_cast<std::int32_t>(rooms.size()));
  for (const auto& room : rooms) {
    out.WriteBoolean(room != nullptr);
    if (room) WriteRoomState(out, *room);
  }
  out.WriteInteger(game.LastInstanceId());
  out.WriteInteger(game.lastTileId);
  // The span points into out's storage and is valid only until out changes.
  return {out.Data(), out.Size()};
}

}  // namespace vrun
