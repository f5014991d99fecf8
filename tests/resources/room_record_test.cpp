// CRoom's stored record: eight layers and views, instances with their own creation code,
// tiles, stretched layers, and the checks that reject damaged records.
#include <gtest/gtest.h>

#include "resources/room.h"

namespace vrun {
namespace {

// Every field is set away from its default, so a round trip that dropped or mixed up a field would
// fail the comparison. Layer i refers to background i - 1, so layer 0 points at -1 and layer 1 at
// background 0.
CRoom FullRoom() {
  CRoom room;
  room.caption = "Level \xE9";
  room.width = 640;
  room.height = 512;
  room.speed = 60;
  room.persistent = true;
  room.colour = 0x102030;
  room.showColour = false;
  room.creationCode = "global.level = 1;\r\n";
  for (std::size_t i = 0; i < kRoomLayerCount; ++i) {
    CBack& layer = room.backgrounds[i];
    layer.visible = i % 2 == 0;
    layer.foreground = i == 7;
    layer.backgroundIndex = static_cast<std::int32_t>(i) - 1;
    layer.x = static_cast<double>(i) * 10;
    layer.y = -static_cast<double>(i);
    layer.htiled = i != 3;
    layer.hspeed = 2;
    layer.vspeed = -1;
  }
  room.backgrounds[1].stretch = true;  // background 0
  room.backgrounds[0].stretch = true;  // background -1: keeps its scales
  room.viewsEnabled = true;
  for (std::size_t i = 0; i < kRoomViewCount; ++i) {
    CView& view = room.views[i];
    view.visible = i == 0;
    view.xview = static_cast<std::int32_t>(i) * 100;
    view.wport = 320;
    view.objectFollowed = i == 0 ? 1 : -1;
  }
  // Instance fields follow the order the record writes them in: x, y, object index, id, then
  // creation code.
  room.instances = {{10, 20, 0, 100001, "speed = 3;"},
                    {30, 40, 0, 100002, "speed = 4;"},
                    {50, 60, 1, 100003, ""}};
  // The last number of each tile is its id, which AddTile continues from.
  room.tiles = {{16, 32, 0, 0, 0, 16, 16, 1000, 10000001}, {-8, 8, 0, 16, 0, 16, 16, -5, 10000002}};
  return room;
}

BackgroundTable OneBackground(std::int32_t width, std::int32_t height) {
  BackgroundTable table;
  table.slots.emplace_back(
      BackgroundTable::Slot{"bg", CBackground(*TBitmap32::Create(width, height))});
  return table;
}

TEST(RoomRecord, RoundTripWithEightLayersAndViews) {
  BackgroundTable backgrounds = OneBackground(256, 128);
  // The second field is the object count. Valid object indices are 0 up to one less than it, so
  // objects 0 and 1 of FullRoom are accepted.
  const RoomReadContext context{&backgrounds, 2};
  CRoom room = FullRoom();
  CStream stream;
  WriteRoomRecord(stream, room);
  stream.Seek(0);
  CRoom read;
  ASSERT_TRUE(ReadRoomRecord(stream, read, context));
  EXPECT_EQ(stream.Remaining(), 0u);

  // The stretched layer over background 0 (256 x 128) fills the 640 x 512 room.
  EXPECT_DOUBLE_EQ(read.backgrounds[1].xscale, 2.5);
  EXPECT_DOUBLE_EQ(read.backgrounds[1].yscale, 4);
  EXPECT_DOUBLE_EQ(read.backgrounds[0].xscale, 1);
  read.backgrounds[1].xscale = read.backgrounds[1].yscale = 1;
  EXPECT_EQ(read, room);
  EXPECT_EQ(read.instances[1].creationCode, "speed = 4;");

  // Writing the room that was read gives the same bytes, so reading loses nothing the writer
  // stores.
  CStream again;
  WriteRoomRecord(again, read);
  EXPECT_EQ(again.Content(), stream.Content());
}

TEST(RoomRecord, EmptyRoomHasDefaultLayersAndViews) {
  CRoom room;
  CStream stream;
  WriteRoomRecord(stream, room);
  stream.Seek(0);
  // The target starts full, so an equal result shows that reading overwrites every field, with the
  // eight layers and views taking their defaults.
  CRoom read = FullRoom();
  ASSERT_TRUE(ReadRoomRecord(stream, read, {}));
  EXPECT_EQ(read, CRoom());
  EXPECT_EQ(read.backgrounds[5], CBack());
  EXPECT_EQ(read.views[7].wview, 640);
  EXPECT_EQ(read.views[7].hspeed, -1);
  EXPECT_EQ(read.views[7].hborder, 32);
}

// A record with `layers` layers, `views` views and one instance of `object`.
CStream Record(std::int32_t version, std::int32_t layers, std::int32_t views, std::int32_t object,
               std::int32_t tiles = 0) {
  // Fields are written in the same order FullRoom sets them: version, caption, three integers, two
  // flags around a colour, and creation code. Then come the layer count with ten integers per
  // layer, a flag, the view count with fourteen per view, a single instance, and the tile count.
  CStream s;
  s.WriteInteger(version);
  s.WriteString("");
  for (std::int32_t v : {640, 480, 30})
    s.WriteInteger(v);
  s.WriteBoolean(false);
  s.WriteInteger(0);
  s.WriteBoolean(true);
  s.WriteString("");
  s.WriteInteger(layers);
  // At most nine bodies are written, so a count of nine fails on the count itself rather than on
  // running out of data. A negative count writes none.
  for (std::int32_t i = 0; i < std::min(layers, 9); ++i)
    for (int f = 0; f < 10; ++f)
      s.WriteInteger(0);
  s.WriteBoolean(false);
  s.WriteInteger(views);
  for (std::int32_t i = 0; i < std::min(views, 9); ++i)
    for (int f = 0; f < 14; ++f)
      s.WriteInteger(0);
  s.WriteInteger(1);
  for (std::int32_t v : {0, 0, object, 100001})
    s.WriteInteger(v);
  s.WriteString("");
  s.WriteInteger(tiles);
  s.Seek(0);
  return s;
}

TEST(RoomRecord, DamagedRecordsAreRejected) {
  struct Case {
    const char* what;
    CStream stream;
    bool accepted;
  };
  // Only version 541 and at most eight layers and views pass. With an object count of 3, both
  // index 3 and -1 fail.
  Case cases[] = {
      {"complete", Record(541, 8, 8, 2), true},
      {"fewer layers and views", Record(541, 3, 0, 0), true},
      {"version", Record(540, 8, 8, 0), false},
      {"nine layers", Record(541, 9, 8, 0), false},
      {"nine views", Record(541, 8, 9, 0), false},
      {"object past the table", Record(541, 8, 8, 3), false},
      {"negative object", Record(541, 8, 8, -1), false},
  };
  for (Case& c : cases) {
    CRoom room = FullRoom();
    // A rejected record must leave the room exactly equal to a fresh FullRoom.
    EXPECT_EQ(ReadRoomRecord(c.stream, room, {nullptr, 3}), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(room, FullRoom()) << c.what << ": left as it was";
    }
  }
  // A tile count of 0x7FFFFFFF with no tile data behind it ends in StreamError when the data runs
  // out, not in a false return.
  CStream manyTiles = Record(541, 8, 8, 0, 0x7FFFFFFF);
  CRoom room;
  EXPECT_THROW(ReadRoomRecord(manyTiles, room, {nullptr, 3}), StreamError);
}

TEST(RoomRecord, FewerStoredLayersAreWrittenBackAsStored) {
  CStream stream = Record(541, 3, 0, 0);
  CRoom room;
  // The room keeps the stored counts of 3 layers and 0 views, so it writes back byte for byte.
  ASSERT_TRUE(ReadRoomRecord(stream, room, {nullptr, 1}));
  EXPECT_EQ(room.storedLayerCount, 3);
  EXPECT_EQ(room.storedViewCount, 0);
  CStream written;
  WriteRoomRecord(written, room);
  EXPECT_EQ(written.Content(), stream.Content());
}

TEST(RoomRecord, TileAccessAndNumbering) {
  CRoom room = FullRoom();
  std::int32_t lastTileId = 10000002;
  // The new tile takes lastTileId + 1 as its id, the counter advances to it, and the return value
  // is the new index, 2.
  EXPECT_EQ(room.AddTile(RTile{}, lastTileId), 2);
  EXPECT_EQ(lastTileId, 10000003);
  EXPECT_EQ(room.Tile(2)->id, 10000003);
  EXPECT_EQ(room.Tile(3), nullptr);
  EXPECT_FALSE(room.SetTile(-1, RTile{}));
  EXPECT_EQ(room.Layer(8), nullptr);
  EXPECT_EQ(room.View(-1), nullptr);
  // View 7's xview is 7 × 100 from FullRoom; layers and views outside 0 to 7 give null.
  EXPECT_EQ(room.View(7)->xview, 700);
}

}  // namespace
}  // namespace vrun
