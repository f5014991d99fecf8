// vpack and vrun as a user runs them: exit status, output and the files they write.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tools/vpack_test_support.h"
#include "vpack/project.h"

namespace vrun::test {
namespace {

// Every call runs the vpack binary built for the tests, with the argument string as given and the
// scratch folder's path passed along.
RunResult Vpack(const std::string& arguments, const ScratchFolder& scratch) {
  return RunProgram(VPACK_BINARY, arguments, scratch.path());
}

// The fixed seed makes the scramble table repeatable. ASSERT_TRUE inside a void helper returns
// only from this helper, so a failed save is recorded and the calling test keeps going.
void SaveGame(const GameData& game, const fs::path& path) {
  std::mt19937 rng(11);
  ASSERT_TRUE(SaveGameFile(path.string(), game, rng));
}

// Uses EXPECT rather than ASSERT, so a failed load is reported and the caller then compares
// whatever the game struct holds.
GameData Load(const fs::path& path) {
  GameData game;
  EXPECT_EQ(LoadGameFile(path.string(), game), LoadFailure::None) << path;
  return game;
}

// Goes file, folder, file, folder. The rebuilt file must load equal to the original, and both
// unpacked folders must match byte for byte, which shows the folder form is deterministic.
TEST(VpackCli, UnpackBuildUnpackKeepsEverything) {
  ScratchFolder scratch;
  GameData game = AsLoaded(FullGame());
  SaveGame(game, scratch / "full.vgame");

  RunResult unpack = Vpack("unpack " + Quote((scratch / "full.vgame").string()) + " " +
                               Quote((scratch / "first").string()),
                           scratch);
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  RunResult build = Vpack("build " + Quote((scratch / "first").string()) + " -o " +
                              Quote((scratch / "again.vgame").string()),
                          scratch);
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(Load(scratch / "again.vgame"), game);

  ASSERT_EQ(Vpack("unpack " + Quote((scratch / "again.vgame").string()) + " " +
                      Quote((scratch / "second").string()),
                  scratch)
                .status,
            0);
  EXPECT_EQ(FolderContents(scratch / "first"), FolderContents(scratch / "second"));

  // Each build scrambles with a table of its own.
  ASSERT_EQ(Vpack("build " + Quote((scratch / "first").string()) + " -o " +
                      Quote((scratch / "third.vgame").string()),
                  scratch)
                .status,
            0);
  // Both files come from the same folder, so any difference here can only come from the scramble
  // table chosen at build time.
  EXPECT_NE(ReadText(scratch / "again.vgame"), ReadText(scratch / "third.vgame"));
}

// The trailing slash is part of the test: the output is still named after the folder, "my
// game.vgame", beside it and not inside it. The size check guarantees that a magic integer follows
// the zero-filled prefix.
TEST(VpackCli, BuildWritesBesideTheFolderByDefault) {
  ScratchFolder scratch;
  WriteText(scratch / "my game" / "game.json", R"({"roomOrder": [0]})");
  RunResult build = Vpack("build " + Quote((scratch / "my game").string() + "/"), scratch);
  ASSERT_EQ(build.status, 0) << build.err;
  std::string file = ReadText(scratch / "my game.vgame");
  ASSERT_GT(file.size(), kFirstDataOffset + 4);
  EXPECT_EQ(file.substr(0, kFirstDataOffset), std::string(kFirstDataOffset, '\0'));
  EXPECT_EQ(Load(scratch / "my game.vgame").roomOrder, std::vector<std::int32_t>{0});
}

// The runner is 1536 * 1024 = 1572864 bytes. 699392 + 87 * 10000 = 1569392 falls short of that,
// while k = 88 gives 1579392, so the data begins there.
TEST(VpackCli, BuildWithRunnerPutsTheDataBehindIt) {
  ScratchFolder scratch;
  GameData game = AsLoaded(FullGame());
  WriteProject(game, scratch / "p");
  const std::size_t runnerSize = 1536 * 1024;
  WriteText(scratch / "runner", std::string(runnerSize, '\xCC'));

  RunResult build = Vpack("build " + Quote((scratch / "p").string()) + " --runner " +
                              Quote((scratch / "runner").string()) + " -o " +
                              Quote((scratch / "packed").string()),
                          scratch);
  ASSERT_EQ(build.status, 0) << build.err;
  std::string packed = ReadText(scratch / "packed");
  // The first offset 699392 + k * 10000 at or after the runner's end.
  const std::size_t dataOffset = 699392 + 88 * 10000;
  // Between the runner's end and the data offset there must be nothing but zero bytes, and the
  // magic must sit exactly at the offset.
  ASSERT_GT(packed.size(), dataOffset + 8);
  EXPECT_EQ(packed.substr(0, runnerSize), std::string(runnerSize, '\xCC'));
  EXPECT_EQ(packed.substr(runnerSize, dataOffset - runnerSize),
            std::string(dataOffset - runnerSize, '\0'));
  CStream magic(BytesOf(packed.substr(dataOffset, 4)));
  EXPECT_EQ(magic.ReadInteger(), kGameMagic);
  EXPECT_EQ(Load(scratch / "packed"), game);
  // The packed output must carry mode 0755, so it can run as a program.
  struct stat info {};
  ASSERT_EQ(stat((scratch / "packed").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);

  // A runner that already holds game data would hide the new data behind the old.
  RunResult twice =
      Vpack("build " + Quote((scratch / "p").string()) + " --runner " +
                Quote((scratch / "packed").string()) + " -o " + Quote((scratch / "twice").string()),
            scratch);
  // Using "packed" as the runner means the old data sits at 1579392. The build must exit with
  // status 1, name that offset, and leave no output file behind.
  EXPECT_EQ(twice.status, 1);
  EXPECT_NE(twice.err.find("already holds game data at offset 1579392"), std::string::npos)
      << twice.err;
  EXPECT_FALSE(fs::exists(scratch / "twice"));
}

// This game has edge values: a negative scaling, a six-byte loading image, a sound name containing
// quotes, a null sound slot and a room order that is not sorted.
TEST(VpackCli, InfoPrintsOneLineEach) {
  ScratchFolder scratch;
  GameData game;
  game.gameId = 7;
  game.settings.scaling = -1;
  game.settings.loadingImage = BytesOf("BM1234");
  game.triggers.slots = {TriggerTable::Slot{"near", {"near", "return 1;", 0, "tr_near"}}};
  game.sounds.slots = {SoundTable::Slot{"jump \"high\"", CSound{}}, std::nullopt};
  game.constants = {{"A", "1"}, {"B", "2"}};
  game.roomOrder = {2, 0};
  SaveGame(game, scratch / "small.vgame");

  RunResult info = Vpack("info " + Quote((scratch / "small.vgame").string()), scratch);
  ASSERT_EQ(info.status, 0) << info.err;
  // Each expected line is searched for as a substring, so neither line order nor extra output
  // lines are checked. The sound name's quotes must appear backslash-escaped, and an empty slot is
  // printed as <empty>.
  for (const char* line :
       {"game id = 7\n", "debug mode = false\n", "scaling = -1\n", "showCursor = true\n",
        "loadingImage = 6 bytes\n", "progressBackImage = none\n", "triggers = 1\n",
        "triggers 0 = \"near\" (constant \"tr_near\", moment 0)\n", "sounds = 2\n",
        "sounds 0 = \"jump \\\"high\\\"\" (kind 0, \"\", no data)\n", "sounds 1 = <empty>\n",
        "sprites = 0\n", "constants = 2\n", "included files = 0\n", "extension packages = 0\n",
        "room order = 2 (2 0)\n"}) {
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
  }
}

// There are four damaged inputs. The missing file is never created. "short" is five bytes of text.
// "cut" loses its last 100 bytes. In "version", the first byte after the magic integer at
// kFirstDataOffset is set to 1.
TEST(VpackCli, DamagedGameFilesGiveTheLoadMessages) {
  ScratchFolder scratch;
  GameData game = AsLoaded(FullGame());
  SaveGame(game, scratch / "good.vgame");
  std::string good = ReadText(scratch / "good.vgame");
  WriteText(scratch / "cut.vgame", good.substr(0, good.size() - 100));
  WriteText(scratch / "short.vgame", "hello");
  std::string badVersion = good;
  badVersion[kFirstDataOffset + 4] = 1;
  WriteText(scratch / "version.vgame", badVersion);

  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"missing.vgame", "Error: Cannot read the game file.\n"},
      {"short.vgame", "Error: Not a valid game file.\n"},
      {"version.vgame", "Error: Wrong version number.\n"},
      {"cut.vgame", "Failed to load the game data. File seems corrupted.\n"},
  };
  // Both unpack and info must fail with status 1 and exactly the same message on standard error,
  // and a failed unpack must not leave its output folder behind.
  for (const Case& c : cases) {
    RunResult unpack = Vpack(
        "unpack " + Quote((scratch / c.file).string()) + " " + Quote((scratch / "out").string()),
        scratch);
    EXPECT_EQ(unpack.status, 1) << c.file;
    EXPECT_EQ(unpack.err, c.message) << c.file;
    EXPECT_FALSE(fs::exists(scratch / "out")) << c.file;
    RunResult info = Vpack("info " + Quote((scratch / c.file).string()), scratch);
    EXPECT_EQ(info.status, 1) << c.file;
    EXPECT_EQ(info.err, c.message) << c.file;
  }
}

// Three failure kinds are checked. A JSON value of the wrong type makes the build fail with a
// message naming the member path and the allowed range. An unpack into a folder that is not empty
// is refused. Malformed command lines exit with status 2, apart from --help, which exits with 0.
TEST(VpackCli, FailuresAndWrongCommandLines) {
  ScratchFolder scratch;
  WriteText(scratch / "bad" / "game.json", R"({"roomOrder": [0], "settings": {"scaling": true}})");
  RunResult bad = Vpack("build " + Quote((scratch / "bad").string()), scratch);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err,
            "vpack: game.json: settings.scaling: expected a whole number from "
            "-2147483648 to 2147483647\n");
  EXPECT_FALSE(fs::exists(scratch / "bad.vgame"));

