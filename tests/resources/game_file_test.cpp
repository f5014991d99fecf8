// The game file reader: locating the data, the header, the sections, and every way a damaged
// file fails, with the messages the player sees.
#include "resources/game_file.h"

#include <gtest/gtest.h>

#include <random>

#include "support/game_builder.h"

namespace vrun {
namespace {

using test::BuildGameFile;
using test::GameTweaks;
using test::SmallGame;

// Parses into a fresh GameData and copies it out whenever `out` is given, even after a failure, so
// tests that only need the failure code pass nothing.
LoadFailure Read(const Bytes& bytes, GameData* out = nullptr) {
  CStream file(bytes);
  GameData game;
  LoadFailure failure = ReadGameFile(file, game);
  if (out) *out = game;
  return failure;
}

// WriteGameFile is given a seeded generator, so the written bytes are the same on every run and
// the full equality check below is repeatable.
TEST(GameFile, WrittenGameReadsBackEqual) {
  GameData game = SmallGame();
  game.settings.showProgressBar = false;
  game.settings.loadingImage = Bytes{'B', 'M', 0};
  CExtensionPackage package;
  package.name = "tools";
  package.folderName = "temp12";
  package.seed = 123456;
  CExtensionFile script;
  script.fileName = "tools.script";
  script.kind = 2;
  // The contents mix "\r\n" with a lone "\r", and the function code ends in "\r\n"; the equality
  // check shows both come back byte for byte.
  script.contents = Bytes{'#', 'd', 'e', 'f', 'i', 'n', 'e', ' ', 'f', '\r', '\n', 'r', '\r'};
  script.functions.push_back({.name = "f", .externalName = "f", .code = "r\r\n"});
  CExtensionFile entry;
  entry.fileName = "actions";
  entry.kind = 3;
  package.files = {script, entry};
  game.extensions.push_back(package);

  std::mt19937 rng(5);
  GameData read;
  ASSERT_EQ(Read(WriteGameFile(game, rng), &read), LoadFailure::None);
  EXPECT_EQ(read, game);
}

// The magic is found at kFirstDataOffset plus whole multiples of kDataOffsetStep, three steps in
// the second case; a magic 5000 bytes past the first offset is not looked for, so that file reads
// as NotValid.
TEST(GameFile, DataIsFoundOnlyAtItsOffsets) {
  GameData game = SmallGame();
  EXPECT_EQ(Read(BuildGameFile(game)), LoadFailure::None);
  GameTweaks later;
  later.magicOffset = kFirstDataOffset + 3 * kDataOffsetStep;
  EXPECT_EQ(Read(BuildGameFile(game, later)), LoadFailure::None);
  GameTweaks between;
  between.magicOffset = kFirstDataOffset + 5000;
  EXPECT_EQ(Read(BuildGameFile(game, between)), LoadFailure::NotValid);
}

TEST(GameFile, RunnerPrefixIsSkipped) {
  std::mt19937 rng(9);
  // A 1,500,000-byte filler runner goes before the data; the read still finds the game and its
  // gameId of 42.
  Bytes runner(1500000, 0xCC);
  Bytes file = WriteGameFile(SmallGame(), rng, runner);
  EXPECT_EQ(file.size() > 1500000, true);
  GameData read;
  EXPECT_EQ(Read(file, &read), LoadFailure::None);
  EXPECT_EQ(read.gameId, 42);
}

// Cutting one byte before kFirstDataOffset leaves no slot to probe (NotValid), while cutting
// exactly there still probes a slot and fails partway through it (Corrupted).
TEST(GameFile, ShortFiles) {
  Bytes valid = BuildGameFile(SmallGame());
  struct Case {
    std::size_t size;
    LoadFailure expected;
  } cases[] = {
      {0, LoadFailure::NotValid},
      {kFirstDataOffset - 1, LoadFailure::NotValid},    // ends before the first slot
      {kFirstDataOffset, LoadFailure::Corrupted},       // the slot at the very end is still read
      {kFirstDataOffset + 2, LoadFailure::Corrupted},   // cut inside the magic
      {kFirstDataOffset + 30, LoadFailure::Corrupted},  // cut in the header
      {valid.size() / 2 + kFirstDataOffset / 2, LoadFailure::Corrupted},
      {valid.size() - 1, LoadFailure::Corrupted},  // cut in the main block
  };
  for (const auto& c : cases) {
    // Each case keeps the first c.size bytes of the same valid file.
    Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(c.size));
    EXPECT_EQ(Read(cut), c.expected) << c.size;
  }
}

// A bad header version gives WrongVersion and a bad version in section 0 gives ExtensionPackages;
// bad settings and other section versions give ResourceData.
TEST(GameFile, VersionsAreChecked) {
  GameData game = SmallGame();
  // Builds tweaks that override the version of the one section at `index`.
  auto withSection = [](int index, std::int32_t version) {
    GameTweaks t;
    t.sectionVersions[static_cast<std::size_t>(index)] = version;
    return t;
  };
  GameTweaks header;
  header.headerVersion = 810;
  GameTweaks settings;
  settings.settingsVersion = 700;
  struct Case {
    const char* what;
    GameTweaks tweaks;
    LoadFailure expected;
  } cases[] = {
      {"header", header, LoadFailure::WrongVersion},
      {"settings", settings, LoadFailure::ResourceData},
      {"extension section", withSection(0, 800), LoadFailure::ExtensionPackages},
      {"constants section", withSection(2, 700), LoadFailure::ResourceData},
      {"sprites section", withSection(4, 0), LoadFailure::ResourceData},
      {"library init section", withSection(14, 800), LoadFailure::ResourceData},
      {"room order section", withSection(15, 800), LoadFailure::ResourceData},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Read(BuildGameFile(game, c.tweaks)), c.expected) << c.what;
}

TEST(GameFile, RecordVersionsAreChecked) {
  GameData game = SmallGame();
  GameTweaks includedFile;
  // Section 12 holds one compressed record containing only the version 799, so the read is
  // rejected on the version before any other field.
  includedFile.sectionBodies[12] = [](CStream& s) {
    s.WriteInteger(1);
    CStream record;
    record.WriteInteger(799);
    s.WriteCompressedSubStream(record.Content());
  };
  EXPECT_EQ(Read(BuildGameFile(game, includedFile)), LoadFailure::ResourceData);

  GameTweaks package;
  package.sectionBodies[0] = [](CStream& s) {
    // One package, written directly with version 701 rather than inside a compressed sub-stream.
    s.WriteInteger(1);
    s.WriteInteger(701);
  };
  EXPECT_EQ(Read(BuildGameFile(game, package)), LoadFailure::ExtensionPackages);
  // ExtensionPackages shows two messages: the package one first, then the general resource-data
  // one.
  EXPECT_EQ(LoadFailureMessages(LoadFailure::ExtensionPackages),
            (std::vector<std::string>{"Error in loading extension packages.",
                                      "Error: Error in resource data."}));
}

TEST(GameFile, RoomOrderMustNotBeEmpty) {
  GameData game = SmallGame();
  // An empty room order is written normally but rejected when read.
  game.roomOrder.clear();
  EXPECT_EQ(Read(BuildGameFile(game)), LoadFailure::ResourceData);
}

// Damage to the structure itself is Corrupted rather than ResourceData.
TEST(GameFile, DamagedBlocksAndCountsAreCorruption) {
  GameData game = SmallGame();
  GameTweaks badEntry;
  badEntry.sectionBodies[4] = [](CStream& s) {
    s.WriteInteger(1);
    // A zlib header followed by bytes that do not complete a stream.
    s.WriteSubStream(Bytes{0x78, 0x9C, 1, 2, 3, 4});
  };
  GameTweaks hugeCount;
  // A count of 0x7FFFFFFF with no entries after it.
  hugeCount.sectionBodies[4] = [](CStream& s) { s.WriteInteger(0x7FFFFFFF); };
  GameTweaks hugeString;
  hugeString.sectionBodies[2] = [](CStream& s) {
    s.WriteInteger(1);
    // A string length of 0x7FFFFFF0 with no characters after it.
    s.WriteInteger(0x7FFFFFF0);
  };
  GameTweaks hugeFiller;
  hugeFiller.mainBlock = [](Bytes& plain) { plain[0] = plain[1] = plain[2] = 0x7F; };
  for (const GameTweaks& t : {badEntry, hugeCount, hugeString, hugeFiller}) {
    EXPECT_EQ(Read(BuildGameFile(game, t)), LoadFailure::Corrupted);
  }
}

TEST(GameFile, EmptySlotsKeepTheirPlace) {
  GameData read;
  ASSERT_EQ(Read(BuildGameFile(SmallGame()), &read), LoadFailure::None);
  // SmallGame has three sprite slots, and the empty middle slot stays at index 1 instead of being
  // squeezed out.
  ASSERT_EQ(read.sprites.slots.size(), 3u);
  EXPECT_FALSE(read.sprites.slots[1].has_value());
  EXPECT_EQ(read.sprites.slots[2]->name, "spr_c");
  EXPECT_EQ(read.triggers.slots[0]->name, "");
  EXPECT_EQ(read.lastInstanceId, 100005);
}

TEST(GameFile, FailureLeavesTheTargetUntouched) {
  GameData target = SmallGame();
  target.gameId = 777;
  Bytes valid = BuildGameFile(SmallGame());
  // Dropping the last 10 bytes makes the read fail as Corrupted; gameId still being 777 shows that
  // the failed read left the caller's target as it was.
  Bytes cut(valid.begin(), valid.end() - 10);
  CStream file(cut);
  EXPECT_EQ(ReadGameFile(file, target), LoadFailure::Corrupted);
  EXPECT_EQ(target.gameId, 777);
}

TEST(GameFile, MissingFileCannotBeRead) {
  GameData game;
  // A path that cannot be opened reports CannotRead.
  EXPECT_EQ(LoadGameFile("/nonexistent/folder/game.vgame", game), LoadFailure::CannotRead);
}

}  // namespace
}  // namespace vrun
