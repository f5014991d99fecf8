// Rooms in the project folder: rooms/index.json lists the slots, and each room has a folder of
// its own with room.json (size, colour, layers, views, instances, tiles), its creation code as
// creation-code.txt and each placed instance's creation code as instance-<n>.txt.
#include "resources/picture_math.h"
#include "resources/room.h"
#include "vpack/project_parts.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "rooms";
constexpr const char* kRoomFile = "room.json";
constexpr const char* kCreationCodeFile = "creation-code.txt";

// The name comes from the instance's position in the room's list: the fourth instance, at position
// 3, gets "instance-3.txt". The reader does not rebuild this name; it takes the file named in
// room.json.
std::string InstanceCodeFile(std::size_t position) {
  return "instance-" + std::to_string(position) + ".txt";
}

// Layer positions, speeds and tile places are whole numbers in the game data.
std::int32_t Whole(double value) {
  // The helper is given the int32 limits, so a value outside that range is held within it before
  // the cast.
  return static_cast<std::int32_t>(RoundHalfEvenClamped(value, INT32_MIN, INT32_MAX));
}

// Positions and speeds pass through Whole, so a fractional value in the game data is written
// rounded and does not survive a round trip.
Json LayerToJson(const CBack& layer) {
  return Json{{"visible", layer.visible},
              {"foreground", layer.foreground},
              {"background", layer.backgroundIndex},
              {"x", Whole(layer.x)},
              {"y", Whole(layer.y)},
              {"htiled", layer.htiled},
              {"vtiled", layer.vtiled},
              {"hspeed", Whole(layer.hspeed)},
              {"vspeed", Whole(layer.vspeed)},
              {"stretch", layer.stretch}};
}

// Flags and the background index keep CBack's own defaults when absent, while positions and speeds
// default to 0.
CBack LayerFromJson(const Json& json, const std::string& where) {
  JsonFields fields(json, where);
  CBack layer;
  layer.visible = fields.Bool("visible", layer.visible);
  layer.foreground = fields.Bool("foreground", layer.foreground);
  layer.backgroundIndex = fields.Int("background", layer.backgroundIndex);
  layer.x = fields.Int("x", 0);
  layer.y = fields.Int("y", 0);
  layer.htiled = fields.Bool("htiled", layer.htiled);
  layer.vtiled = fields.Bool("vtiled", layer.vtiled);
  layer.hspeed = fields.Int("hspeed", 0);
  layer.vspeed = fields.Int("vspeed", 0);
  layer.stretch = fields.Bool("stretch", layer.stretch);
  fields.Finish();
  return layer;
}

Json ViewToJson(const CView& view) {
  return Json{{"visible", view.visible}, {"xview", view.xview},          {"yview", view.yview},
              {"wview", view.wview},     {"hview", view.hview},          {"xport", view.xport},
              {"yport", view.yport},     {"wport", view.wport},          {"hport", view.hport},
              {"hborder", view.hborder}, {"vborder", view.vborder},      {"hspeed", view.hspeed},
              {"vspeed", view.vspeed},   {"object", view.objectFollowed}};
}

// Each absent member keeps CView's default. The JSON member "object" fills objectFollowed.
CView ViewFromJson(const Json& json, const std::string& where) {
  JsonFields fields(json, where);
  CView view;
  view.visible = fields.Bool("visible", view.visible);
  view.xview = fields.Int("xview", view.xview);
  view.yview = fields.Int("yview", view.yview);
  view.wview = fields.Int("wview", view.wview);
  view.hview = fields.Int("hview", view.hview);
  view.xport = fields.Int("xport", view.xport);
  view.yport = fields.Int("yport", view.yport);
  view.wport = fields.Int("wport", view.wport);
  view.hport = fields.Int("hport", view.hport);
  view.hborder = fields.Int("hborder", view.hborder);
  view.vborder = fields.Int("vborder", view.vborder);
  view.hspeed = fields.Int("hspeed", view.hspeed);
  view.vspeed = fields.Int("vspeed", view.vspeed);
  view.objectFollowed = fields.Int("object", view.objectFollowed);
  fields.Finish();
  return view;
}

// Position and depth are written as whole numbers; the source rectangle, background and id are
// written as stored.
Json TileToJson(const RTile& tile) {
  return Json{{"x", Whole(tile.x)},
              {"y", Whole(tile.y)},
              {"background", tile.background},
              {"left", tile.left},
              {"top", tile.top},
              {"width", tile.width},
              {"height", tile.height},
              {"depth", Whole(tile.depth)},
              {"id", tile.id}};
}

