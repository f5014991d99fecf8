// The record readers that the record fuzz targets drive, one kind each: the resource a record
// reads into, its reader and its writer. Each target and the seed writer take their kinds from
// here, so a kind's name (the target fuzz_record_NAME, the seed folder record_NAME) and its
// reader are said once.
#pragma once

#include <tuple>

#include "resources/game_data.h"

namespace vrun::fuzz {

// The backgrounds a room's stretched layers take their scales from, and the object count its
// instances are checked against: two backgrounds (one empty) and four objects.
inline const RoomReadContext& FuzzRoomContext() {
  static const BackgroundTable backgrounds = [] {
    BackgroundTable table;
    table.slots = {BackgroundTable::Slot{"bg", CBackground(*TBitmap32::Create(256, 96))},
                   BackgroundTable::Slot{"bg_empty", CBackground()}, std::nullopt};
    return table;
  }();
  static const RoomReadContext context{&backgrounds, 4};
  return context;
}

struct SpriteRecord {
  using Resource = CSprite;
  static constexpr const char* kName = "sprite";
  static bool Read(CStream& s, CSprite& r) { return ReadSpriteRecord(s, r); }
  static void Write(CStream& s, const CSprite& r) { WriteSpriteRecord(s, r); }
};

struct BackgroundRecord {
  using Resource = CBackground;
  static constexpr const char* kName = "background";
  static bool Read(CStream& s, CBackground& r) { return ReadBackgroundRecord(s, r); }
  static void Write(CStream& s, const CBackground& r) { WriteBackgroundRecord(s, r); }
};

struct SoundRecord {
  using Resource = CSound;
  static constexpr const char* kName = "sound";
  static bool Read(CStream& s, CSound& r) { return ReadSoundRecord(s, r); }
  static void Write(CStream& s, const CSound& r) { WriteSoundRecord(s, r); }
};

struct PathRecord {
  using Resource = CPath;
  static constexpr const char* kName = "path";
  static bool Read(CStream& s, CPath& r) { return ReadPathRecord(s, r); }
  static void Write(CStream& s, const CPath& r) { WritePathRecord(s, r); }
};

struct FontRecord {
  using Resource = CFont;
  static constexpr const char* kName = "font";
  static bool Read(CStream& s, CFont& r) { return ReadFontRecord(s, r) == FontRecordError::None; }
  static void Write(CStream& s, const CFont& r) { WriteFontRecord(s, r); }
};

struct TimeLineRecord {
  using Resource = CTimeLine;
  static constexpr const char* kName = "time_line";
  static bool Read(CStream& s, CTimeLine& r) { return ReadTimeLineRecord(s, r); }
  static void Write(CStream& s, const CTimeLine& r) { WriteTimeLineRecord(s, r); }
};

struct ObjectRecord {
  using Resource = CObject;
  static constexpr const char* kName = "object";
  static bool Read(CStream& s, CObject& r) { return ReadObjectRecord(s, r); }
  static void Write(CStream& s, const CObject& r) { WriteObjectRecord(s, r); }
};

struct RoomRecord {
  using Resource = CRoom;
  static constexpr const char* kName = "room";
  static bool Read(CStream& s, CRoom& r) { return ReadRoomRecord(s, r, FuzzRoomContext()); }
  static void Write(CStream& s, const CRoom& r) { WriteRoomRecord(s, r); }
};

struct TriggerRecord {
  using Resource = CTrigger;
  static constexpr const char* kName = "trigger";
  static bool Read(CStream& s, CTrigger& r) { return ReadTriggerRecord(s, r); }
  static void Write(CStream& s, const CTrigger& r) { WriteTriggerRecord(s, r); }
};

struct IncludedFileRecord {
  using Resource = CDataFile;
  static constexpr const char* kName = "included_file";
  static bool Read(CStream& s, CDataFile& r) { return ReadDataFile(s, r); }
  static void Write(CStream& s, const CDataFile& r) { WriteDataFile(s, r); }
};

using AllRecordKinds =
    std::tuple<SpriteRecord, BackgroundRecord, SoundRecord, PathRecord, FontRecord, TimeLineRecord,
               ObjectRecord, RoomRecord, TriggerRecord, IncludedFileRecord>;

}  // namespace vrun::fuzz
