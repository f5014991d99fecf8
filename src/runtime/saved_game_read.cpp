// Reading a saved game into staged structures: every field read and checked (versions, the game
// id, counts against the bytes left, object, room and variable ids against the game's tables)
// before anything running is touched.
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

}  // namespace

// Reads an instance from its saved state. Every field is set as stored, the private ones too:
// the sprite, mask and scales without recomputing the box, which is stored as well, and both
// forms of the motion, since going through the setters could land on other values (the sign of
// a zero, a speed recomputed from the components) and the game must go on exactly as saved.
struct SavedInstanceAccess {
  // Where the object index lies in the fixed part: after the id and sprite, six reals of the
  // picture, the blend and mask, fourteen reals of place and motion, the box and three flags.
  static constexpr std::size_t kObjectOffset = 2 * 4 + 6 * 8 + 2 * 4 + 14 * 8 + 4 * 4 + 3 * 4;

  static std::unique_ptr<CInstance> Read(CStream& stream, const GameData& game,
                                         const InstanceTables& tables) {
    // One check of the bytes left for the whole fixed part.
    const std::uint8_t* fixed = stream.ReadRoom(kInstanceFixedBytes);
    // The object comes late in the record but makes the instance, so it is checked first.
    const std::int32_t object = RFieldReader{fixed + kObjectOffset}.Integer();
    if (!game.objects.Exists(object)) Damaged("instance of an object that does not exist");
    RFieldReader in{fixed};
    const std::int32_t id = in.Integer();
    std::unique_ptr<CInstance> made(new CInstance(tables, id, object));
    CInstance& instance = *made;
    instance.sprite_index_ = in.Integer();
    instance.image_index = in.Real();
    instance.image_speed = in.Real();
    instance.image_xscale_ = in.Real();
    instance.image_yscale_ = in.Real();
    instance.image_angle_ = in.Real();
    instance.image_alpha = in.Real();
    instance.image_blend = in.Integer();
    instance.mask_index_ = in.Integer();
    instance.depth = in.Real();
    instance.x_ = in.Real();
    instance.y_ = in.Real();
    instance.xstart = in.Real();
    instance.ystart = in.Real();
    instance.xprevious = in.Real();
    instance.yprevious = in.Real();
    instance.direction_ = in.Real();
    instance.speed_ = in.Real();
    instance.friction = in.Real();
    instance.gravity_direction = in.Real();
    instance.gravity = in.Real();
    instance.hspeed_ = in.Real();
    instance.vspeed_ = in.Real();
    instance.bbox_.left = in.Integer();
    instance.bbox_.right = in.Integer();
    instance.bbox_.top = in.Integer();
    instance.bbox_.bottom = in.Integer();
    instance.visible = in.Boolean();
    instance.solid = in.Boolean();
    instance.persistent = in.Boolean();
    in.at += 4;  // the object, taken above
    in.Integers(instance.alarm.data(), instance.alarm.size());
    instance.destroyed = in.Boolean();
    instance.deactivated = in.Boolean();
    instance.path_index = in.Integer();
    instance.path_position = in.Real();
    instance.path_positionprevious = in.Real();
    instance.path_speed = in.Real();
    instance.path_scale = in.Real();
    instance.path_orientation = in.Real();
    instance.path_endaction = in.Integer();
    instance.path_origin_x = in.Real();
    instance.path_origin_y = in.Real();
    instance.timeline_index = in.Integer();
    instance.timeline_position = in.Real();
    instance.timeline_speed = in.Real();
    instance.timeline_running = in.Boolean();
    instance.timeline_loop = in.Boolean();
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
    auto made = SavedInstanceAccess::Read(in, context.game, context.tables);
    const std::string_view creationCode = in.ReadStringView();
    made->creation_code = RString(creationCode);
    // The instance before is most often of the same object, with the same texts.
    const CVariableList* alike = instances.empty() ? nullptr : &instances.back()->locals;
    if (!made->locals.LoadFromStream(in, &context.knownIds, alike)) {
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