  WriteText(scratch / "used" / "notes.txt", "mine");
  GameData game;
  game.roomOrder = {0};
  SaveGame(game, scratch / "g.vgame");
  RunResult used = Vpack(
      "unpack " + Quote((scratch / "g.vgame").string()) + " " + Quote((scratch / "used").string()),
      scratch);
  EXPECT_EQ(used.status, 1);
  EXPECT_NE(used.err.find("is not an empty folder"), std::string::npos) << used.err;

  for (const char* arguments : {"", "frobnicate", "build", "build a b", "unpack only-one", "info",
                                "info a b", "build dir --bogus", "build dir -o"}) {
    EXPECT_EQ(Vpack(arguments, scratch).status, 2) << arguments;
  }
  RunResult help = Vpack("--help", scratch);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("unpack"), std::string::npos);
}

// The demo project is built straight from the source tree, then checked by its caption, its
// four-room order and its 16 object slots.
TEST(VpackCli, DemoBuildsAndLoads) {
  ScratchFolder scratch;
  fs::path demo = fs::path(VRUN_SOURCE_DIR) / "examples" / "demo";
  RunResult build = Vpack(
      "build " + Quote(demo.string()) + " -o " + Quote((scratch / "demo.vgame").string()), scratch);
  ASSERT_EQ(build.status, 0) << build.err;
  GameData game = Load(scratch / "demo.vgame");
  EXPECT_EQ(game.gameInfo.caption, "Gem Runner");
  EXPECT_EQ(game.roomOrder, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(game.objects.slots.size(), 16u);

  // The runner plays it without a load failure or an error.
  RunResult run =
      RunProgram(VRUN_BINARY, "--headless --frames 1 " + Quote((scratch / "demo.vgame").string()),
                 scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // This repeats the empty-error check message by message, so a failure report names which load
  // failure text appeared.
  for (LoadFailure failure :
       {LoadFailure::CannotRead, LoadFailure::NotValid, LoadFailure::WrongVersion,
        LoadFailure::ResourceData, LoadFailure::Corrupted}) {
    for (const std::string& message : LoadFailureMessages(failure)) {
      EXPECT_EQ(run.err.find(message), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace vrun::test
