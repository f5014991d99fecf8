// Triggers, sounds, paths and rooms in the project folder: a hand-written folder builds into a
// game that loads with those values, and damaged files name the file and member at fault.
#include <gtest/gtest.h>

#include "tools/vpack_test_support.h"
#include "vpack/project.h"

namespace vrun::test {
namespace {

// Writes project folders by hand for triggers, sounds, paths and rooms, then reads them with
// ReadProject. The first test checks that loading through AsLoaded fills in defaults and derived
// values, and that the result writes and reads back unchanged. The second test starts from a valid
// folder, replaces one file with damaged text, and matches a piece of the ProjectError message.
// WriteMinimalGame supplies the game.json that every folder needs.
void WriteMinimalGame(const fs::path& root) {
  WriteText(root / "game.json", R"({"roomOrder": [0]})");
}

TEST(VpackRooms, HandWrittenFolderBuildsAndLoads) {
  ScratchFolder scratch;
  fs::path root = scratch / "p";
  WriteMinimalGame(root);
  // null keeps trigger slot 0 empty, and this entry names only the file; the trigger's name comes
  // from near.json.
  WriteText(root / "triggers" / "index.json", R"([null, {"file": "near.json"}])");
  WriteText(root / "triggers" / "near.json",
            R"({"name": "near", "condition": "near.txt", "moment": "end step",
                "constantName": "tr_near"})");
  WriteText(root / "triggers" / "near.txt", "return x > 1;\n");
  WriteText(root / "sounds" / "index.json", R"([{"name": "snd", "file": "snd.json"}])");
  WriteText(root / "sounds" / "snd.json",
            R"({"kind": "3d", "fileType": ".ogg", "data": "snd.ogg", "volume": 0.5})");
  WriteText(root / "sounds" / "snd.ogg", "OggS");
  WriteText(root / "paths" / "index.json", R"([{"name": "pth", "file": "pth.json"}])");
  WriteText(root / "paths" / "pth.json",
            R"({"kind": "smooth", "closed": false, "precision": 1,
                "points": [[0, 0], [100, 0, 200], [100, 100]]})");
  WriteText(root / "rooms" / "index.json", R"([{"name": "rm", "folder": "rm"}])");
  WriteText(root / "rooms" / "rm" / "room.json",
            R"({"width": 320, "creationCode": "code.txt", "tiles": [{"x": 4, "id": 7}]})");
  WriteText(root / "rooms" / "rm" / "code.txt", "score = 0;");

  GameData game = AsLoaded(ReadProject(root));
  ASSERT_EQ(game.triggers.Count(), 2);
  EXPECT_FALSE(game.triggers.Exists(0));
  EXPECT_EQ(*game.triggers.Get(1), (CTrigger{"near", "return x > 1;\n", 2, "tr_near"}));
  // Slot 1 exists, so its own name is returned rather than the deleted-slot fallback.
  EXPECT_EQ(game.triggers.Name(1, kDeletedTriggerName), "near");
  const CSound& sound = *game.sounds.Get(0);
  EXPECT_EQ(sound.kind, kSoundKind3D);
  EXPECT_EQ(sound.data, BytesOf("OggS"));
  EXPECT_EQ(sound.volume, 0.5);
  EXPECT_TRUE(sound.preload);
  const CPath& path = *game.paths.Get(0);
  ASSERT_EQ(path.Computed().size(), 3u);
  EXPECT_EQ(path.Computed()[1].x, 87.5);
  EXPECT_EQ(path.Computed()[1].speed, 175);
  const CRoom& room = *game.rooms.Get(0);
  EXPECT_EQ(room.width, 320);
  EXPECT_EQ(room.height, 480);
  EXPECT_EQ(room.creationCode, "score = 0;");
  EXPECT_EQ(room.storedLayerCount, 8);
  // views[3] was never written, so it equals a default CView.
  EXPECT_EQ(room.views[3], CView());
  ASSERT_EQ(room.tiles.size(), 1u);
  EXPECT_EQ(room.tiles[0].x, 4);
  EXPECT_EQ(room.tiles[0].id, 7);

  // And back out and in again, unchanged.
  WriteProject(game, scratch / "again");
  EXPECT_EQ(ReadProject(scratch / "again"), game);
}

TEST(VpackRooms, DamagedFilesSayWhere) {
  struct Case {
    std::string file;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"paths/p.json", R"({"precision": 9.5})", "paths/p.json: precision: expected a whole number"},
      {"paths/p.json", R"({"kind": "curved"})", "paths/p.json: kind: unknown value \"curved\""},
      {"paths/p.json", R"({"points": [[1]]})", "paths/p.json: points[0]: expected [x, y]"},
      {"paths/p.json", R"({"points": [["a", 1]]})", "paths/p.json: points[0]: expected a number"},
      {"rooms/r/room.json", R"({"views": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})",
       "rooms/r/room.json: views[8]: a room has at most 8 views"},
      {"rooms/r/room.json", R"({"creationCode": "../p.json"})",
       "rooms/r/room.json: creationCode: expected the name of a file in rooms/r/ itself"},
      {"rooms/r/room.json", R"({"instances": [{"objekt": 1}]})", "objekt"},
      {"sounds/s.json", R"({"data": "missing.wav"})", "cannot read"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    fs::path root = scratch / "p";
    WriteMinimalGame(root);
    WriteText(root / "paths" / "index.json", R"([{"name": "p", "file": "p.json"}])");
    WriteText(root / "rooms" / "index.json", R"([{"name": "r", "folder": "r"}])");
    WriteText(root / "sounds" / "index.json", R"([{"name": "s", "file": "s.json"}])");
    // Each kind starts as {} so that only the damaged file can cause the error; the case file is
    // written afterwards and replaces one of these.
    WriteText(root / "paths" / "p.json", "{}");
    WriteText(root / "rooms" / "r" / "room.json", "{}");
    WriteText(root / "sounds" / "s.json", "{}");
    WriteText(root / c.file, c.text);
    try {
      ReadProject(root);
      ADD_FAILURE() << c.file << " " << c.text << ": read without complaint";
    } catch (const ProjectError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << error.what() << "\nexpected: " << c.message;
    }
  }
}

}  // namespace
}  // namespace vrun::test