// The background keeps RTile's default when absent; every other member defaults to 0.
RTile TileFromJson(const Json& json, const std::string& where) {
  JsonFields fields(json, where);
  RTile tile;
  tile.x = fields.Int("x", 0);
  tile.y = fields.Int("y", 0);
  tile.background = fields.Int("background", tile.background);
  tile.left = fields.Int("left", 0);
  tile.top = fields.Int("top", 0);
  tile.width = fields.Int("width", 0);
  tile.height = fields.Int("height", 0);
  tile.depth = fields.Int("depth", 0);
  tile.id = fields.Int("id", 0);
  fields.Finish();
  return tile;
}

std::string ReadText(const fs::path& folder, const Json& member, const std::string& where,
                     const std::string& roomFolder) {
  std::string file = PlainFileMember(member, where, std::string(kFolder) + "/" + roomFolder);
  Bytes bytes = ReadFileBytes(folder / file);
  return FromUtf8(std::string(bytes.begin(), bytes.end()),
                  std::string(kFolder) + "/" + roomFolder + "/" + file);
}

// A list member read item by item; missing means empty.
template <typename ReadItem>
void ReadList(JsonFields& fields, std::string_view key, ReadItem&& readItem) {
  // Each item's callback gets the item, a location string with its index, and the index itself,
  // which the callers use to fill fixed-size arrays.
  const Json* list = fields.Member(key);
  if (!list) return;
  if (!list->is_array()) throw ProjectError(fields.Where(key) + ": expected a list in brackets");
  for (std::size_t i = 0; i < list->size(); ++i) {
    readItem((*list)[i], fields.Where(key) + "[" + std::to_string(i) + "]", i);
  }
}

// Code files are written only for non-empty code, and the matching member is left out otherwise.
// On reading, a missing member leaves the code empty.
void WriteRoom(const CRoom& room, const fs::path& folder) {
  CreateFolder(folder);
  Json json = Json::object();
  json["caption"] = ToUtf8(room.caption);
  json["width"] = room.width;
  json["height"] = room.height;
  json["speed"] = room.speed;
  json["persistent"] = room.persistent;
  json["colour"] = room.colour;
  json["showColour"] = room.showColour;
  if (!room.creationCode.empty()) {
    json["creationCode"] = kCreationCodeFile;
    WriteFileText(folder / kCreationCodeFile, ToUtf8(room.creationCode));
  }
  Json layers = Json::array();
  // Only the first storedLayerCount layers are written. With a negative count the loop does not
  // run and the list is empty.
  for (std::int32_t i = 0; i < room.storedLayerCount; ++i)
    layers.push_back(LayerToJson(room.backgrounds[static_cast<std::size_t>(i)]));
  json["backgrounds"] = std::move(layers);
  // Only data that stored fewer than eight (or a negative count) needs saying so.
  if (room.storedLayerCount < 0) json["backgroundCount"] = room.storedLayerCount;
  json["viewsEnabled"] = room.viewsEnabled;
  Json views = Json::array();
  for (std::int32_t i = 0; i < room.storedViewCount; ++i)
    views.push_back(ViewToJson(room.views[static_cast<std::size_t>(i)]));
  json["views"] = std::move(views);
  // As with layers, the count is written only when negative. A non-negative count is implied by
  // the length of the list.
  if (room.storedViewCount < 0) json["viewCount"] = room.storedViewCount;
  Json instances = Json::array();
  // The index i names the code file, so each instance's code file matches its place in the list.
  for (std::size_t i = 0; i < room.instances.size(); ++i) {
    const RRoomInstance& one = room.instances[i];
    Json entry{{"x", one.x}, {"y", one.y}, {"object", one.objectIndex}, {"id", one.id}};
    if (!one.creationCode.empty()) {
      entry["creationCode"] = InstanceCodeFile(i);
      WriteFileText(folder / InstanceCodeFile(i), ToUtf8(one.creationCode));
    }
    instances.push_back(std::move(entry));
  }
  json["instances"] = std::move(instances);
  Json tiles = Json::array();
  for (const RTile& tile : room.tiles)
    tiles.push_back(TileToJson(tile));
  json["tiles"] = std::move(tiles);
  WriteJsonFile(folder / kRoomFile, json);
}

