// The trigger and sound records, the trigger table's name rules, and the trigger section's
// framing (no name before the record) inside a whole game file.
#include <gtest/gtest.h>

#include <random>

#include "resources/game_file.h"
#include "resources/sound.h"
#include "resources/trigger.h"
#include "support/game_builder.h"

namespace vrun {
namespace {

TEST(TriggerRecord, RoundTripVersionAndLookups) {
  // A trigger built from a name, condition code, a number and a constant name; the copy read back
  // must equal it field by field.
  CTrigger trigger{"Player near", "return distance_to_object(obj_player) < 50;", 2, "tr_near"};
  CStream stream;
  WriteTriggerRecord(stream, trigger);
  stream.Seek(0);
  CTrigger read;
  ASSERT_TRUE(ReadTriggerRecord(stream, read));
  EXPECT_EQ(read, trigger);

  CStream wrong;
  wrong.WriteInteger(700);
  wrong.Seek(0);
  // A leading integer of 700 is not the record version, so reading fails. The next check shows
  // that a failed read leaves the target as it was.
  EXPECT_FALSE(ReadTriggerRecord(wrong, read));
  EXPECT_EQ(read, trigger);

  TriggerTable table;
  table.slots = {TriggerTable::Slot{"a", {"a", "", 1, "tr_same"}}, std::nullopt,
                 TriggerTable::Slot{"b", {"b", "", 1, "tr_same"}}};
  // Slot 1 is empty, so Name returns the fallback passed in.
  EXPECT_EQ(table.Name(1, kDeletedTriggerName), "<Deleted>");
  // Two slots share a constant name. The lookup returns the lower index, and matching is
  // case-sensitive.
  EXPECT_EQ(FindTriggerByConstantName(table, "tr_same"), 0);
  EXPECT_EQ(FindTriggerByConstantName(table, "tr_SAME"), -1);
}

TEST(SoundRecord, RoundTripWithAndWithoutData) {
  CSound withData{kSoundKindBackground,
                  ".mid",
                  "C:\\music\\theme.mid",
                  Bytes{'M', 'T', 'h', 'd'},
                  3,
                  0.75,
                  -0.5,
                  false};
  CSound withoutData;
  withoutData.fileType = ".wav";
  // Both a sound with stored bytes and a default one with only a file type must round-trip and be
  // read to the last byte.
  for (const CSound& sound : {withData, withoutData}) {
    CStream stream;
    WriteSoundRecord(stream, sound);
    stream.Seek(0);
    CSound read;
    ASSERT_TRUE(ReadSoundRecord(stream, read));
    EXPECT_EQ(read, sound);
    EXPECT_EQ(stream.Remaining(), 0u);
  }
  CStream wrong;
  wrong.WriteInteger(801);
  wrong.Seek(0);
  CSound read;
  // 801 is refused as a version, and the read returns false rather than throwing.
  EXPECT_FALSE(ReadSoundRecord(wrong, read));

  CStream cut;
  cut.WriteInteger(800);
  cut.WriteInteger(0);
  cut.WriteString(".wav");
  cut.WriteString("a.wav");
  cut.WriteBoolean(true);
  cut.WriteInteger(1000);  // more data than follows
  cut.Seek(0);
  // A data length that runs past the end is thrown as a stream error, unlike a wrong version,
  // which only returns false.
  EXPECT_THROW(ReadSoundRecord(cut, read), StreamError);
}

// One room and three trigger slots with the middle one empty, so the file holds a deleted entry
// between two real ones.
GameData GameWithTriggers() {
  GameData game;
  game.roomOrder = {0};
  game.triggers.slots = {TriggerTable::Slot{"first", {"first", "return 1;", 0, "tr_first"}},
                         std::nullopt,
                         TriggerTable::Slot{"third", {"third", "return 0;", 2, "tr_third"}}};
  return game;
}

TEST(TriggerSection, NamesComeFromTheRecords) {
  std::mt19937 rng(3);
  CStream file(WriteGameFile(GameWithTriggers(), rng));
  GameData read;
  ASSERT_EQ(ReadGameFile(file, read), LoadFailure::None);
  // The empty slot survives writing and reading.
  EXPECT_EQ(read.triggers, GameWithTriggers().triggers);
  EXPECT_EQ(read.triggers.Name(0, kDeletedTriggerName), "first");
  EXPECT_EQ(read.triggers.Name(1, kDeletedTriggerName), "<Deleted>");
}

TEST(TriggerSection, EntriesCarryNoNameBeforeTheRecord) {
  // Builds the body of the trigger section: a count of 1, then one compressed entry holding a
  // presence flag, an optional name and the record.
  auto section = [](bool withName, std::int32_t version) {
    return [=](CStream& s) {
      s.WriteInteger(1);
      CStream entry;
      entry.WriteBoolean(true);
      if (withName) entry.WriteString("first");
      WriteTriggerRecord(entry, {"first", "return 1;", 0, "tr_first"});
      if (version != kTriggerRecordVersion) {
        // The version is the record's first integer. It sits after the 4-byte flag, or after the
        // flag plus the name's 4-byte length and its 5 letters: 4 + 4 + 5 = 13.
        entry.Seek(withName ? 13 : 4);
        entry.WriteInteger(version);
      }
      s.WriteCompressedSubStream(entry.Content());
    };
  };
  struct Case {
    const char* what;
    bool withName;
    std::int32_t version;
    LoadFailure expected;
  };
  const Case cases[] = {
      {"trigger framing", false, 800, LoadFailure::None},
      {"wrong record version", false, 799, LoadFailure::ResourceData},
      {"a name before the record", true, 800, LoadFailure::ResourceData},
  };
  for (const Case& c : cases) {
    test::GameTweaks tweaks;
    // Section 1 of an otherwise small game gets the hand-built body. A wrong version or a name
    // before the record must fail as resource data.
    tweaks.sectionBodies[1] = section(c.withName, c.version);
    CStream file(test::BuildGameFile(test::SmallGame(), tweaks));
    GameData read;
    EXPECT_EQ(ReadGameFile(file, read), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace vrun
