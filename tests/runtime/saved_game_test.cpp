// Saved games: the file laid out byte for byte, a save and load that brings the state back,
// damaged and foreign files refused with the running game untouched, secure mode and the
// atomic write.
#include "runtime/saved_game.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runner/stream.h"
#include "runtime/game_fixture.h"
#include "runtime/loop_hooks.h"
#include "script/variable_names.h"

namespace vrun {
namespace {

using testing::GameFixture;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// The expected file, built field by field so that it reads like the layout.
class FileBuilder {
 public:
  void Int(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  void Bool(bool value) { Int(value ? 1 : 0); }
  void Real(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  void Str(const std::string& text) {
    Int(static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  Bytes bytes;
};

// What the known state below holds, with the fields a damaged-file case changes.
struct FileFields {
  std::int32_t fileVersion = 540;
  std::int32_t gameId = 777;
  std::int32_t currentRoom = 0;
  std::int32_t slotCount = 1;
  std::int32_t roomVersion = 540;
  std::int32_t activeCount = 1;
  std::int32_t objectIndex = 0;  // of the active instance
  std::int32_t localsCount = 2;
  std::int32_t variableId = -1;  // of the first local; -1: the real id of "hp"
  std::int32_t tileCount = 0;
  std::int32_t lastInstanceId = 100002;
};

// The known state: game 777, one room "Main" holding instance 100001 of obj_a (16 x 16 sprite)
// at (10, 20) moving up at 2 with alarm[0] 5 and locals hp = 5 and name = "x", and instance
// 100002 of obj_b (no sprite) at (30, 40), deactivated; score 42, lives 3, health 75.5,
// cursor frame 7, global g = 2.5.
class SavedGame : public ::testing::Test {
 protected:
  SavedGame() {
    f.game.gameId = 777;
    sprite = f.AddSolidSprite("spr", 16, 16);
    objA = f.AddObject("obj_a", -1, sprite);
    objB = f.AddObject("obj_b");
    CRoom room;
    room.caption = "Main";
    roomMain = f.AddRoom("room_main", room);
    f.Start();
    CGameRuntime& game = *f.runtime;
    a = game.CreateInstance(objA, 10, 20);
    a->SetVspeed(-2);
    a->alarm[0] = 5;
    f.Run("hp = 5; name = 'x'", a);
    CInstance* b = game.CreateInstance(objB, 30, 40);
    b->deactivated = true;
    f.Lists().ApplyActivation();
    f.Run("global.g = 2.5");
    f.loop.score = 42;
    f.loop.lives = 3;
    f.loop.health = 75.5;
    f.loop.cursorFrame = 7;
    folder = fs::temp_directory_path() /
             ("vrun_saved_game_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~SavedGame() override { fs::remove_all(folder); }

  static void Layer(FileBuilder& out) {
    out.Bool(false);  // visible
    out.Bool(false);  // foreground
    out.Int(-1);      // background
    out.Real(0);      // x
    out.Real(0);      // y
    out.Bool(true);   // horizontal tiling
    out.Bool(true);   // vertical tiling
    out.Real(1);      // xscale
    out.Real(1);      // yscale
    out.Real(0);      // hspeed
    out.Real(0);      // vspeed
    out.Int(16777215);
    out.Real(1);  // alpha
  }
  static void View(FileBuilder& out) {
    out.Bool(false);
    for (std::int32_t value : {0, 0, 640, 480, 0, 0, 640, 480})
      out.Int(value);
    out.Real(0);
    for (std::int32_t value : {32, 32, -1, -1, -1})
      out.Int(value);
  }
  // The common instance fields up to object_index; then the rest after it.
  static void InstanceStart(FileBuilder& out, std::int32_t id, std::int32_t sprite, double x,
                            double y, double direction, double speed, double vspeed, RBox box) {
    out.Int(id);
    out.Int(sprite);
    for (double value : {0.0, 1.0, 1.0, 1.0, 0.0, 1.0})  // image index .. alpha
      out.Real(value);
    out.Int(16777215);                       // blend
    out.Int(-1);                             // mask
    out.Real(0);                             // depth
    for (double value : {x, y, x, y, x, y})  // x, y, start, previous
      out.Real(value);
    out.Real(direction);
    out.Real(speed);
    out.Real(0);    // friction
    out.Real(270);  // gravity direction
    out.Real(0);    // gravity
    out.Real(0);    // hspeed
    out.Real(vspeed);
    out.Int(box.left);
    out.Int(box.right);
    out.Int(box.top);
    out.Int(box.bottom);
    out.Bool(true);   // visible
    out.Bool(false);  // solid
    out.Bool(false);  // persistent
  }
  static void InstanceRest(FileBuilder& out, std::int32_t alarm0, bool deactivated) {
    out.Int(alarm0);
    for (int i = 1; i < kAlarmCount; ++i)
      out.Int(-1);
    out.Bool(false);  // destroyed
    out.Bool(deactivated);
    out.Int(-1);                                    // path
    for (double value : {0.0, 0.0, 0.0, 1.0, 0.0})  // position .. orientation
      out.Real(value);
    out.Int(0);   // end action
    out.Real(0);  // origin x
    out.Real(0);  // origin y
    out.Int(-1);  // time line
    out.Real(0);  // position
    out.Real(1);  // speed
    out.Bool(false);
    out.Bool(false);
    out.Str("");  // creation code
  }
  static void RealVariable(FileBuilder& out, std::int32_t id, double value) {
    out.Int(id);
    out.Int(0);
    out.Real(value);
    out.Str("");
    out.Int(0);  // rows
  }

  Bytes Expected(const FileFields& fields = {}) const {
    FileBuilder out;
    out.Int(fields.fileVersion);
    out.Int(fields.gameId);
    out.Int(fields.currentRoom);
    out.Int(0);  // transition kind
    out.Int(42);
    out.Int(3);
    out.Real(75.5);
    out.Int(-1);  // cursor sprite
    out.Int(7);
    out.Bool(true);  // automatic drawing
    // The global store: g, and no globalvar marks.
    out.Int(700);
    out.Int(440);
    out.Int(1);
    RealVariable(out, VariableIdOf("g"), 2.5);
    out.Int(10000);
    for (int i = 0; i < 10000; ++i)
      out.Bool(false);
    // The room table.
    out.Int(fields.slotCount);
    out.Bool(true);
    out.Int(fields.roomVersion);
    out.Str("Main");
    out.Int(640);
    out.Int(480);
    out.Int(30);
    out.Bool(false);  // persistent
    out.Int(12632256);
    out.Bool(true);
    out.Str("");  // creation code
    out.Int(8);
    for (int i = 0; i < 8; ++i)
      Layer(out);
    out.Bool(false);
    out.Int(8);
    for (int i = 0; i < 8; ++i)
      View(out);
    out.Int(fields.activeCount);
    InstanceStart(out, 100001, sprite, 10, 20, 90, 2, -2, RBox{10, 20, 25, 35});
    out.Int(fields.objectIndex);
    InstanceRest(out, 5, false);
    out.Int(440);
    out.Int(fields.localsCount);
    RealVariable(out, fields.variableId >= 0 ? fields.variableId : VariableIdOf("hp"), 5);
    out.Int(VariableIdOf("name"));
    out.Int(1);
    out.Real(0);
    out.Str("x");
    out.Int(0);
    out.Int(1);  // inactive
    InstanceStart(out, 100002, -1, 30, 40, 0, 0, 0,
                  RBox{kNoBoundingBox, kNoBoundingBox, kNoBoundingBox, kNoBoundingBox});
    out.Int(objB);
    InstanceRest(out, -1, true);
    out.Int(440);
    out.Int(0);
    out.Int(fields.tileCount);
    out.Int(fields.lastInstanceId);
    out.Int(10000000);  // last tile id
    return out.bytes;
  }

  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  Bytes Save() { return WriteSavedGame(*f.runtime); }

  GameFixture f;
  std::int32_t sprite = -1, objA = -1, objB = -1, roomMain = -1;
  CInstance* a = nullptr;
  fs::path folder;
};

TEST_F(SavedGame, WritesTheFileFieldByField) {
  const Bytes saved = Save();
  const Bytes expected = Expected();
  ASSERT_EQ(saved.size(), expected.size());
  for (std::size_t i = 0; i < saved.size(); ++i)
    ASSERT_EQ(saved[i], expected[i]) << "first difference at byte " << i;
}

TEST_F(SavedGame, LoadingBringsTheSavedStateBack) {
  // A persistent room left behind keeps its slot and its instance; the main room is made
  // afresh on coming back, and its instances are made again.
  CRoom kept;
  kept.persistent = true;
  const std::int32_t roomKept = f.AddRoom("room_kept", kept);
  f.runtime->ChangeRoom(roomKept);
  f.runtime->CreateInstance(objB, 1, 2);
  f.runtime->ChangeRoom(roomMain);
  a = f.runtime->CreateInstance(objA, 10, 20);
  a->SetVspeed(-2);
  f.Run("hp = 5; name = 'x'", a);
  CInstance* b = f.runtime->CreateInstance(objB, 30, 40);
  b->deactivated = true;
  f.Lists().ApplyActivation();
  const std::int32_t idA = a->id();
  const std::int32_t idB = b->id();
  const Bytes saved = Save();
  const std::string path = WriteFile("state.sav", saved);

  // Change everything the file holds.
  a->SetPosition(300, 300);
  f.Run("hp = 99; global.g = 'changed'", a);
  f.runtime->DestroyInstance(*a);
  f.runtime->CreateInstance(objA, 5, 5);
  f.runtime->Purge();
  f.loop.score = 1;
  f.runtime->ChangeRoom(roomKept);
  f.runtime->CreateInstance(objA, 9, 9);

  ASSERT_TRUE(LoadGameFromFile(*f.runtime, path)) << (f.errors.empty() ? "" : f.errors.back());
  EXPECT_EQ(f.runtime->CurrentRoomIndex(), roomMain);
  EXPECT_EQ(f.Ids(), std::vector<std::int32_t>{idA});
  EXPECT_EQ(f.InactiveIds(), std::vector<std::int32_t>{idB});
  CInstance* loaded = f.Find(idA);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->x(), 10);
  EXPECT_EQ(loaded->vspeed(), -2);
  EXPECT_EQ(f.Real("return hp", loaded), 5);
  EXPECT_EQ(f.Real("return global.g"), 2.5);
  EXPECT_EQ(f.loop.score, 42);
  EXPECT_EQ(f.Real("return instance_number(obj_a)"), 1);
  EXPECT_EQ(f.Real("return instance_number(obj_b)"), 0);  // the inactive one stays inactive
  EXPECT_EQ(f.runtime->LastInstanceId(), idB);
  ASSERT_GT(f.runtime->RunRooms().size(), static_cast<std::size_t>(roomKept));
  const auto& keptRoom = f.runtime->RunRooms()[static_cast<std::size_t>(roomKept)];
  ASSERT_NE(keptRoom, nullptr);
  EXPECT_EQ(keptRoom->instances->Count(), 1U);
  // Everything the file holds is back: saving again gives the same file.
  EXPECT_EQ(Save(), saved);
  EXPECT_TRUE(f.errors.empty());
}

// A file whose counter lies below ids it holds (written elsewhere): new ids go above them.
TEST_F(SavedGame, NewIdsAfterLoadingGoAboveEveryIdInTheFile) {
  FileFields fields;
  fields.lastInstanceId = 100000;
  const std::string path = WriteFile("low-counter.sav", Expected(fields));
  ASSERT_TRUE(LoadGameFromFile(*f.runtime, path)) << (f.errors.empty() ? "" : f.errors.back());
  CInstance* made = f.runtime->CreateInstance(objA, 0, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->id(), 100003);
  EXPECT_TRUE(f.errors.empty());
}

TEST_F(SavedGame, LoadingKeepsTheMotionExactlyAsSaved) {
  // speed 2 at direction 0 leaves vspeed at -0; the setters, run on the stored components,
  // would bring back +0. A speed too large to square (2^600) comes back as it was too.
  a->SetVspeed(0);
  a->SetSpeed(2);
  ASSERT_EQ(a->hspeed(), 2);
  ASSERT_TRUE(std::signbit(a->vspeed()));
  CInstance* fast = f.runtime->CreateInstance(objA, 50, 50);
  fast->SetSpeed(std::ldexp(1.0, 600));
  fast->SetDirection(30);
  const std::int32_t idA = a->id();
  const std::int32_t idFast = fast->id();
  const double fastHspeed = fast->hspeed();
  const double fastVspeed = fast->vspeed();
  const Bytes saved = Save();
  const std::string path = WriteFile("motion.sav", saved);
  a->SetVspeed(5);

  ASSERT_TRUE(LoadGameFromFile(*f.runtime, path)) << (f.errors.empty() ? "" : f.errors.back());
  const CInstance* loaded = f.Find(idA);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->hspeed(), 2);
  EXPECT_TRUE(std::signbit(loaded->vspeed()));
  EXPECT_EQ(loaded->speed(), 2);
  EXPECT_EQ(loaded->direction(), 0);
  const CInstance* loadedFast = f.Find(idFast);
  ASSERT_NE(loadedFast, nullptr);
  EXPECT_EQ(loadedFast->speed(), std::ldexp(1.0, 600));
  EXPECT_EQ(loadedFast->direction(), 30);
  EXPECT_EQ(loadedFast->hspeed(), fastHspeed);
  EXPECT_EQ(loadedFast->vspeed(), fastVspeed);
  EXPECT_EQ(Save(), saved);
}

TEST_F(SavedGame, EveryCutFileIsRefusedAndChangesNothing) {
  const Bytes saved = Save();
  for (std::size_t size = 0; size < saved.size(); ++size) {
    CStagedGame staged;
    ASSERT_NE(ReadSavedGame(std::span(saved.data(), size), f.game, f.runtime->Tables(), staged),
              SavedGameStatus::Ok)
        << "cut at " << size;
  }
  EXPECT_EQ(Save(), saved);
}

TEST_F(SavedGame, ForeignAndDamagedFilesAreRefusedAndChangeNothing) {
  const Bytes before = Save();
  struct Case {
    const char* what;
    void (*change)(FileFields&);
    std::string message;
  };
  const std::string damaged = std::string(kDamagedPrefix);
  const Case cases[] = {
      {"file version", [](FileFields& x) { x.fileVersion = 530; }, kOtherVersionMessage},
      {"game id", [](FileFields& x) { x.gameId = 778; }, kOtherGameMessage},
      {"room version", [](FileFields& x) { x.roomVersion = 530; }, damaged},
      {"huge slot count", [](FileFields& x) { x.slotCount = 0x7fffffff; }, damaged},
      {"slot count beyond the rooms", [](FileFields& x) { x.slotCount = 2; }, damaged},
      {"huge instance count", [](FileFields& x) { x.activeCount = 0x7fffffff; }, damaged},
      {"huge variable count", [](FileFields& x) { x.localsCount = 0x7fffffff; }, damaged},
      {"huge tile count", [](FileFields& x) { x.tileCount = 0x7fffffff; }, damaged},
      {"object that does not exist", [](FileFields& x) { x.objectIndex = 5; }, damaged},
      {"negative object", [](FileFields& x) { x.objectIndex = -1; }, damaged},
      {"current room absent", [](FileFields& x) { x.currentRoom = 1; }, damaged},
      {"negative current room", [](FileFields& x) { x.currentRoom = -1; }, damaged},
      {"unknown variable id", [](FileFields& x) { x.variableId = 999999999; }, damaged},
  };
  ASSERT_EQ(Expected(), before);  // the cases change one field of the real file
  for (const Case& c : cases) {
    FileFields fields;
    c.change(fields);
    const std::string path = WriteFile("bad.sav", Expected(fields));
    f.errors.clear();
    EXPECT_FALSE(LoadGameFromFile(*f.runtime, path)) << c.what;
    const std::string expected = c.message == damaged ? damaged + path : c.message;
    EXPECT_EQ(f.errors, std::vector<std::string>{expected}) << c.what;
    EXPECT_TRUE(f.fatalErrors.empty());
    EXPECT_EQ(Save(), before) << c.what;
  }
}

TEST_F(SavedGame, GameLoadIsCarriedOutByTheLoopAndAMissingFileDoesNothing) {
  const Bytes saved = Save();
  const std::string path = WriteFile("loop.sav", saved);
  f.loop.score = 0;
  f.Run("game_load('" + path + "')");
  EXPECT_EQ(f.loop.pendingCode, kPendingLoadGame);
  CLoopHooks hooks;
  f.runtime->ConnectLoop(hooks);
  hooks.loadGame(f.loop.loadFileName);
  EXPECT_EQ(f.loop.score, 42);

  f.loop.score = 0;
  hooks.loadGame((folder / "missing.sav").string());
  EXPECT_EQ(f.loop.score, 0);
  EXPECT_TRUE(f.errors.empty());
}

TEST_F(SavedGame, AFolderOrAFifoIsNoSavedGame) {
  const Bytes before = Save();
  fs::create_directory(folder / "folder.sav");
  const std::string fifo = (folder / "fifo.sav").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {(folder / "folder.sav").string(), fifo, std::string(".")}) {
    f.errors.clear();
    // Refused at once: a FIFO without a writer never holds the reader.
    EXPECT_FALSE(LoadGameFromFile(*f.runtime, path)) << path;
    EXPECT_EQ(f.errors, std::vector<std::string>{"Failed to load game from file " + path});
    EXPECT_TRUE(f.fatalErrors.empty());
    EXPECT_EQ(Save(), before) << path;
  }
}

TEST_F(SavedGame, GameSaveWritesAtOnceAndSecureModeRefusesFolders) {
  const std::string path = (folder / "direct.sav").string();
  f.Run("game_save('" + path + "')");
  std::ifstream in(path, std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(written, Save());

  f.runtime->secureMode = true;
  const std::string refused = (folder / "secure.sav").string();
  f.Run("game_save('" + refused + "')");
  EXPECT_EQ(f.errors,
            std::vector<std::string>{"In secure mode you cannot save game to file " + refused});
  EXPECT_FALSE(fs::exists(refused));
}

TEST_F(SavedGame, AFailedWriteLeavesNoFileBehind) {
  // A folder that does not exist: nothing is made.
  const std::string missing = (folder / "none" / "x.sav").string();
  EXPECT_FALSE(SaveGameToFile(*f.runtime, missing));
  EXPECT_EQ(f.errors, std::vector<std::string>{"Failed to save game to file " + missing});
  EXPECT_FALSE(fs::exists(folder / "none"));

  // A target that cannot be replaced (a folder of that name): it stays, and the temporary
  // file is gone.
  fs::create_directory(folder / "taken.sav");
  fs::path target = folder / "taken.sav";
  EXPECT_FALSE(WriteFileAtomically(target.string(), Save()));
  EXPECT_TRUE(fs::is_directory(target));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
    ++entries;
  EXPECT_EQ(entries, 1U);

  // A good write replaces an old file whole.
  const std::string old = WriteFile("old.sav", Bytes{1, 2, 3});
  EXPECT_TRUE(WriteFileAtomically(old, Save()));
  std::ifstream in(old, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), Save());
}

TEST_F(SavedGame, ALargeRoomSavedAgainSmallerAndLoadedComesBackWhole) {
  // Big enough for the file to be mapped rather than read, with texts and arrays in every
  // instance; then a second save, smaller, through the same reused buffer.
  std::vector<CInstance*> made;
  for (int i = 0; i < 400; ++i) {
    made.push_back(f.runtime->CreateInstance(objA, i, 2 * i));
    f.Run("hp = id; name = 'name ' + string(id); row[2] = 'z'; grid[1, 3] = x", made.back());
  }
  const std::string bigPath = (folder / "big.sav").string();
  ASSERT_TRUE(SaveGameToFile(*f.runtime, bigPath));
  const Bytes big = Save();
  ASSERT_GT(big.size(), std::size_t{100} << 10);
  for (std::size_t i = 0; i < made.size(); i += 2)
    f.runtime->DestroyInstance(*made[i]);
  f.runtime->Purge();
  const std::string smallPath = (folder / "small.sav").string();
  ASSERT_TRUE(SaveGameToFile(*f.runtime, smallPath));
  std::ifstream small(smallPath, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(small), {}), Save());

  ASSERT_TRUE(LoadGameFromFile(*f.runtime, bigPath)) << (f.errors.empty() ? "" : f.errors.back());
  EXPECT_EQ(Save(), big);
  EXPECT_EQ(f.Real("return instance_number(obj_a)"), 401);
  EXPECT_TRUE(f.errors.empty());
}

}  // namespace
}  // namespace vrun
