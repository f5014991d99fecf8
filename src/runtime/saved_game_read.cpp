// Reading a saved game into staged structures: every field read and checked (versions, the game
// id, counts against the bytes left, object, room and variable ids against the game's tables)
// before anything running is touched.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/stream.h"
#include "runner/stream_fields.h"
#include "runtime/saved_game.h"
#include "script/variable_names.h"

namespace vrun {

namespace {

// The fewest bytes an item can take in the file, for checking counts against the bytes left:
// an instance state is 24 integers, 7 booleans, 29 reals, a string and an empty variable list;
// a tile 7 integers, 6 reals and a boolean.
constexpr std::size_t kInstanceFixedBytes = 24 * 4 + 7 * 4 + 29 * 8;
constexpr std::size_t kMinInstanceBytes = kInstanceFixedBytes + 4 + 8;
constexpr std::size_t kMinTileBytes = 7 * 4 + 6 * 8 + 4;
constexpr std::size_t kMinSlotBytes = 4;

[[noreturn]] void Damaged(const char* what) {
  throw StreamError(what);
}

// What the reader checks the file against.
struct RSavedGameContext {
  const GameData& game;
  const InstanceTables& tables;
  RKnownVariableIds knownIds;  // the variable name table's, taken once for the whole file
};

// A count of at most `limit` fixed records.
std::int32_t ReadFixedCount(CStream& in, std::int32_t limit) {
  const std::int32_t count = in.ReadInteger();
  if (count < 0 || count > limit) Damaged("wrong layer or view count");
  return count;
}

void ReadLayer(CStream& in, CBack& layer) {
  layer.visible = in.ReadBoolean();
  layer.foreground = in.ReadBoolean();
  layer.backgroundIndex = in.ReadInteger();
  layer.x = in.ReadReal();
  layer.y = in.ReadReal();
  layer.htiled = in.ReadBoolean();
  layer.vtiled = in.ReadBoolean();
  layer.xscale = in.ReadReal();
  layer.yscale = in.ReadReal();
  layer.hspeed = in.ReadReal();
  layer.vspeed = in.ReadReal();
  layer.blend = in.ReadInteger();
  layer.alpha = in.ReadReal();
}

void ReadView(CStream& in, CView& view) {
  view.visible = in.ReadBoolean();
  for (std::int32_t* field : {&view.xview, &view.yview, &view.wview, &view.hview, &view.xport,
                              &view.yport, &view.wport, &view.hport}) {
    *field = in.ReadInteger();
  }
  view.angle = in.ReadReal();
  for (std::int32_t* field :
       {&view.hborder, &view.vborder, &view.hspeed, &view.vspeed, &view.objectFollowed}) {
    *field = in.ReadInteger();
  }
}

bool ReadTile(CStream& in, RTile& tile) {
  tile.x = in.ReadReal();
  tile.y = in.ReadReal();
  tile.background = in.ReadInteger();
  tile.left = in.ReadInteger();
  tile.top = in.ReadInteger();
  tile.width = in.ReadInteger();
  tile.height = in.ReadInteger();
  tile.depth = in.ReadReal();
  tile.id = in.ReadInteger();
  tile.xscale = in.ReadReal();
  tile.yscale = in.ReadReal();
  tile.blend = in.ReadInteger();
  tile.alpha = in.ReadReal();
  tile.visible = in.ReadBoolean();
  return true;
}

// The fixed part of an instance state (all but its creation code and variables), read before
// the instance is made, since the object index that makes it comes late in the record.
struct RSavedInstance {
  std::int32_t id = 0, sprite = -1, blend = 0, mask = -1, object = -1;
  double imageIndex = 0, imageSpeed = 0, xscale = 1, yscale = 1, angle = 0, alpha = 1;
  double depth = 0, x = 0, y = 0, xstart = 0, ystart = 0, xprevious = 0, yprevious = 0;
  double direction = 0, speed = 0, friction = 0, gravityDirection = 0, gravity = 0;
  double hspeed = 0, vspeed = 0;
  RBox box{};
  bool visible = true, solid = false, persistent = false, destroyed = false, deactivated = false;
  std::array<std::int32_t, kAlarmCount> alarm{};
  std::int32_t pathIndex = -1, pathEndAction = 0, timeLineIndex = -1;
  double pathPosition = 0, pathPositionPrevious = 0, pathSpeed = 0, pathScale = 1;
  double pathOrientation = 0, pathOriginX = 0, pathOriginY = 0;
  double timeLinePosition = 0, timeLineSpeed = 0;
  bool timeLineRunning = false, timeLineLoop = false;
};

RSavedInstance ReadInstanceState(CStream& stream, const GameData& game) {
  // One check of the bytes left for the whole fixed part.
  RFieldReader in{stream.ReadRoom(kInstanceFixedBytes)};
  RSavedInstance s;
  s.id = in.Integer();
  s.sprite = in.Integer();
  s.imageIndex = in.Real();
  s.imageSpeed = in.Real();
  s.xscale = in.Real();
  s.yscale = in.Real();
  s.angle = in.Real();
  s.alpha = in.Real();
  s.blend = in.Integer();
  s.mask = in.Integer();
  s.depth = in.Real();
  s.x = in.Real();
  s.y = in.Real();
  s.xstart = in.Real();
  s.ystart = in.Real();
  s.xprevious = in.Real();
  s.yprevious = in.Real();
  s.direction = in.Real();
  s.speed = in.Real();
  s.friction = in.Real();
  s.gravityDirection = in.Real();
  s.gravity = in.Real();
  s.hspeed = in.Real();
  s.vspeed = in.Real();
  s.box.left = in.Integer();
  s.box.right = in.Integer();
  s.box.top = in.Integer();
  s.box.bottom = in.Integer();
  s.visible = in.Boolean();
  s.solid = in.Boolean();
  s.persistent = in.Boolean();
  s.object = in.Integer();
  if (!game.objects.Exists(s.object)) Damaged("instance of an object that does not exist");
  for (std::int32_t& alarm : s.alarm)
    alarm = in.Integer();
  s.destroyed = in.Boolean();
  s.deactivated = in.Boolean();
  s.pathIndex = in.Integer();
  s.pathPosition = in.Real();
  s.pathPositionPrevious = in.Real();
  s.pathSpeed = in.Real();
  s.pathScale = in.Real();
  s.pathOrientation = in.Real();
  s.pathEndAction = in.Integer();
  s.pathOriginX = in.Real();
  s.pathOriginY = in.Real();
  s.timeLineIndex = in.Integer();
  s.timeLinePosition = in.Real();
  s.timeLineSpeed = in.Real();
  s.timeLineRunning = in.Boolean();
  s.timeLineLoop = in.Boolean();
  return s;
}

}  // namespace

// Makes an instance from its saved state. Every field is set as stored, the private ones too:
// the sprite, mask and scales without recomputing the box, which is stored as well, and both
// forms of the motion, since going through the setters could land on other values (the sign of
// a zero, a speed recomputed from the components) and the game must go on exactly as saved.
struct SavedInstanceAccess {
  static std::unique_ptr<CInstance> Make(const InstanceTables& tables, const RSavedInstance& s) {
    std::unique_ptr<CInstance> made(new CInstance(tables, s.id, s.object));
    CInstance& instance = *made;
    instance.sprite_index_ = s.sprite;
    instance.mask_index_ = s.mask;
    instance.image_xscale_ = s.xscale;
    instance.image_yscale_ = s.yscale;
    instance.image_angle_ = s.angle;
    instance.image_index = s.imageIndex;
    instance.image_speed = s.imageSpeed;
    instance.image_alpha = s.alpha;
    instance.image_blend = s.blend;
    instance.depth = s.depth;
    instance.x_ = s.x;
    instance.y_ = s.y;
    instance.xstart = s.xstart;
    instance.ystart = s.ystart;
    instance.xprevious = s.xprevious;
    instance.yprevious = s.yprevious;
    instance.hspeed_ = s.hspeed;
    instance.vspeed_ = s.vspeed;
    instance.direction_ = s.direction;
    instance.speed_ = s.speed;
    instance.friction = s.friction;
    instance.gravity_direction = s.gravityDirection;
    instance.gravity = s.gravity;
    instance.bbox_ = s.box;
    instance.visible = s.visible;
    instance.solid = s.solid;
    instance.persistent = s.persistent;
    instance.alarm = s.alarm;
    instance.destroyed = s.destroyed;
    instance.deactivated = s.deactivated;
    instance.path_index = s.pathIndex;
    instance.path_position = s.pathPosition;
    instance.path_positionprevious = s.pathPositionPrevious;
    instance.path_speed = s.pathSpeed;
    instance.path_scale = s.pathScale;
    instance.path_orientation = s.pathOrientation;
    instance.path_endaction = s.pathEndAction;
    instance.path_origin_x = s.pathOriginX;
    instance.path_origin_y = s.pathOriginY;
    instance.timeline_index = s.timeLineIndex;
    instance.timeline_position = s.timeLinePosition;
    instance.timeline_speed = s.timeLineSpeed;
    instance.timeline_running = s.timeLineRunning;
    instance.timeline_loop = s.timeLineLoop;
    return made;
  }
};

namespace {

// The stored instances, each made as soon as its fixed part is read; its creation code and
// variables are then read straight into it.
std::vector<std::unique_ptr<CInstance>> ReadInstances(CStream& in,
                                                      const RSavedGameContext& context) {
  std::vector<std::unique_ptr<CInstance>> instances;
  const std::size_t count = ReadItemCount(in, kMinInstanceBytes);
  instances.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const RSavedInstance state = ReadInstanceState(in, context.game);
    const std::string_view creationCode = in.ReadStringView();
    auto made = SavedInstanceAccess::Make(context.tables, state);
    made->creation_code.assign(creationCode);
    if (!made->locals.LoadFromStream(in, &context.knownIds)) {
      Damaged("variable list without its marker");
    }
    instances.push_back(std::move(made));
  }
  return instances;
}

std::unique_ptr<CRunRoom> ReadRoomState(CStream& in, std::int32_t index,
                                        const RSavedGameContext& context) {
  if (in.ReadInteger() != kSavedGameVersion) Damaged("room state of another version");
  auto runRoom = std::make_unique<CRunRoom>(index, CRoom{}, context.tables);
  CRoom& room = runRoom->room;
  room.caption = in.ReadString();
  room.width = in.ReadInteger();
  room.height = in.ReadInteger();
  room.speed = in.ReadInteger();
  room.persistent = in.ReadBoolean();
  room.colour = in.ReadInteger();
  room.showColour = in.ReadBoolean();
  room.creationCode = in.ReadString();
  const auto layers = ReadFixedCount(in, static_cast<std::int32_t>(kRoomLayerCount));
  for (std::int32_t i = 0; i < layers; ++i)
    ReadLayer(in, room.backgrounds[static_cast<std::size_t>(i)]);
  room.viewsEnabled = in.ReadBoolean();
  const auto views = ReadFixedCount(in, static_cast<std::int32_t>(kRoomViewCount));
  for (std::int32_t i = 0; i < views; ++i)
    ReadView(in, room.views[static_cast<std::size_t>(i)]);
  auto active = ReadInstances(in, context);
  auto inactive = ReadInstances(in, context);
  ReadItems(in, kMinTileBytes, room.tiles, ReadTile);
  runRoom->instances->AdoptRoom(std::move(active), std::move(inactive));
  return runRoom;
}

void ReadBody(CStream& in, const RSavedGameContext& context, CStagedGame& staged) {
  const GameData& game = context.game;
  staged.currentRoomIndex = in.ReadInteger();
  staged.transitionKind = in.ReadInteger();
  staged.score = in.ReadInteger();
  staged.lives = in.ReadInteger();
  staged.health = in.ReadReal();
  staged.cursorSprite = in.ReadInteger();
  staged.cursorFrame = in.ReadInteger();
  staged.automaticDraw = in.ReadBoolean();
  if (!staged.globals.Load(in, &context.knownIds)) Damaged("global store without its marker");

  const std::size_t slots = ReadItemCount(in, kMinSlotBytes);
  if (slots > static_cast<std::size_t>(game.rooms.Count())) Damaged("more rooms than the game");
  staged.rooms.clear();
  for (std::size_t i = 0; i < slots; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    if (!in.ReadBoolean()) {
      staged.rooms.push_back(nullptr);
      continue;
    }
    if (!game.rooms.Exists(index)) Damaged("state of a room that does not exist");
    staged.rooms.push_back(ReadRoomState(in, index, context));
  }
  const std::int32_t current = staged.currentRoomIndex;
  if (current < 0 || static_cast<std::size_t>(current) >= staged.rooms.size() ||
      !staged.rooms[static_cast<std::size_t>(current)]) {
    Damaged("current room not in the file");
  }
  staged.lastInstanceId = in.ReadInteger();
  staged.lastTileId = in.ReadInteger();
}

}  // namespace

SavedGameStatus ReadSavedGame(std::span<const std::uint8_t> bytes, const GameData& game,
                              const InstanceTables& tables, CStagedGame& staged) {
  try {
    // Read where the bytes lie: the reader never writes to its stream.
    CStream in = CStream::View(
        std::span<std::uint8_t>(const_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    if (in.ReadInteger() != kSavedGameVersion) return SavedGameStatus::OtherVersion;
    if (in.ReadInteger() != game.gameId) return SavedGameStatus::OtherGame;
    ReadBody(in, {game, tables, VariableNames().KnownIds()}, staged);
    return SavedGameStatus::Ok;
  } catch (const StreamError&) {
    staged.rooms.clear();
    return SavedGameStatus::Damaged;
  }
}

}  // namespace vrun
