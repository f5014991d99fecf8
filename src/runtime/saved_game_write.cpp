// Writing a saved game: the running game's loop values, globals, every run-time room with its
// instances and tiles, and the id counters, in the file's field order.
#include <cstdint>
#include <vector>

#include "runner/stream.h"
#include "runtime/game_runtime.h"
#include "runtime/saved_game.h"

namespace vrun {

namespace {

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

void WriteInstance(CStream& out, const CInstance& instance) {
  out.WriteInteger(instance.id());
  out.WriteInteger(instance.sprite_index());
  out.WriteReal(instance.image_index);
  out.WriteReal(instance.image_speed);
  out.WriteReal(instance.image_xscale());
  out.WriteReal(instance.image_yscale());
  out.WriteReal(instance.image_angle());
  out.WriteReal(instance.image_alpha);
  out.WriteInteger(instance.image_blend);
  out.WriteInteger(instance.mask_index());
  out.WriteReal(instance.depth);
  out.WriteReal(instance.x());
  out.WriteReal(instance.y());
  out.WriteReal(instance.xstart);
  out.WriteReal(instance.ystart);
  out.WriteReal(instance.xprevious);
  out.WriteReal(instance.yprevious);
  out.WriteReal(instance.direction());
  out.WriteReal(instance.speed());
  out.WriteReal(instance.friction);
  out.WriteReal(instance.gravity_direction);
  out.WriteReal(instance.gravity);
  out.WriteReal(instance.hspeed());
  out.WriteReal(instance.vspeed());
  // The file keeps the box as left, right, top, bottom.
  out.WriteInteger(instance.bbox_left());
  out.WriteInteger(instance.bbox_right());
  out.WriteInteger(instance.bbox_top());
  out.WriteInteger(instance.bbox_bottom());
  out.WriteBoolean(instance.visible);
  out.WriteBoolean(instance.solid);
  out.WriteBoolean(instance.persistent);
  out.WriteInteger(instance.object_index());
  for (std::int32_t alarm : instance.alarm)
    out.WriteInteger(alarm);
  out.WriteBoolean(instance.destroyed);
  out.WriteBoolean(instance.deactivated);
  out.WriteInteger(instance.path_index);
  out.WriteReal(instance.path_position);
  out.WriteReal(instance.path_positionprevious);
  out.WriteReal(instance.path_speed);
  out.WriteReal(instance.path_scale);
  out.WriteReal(instance.path_orientation);
  out.WriteInteger(instance.path_endaction);
  out.WriteReal(instance.path_origin_x);
  out.WriteReal(instance.path_origin_y);
  out.WriteInteger(instance.timeline_index);
  out.WriteReal(instance.timeline_position);
  out.WriteReal(instance.timeline_speed);
  out.WriteBoolean(instance.timeline_running);
  out.WriteBoolean(instance.timeline_loop);
  out.WriteString(instance.creation_code);
  instance.locals.SaveToStream(out);
}

void WriteRoomState(CStream& out, const CRunRoom& runRoom) {
  const CRoom& room = runRoom.room;
  out.WriteInteger(kSavedGameVersion);
  out.WriteString(room.caption);
  out.WriteInteger(room.width);
  out.WriteInteger(room.height);
  out.WriteInteger(room.speed);
  out.WriteBoolean(room.persistent);
  out.WriteInteger(room.colour);
  out.WriteBoolean(room.showColour);
  out.WriteString(room.creationCode);
  out.WriteInteger(static_cast<std::int32_t>(room.backgrounds.size()));
  for (const CBack& layer : room.backgrounds)
    WriteLayer(out, layer);
  out.WriteBoolean(room.viewsEnabled);
  out.WriteInteger(static_cast<std::int32_t>(room.views.size()));
  for (const CView& view : room.views)
    WriteView(out, view);

  const CInstanceLists& lists = *runRoom.instances;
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

std::vector<std::uint8_t> WriteSavedGame(CGameRuntime& game) {
  CStream out;
  // Room for the usual size of an instance with a few variables, so a big room is written
  // without the buffer being moved again and again.
  std::size_t instances = 0;
  for (const auto& room : game.RunRooms()) {
    if (room) instances += room->instances->Count() + room->instances->InactiveCount();
  }
  out.Reserve(4096 + instances * 1024);
  const CLoopState& loop = game.Loop();
  out.WriteInteger(kSavedGameVersion);
  out.WriteInteger(game.Game().gameId);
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
  out.WriteInteger(static_cast<std::int32_t>(rooms.size()));
  for (const auto& room : rooms) {
    out.WriteBoolean(room != nullptr);
    if (room) WriteRoomState(out, *room);
  }
  out.WriteInteger(game.LastInstanceId());
  out.WriteInteger(game.lastTileId);
  return out.TakeContent();
}

}  // namespace vrun