CRoom ReadRoom(const fs::path& folder, const std::string& roomFolder) {
  const std::string where = std::string(kFolder) + "/" + roomFolder + "/" + kRoomFile;
  const Json json = ReadJsonFile(folder / kRoomFile, where);
  JsonFields fields(json, where);
  CRoom room;
  room.caption = fields.Text("caption", "");
  room.width = fields.Int("width", room.width);
  room.height = fields.Int("height", room.height);
  room.speed = fields.Int("speed", room.speed);
  room.persistent = fields.Bool("persistent", room.persistent);
  room.colour = fields.Int("colour", room.colour);
  room.showColour = fields.Bool("showColour", room.showColour);
  if (const Json* code = fields.Member("creationCode")) {
    room.creationCode = ReadText(folder, *code, fields.Where("creationCode"), roomFolder);
  }
  std::int32_t layers = 0;
  // More than eight items throw. Otherwise layers counts the items read, and the layers past them
  // keep their defaults.
  ReadList(fields, "backgrounds", [&](const Json& item, const std::string& at, std::size_t i) {
    if (i >= kRoomLayerCount) throw ProjectError(at + ": a room has at most 8 background layers");
    room.backgrounds[i] = LayerFromJson(item, at);
    ++layers;
  });
  // A room written by hand with no list has all eight layers at their defaults.
  if (!fields.Member("backgrounds")) layers = static_cast<std::int32_t>(kRoomLayerCount);
  // For example, a list of 3 layers gives storedLayerCount 3, while no list at all gives 8.
  room.storedLayerCount = layers;
  // An explicit backgroundCount replaces the counted value. The check below accepts it only when
  // it does not exceed that count.
  room.storedLayerCount = fields.Int("backgroundCount", room.storedLayerCount);
  room.viewsEnabled = fields.Bool("viewsEnabled", room.viewsEnabled);
  std::int32_t views = 0;
  ReadList(fields, "views", [&](const Json& item, const std::string& at, std::size_t i) {
    if (i >= kRoomViewCount) throw ProjectError(at + ": a room has at most 8 views");
    room.views[i] = ViewFromJson(item, at);
    ++views;
  });
  if (!fields.Member("views")) views = static_cast<std::int32_t>(kRoomViewCount);
  room.storedViewCount = views;
  room.storedViewCount = fields.Int("viewCount", room.storedViewCount);
  // For example, 3 listed layers with backgroundCount 5 throws, while backgroundCount -1 is kept.
  // This matches the writer, which writes the count only when it is negative.
  if (room.storedLayerCount > layers || room.storedViewCount > views) {
    throw ProjectError(where + ": backgroundCount and viewCount may only be negative");
  }
  // Instances are appended in list order. Position, object and id default to 0, and creation code
  // is read only when the member names a file.
  ReadList(fields, "instances", [&](const Json& item, const std::string& at, std::size_t) {
    JsonFields one(item, at);
    RRoomInstance& instance = room.instances.emplace_back();
    instance.x = one.Int("x", 0);
    instance.y = one.Int("y", 0);
    instance.objectIndex = one.Int("object", 0);
    instance.id = one.Int("id", 0);
    if (const Json* code = one.Member("creationCode")) {
      instance.creationCode = ReadText(folder, *code, one.Where("creationCode"), roomFolder);
    }
    one.Finish();
  });
  ReadList(fields, "tiles", [&](const Json& item, const std::string& at, std::size_t) {
    room.tiles.push_back(TileFromJson(item, at));
  });
  // Finish comes after all of the room's members, including the lists, have been read.
  fields.Finish();
  return room;
}

}  // namespace

void WriteRooms(const GameData& game, const fs::path& root) {
  const fs::path folder = root / kFolder;
  // The index records each room under "folder". The callback writes a whole folder, named by
  // IndexedFileName with no extension, and returns that name.
  WriteTableFolder(game.rooms, folder, true, "folder",
                   [&](const RoomTable::Slot& slot, std::size_t index) {
                     std::string name = IndexedFileName(index, slot.name, "");
                     WriteRoom(slot.resource, folder / name);
                     return name;
                   });
}

void ReadRooms(const fs::path& root, GameData& game) {
  const fs::path folder = root / kFolder;
  ReadTableFolder(folder, kFolder, true, "folder", game.rooms,
                  [&](RoomTable::Slot& slot, const std::string& name) {
                    // Stretching needs game.backgrounds to be filled already, so rooms must be
                    // read after the backgrounds.
                    slot.resource = ReadRoom(folder / name, name);
                    // Stretched layers take their scales from the backgrounds, as on loading.
                    ApplyLayerStretch(slot.resource, game.backgrounds);
                  });
}

}  // namespace vrun
