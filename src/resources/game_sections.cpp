// The sixteen sections of the main block and their three framings: R (named resources in
// compressed entries), T (the same without names) and I (items inline in the main block).
#include <functional>

#include "resources/game_data.h"
#include "runner/compressed_blocks.h"

namespace vrun {

namespace {

// A framed entry is at least its length and a zlib stream holding the exists flag.
constexpr std::size_t kMinFramedEntry = 12;

void ReadFramed(CStream& stream, RawResourceTable& table, bool named) {
  // Each entry takes at least 12 bytes, which bounds the count against the bytes left.
  std::size_t count = ReadItemCount(stream, kMinFramedEntry);
  table.slots.clear();
  // The reservation is capped at 1024 so a large stored count cannot force a big allocation before
  // its entries have been read.
  table.slots.reserve(std::min<std::size_t>(count, 1024));
  ReadCompressedBlocks(stream, count, [&](std::size_t, CStream& entry) {
    // The slot is added before the exists flag is read, so an absent entry still takes its index
    // and later indices keep their positions.
    std::optional<RawResource>& slot = table.slots.emplace_back();
    if (!entry.ReadBoolean()) return true;
    RawResource resource;
    if (named) resource.name = entry.ReadString();
    // The record is the rest of the entry, copied once from where it was inflated.
    resource.record.assign(entry.Data() + entry.Position(), entry.Data() + entry.Size());
    slot = std::move(resource);
    return true;
  });
}

// Mirrors ReadFramed: count, then one compressed entry per slot, with a name only when `named`.
void WriteFramed(CStream& stream, const RawResourceTable& table, bool named) {
  stream.WriteInteger(static_cast<std::int32_t>(table.slots.size()));
  for (const auto& slot : table.slots) {
    CStream entry;
    entry.WriteBoolean(slot.has_value());
    if (slot) {
      if (named) entry.WriteString(slot->name);
      entry.WriteBuffer(slot->record.data(), slot->record.size());
    }
    stream.WriteCompressedSubStream(entry.Content());
  }
}

template <RawResourceTable GameData::*Table>
SectionDef Named(int progress, const char* text) {
  // Raw tables never reject a record; only short or damaged data can fail them, and that throws.
  return {progress, text, 800,
          [](CStream& s, GameData& g) {
            ReadFramed(s, g.*Table, true);
            return true;
          },
          [](CStream& s, const GameData& g) { WriteFramed(s, g.*Table, true); }};
}

// Framing R with a typed record: a record its reader rejects fails the section.
template <typename T>
bool ReadRecordTable(CStream& stream, ResourceTable<T>& table, bool (*readRecord)(CStream&, T&)) {
  std::size_t count = ReadItemCount(stream, kMinFramedEntry);
  table.slots.clear();
  table.slots.reserve(std::min<std::size_t>(count, 1024));
  return ReadCompressedBlocks(stream, count, [&](std::size_t, CStream& entry) {
    // Slots are appended before reading, so index i in the table is entry i of the file whether or
    // not the entry exists.
    auto& slot = table.slots.emplace_back();
    if (!entry.ReadBoolean()) return true;
    ResourceSlot<T> resource;
    resource.name = entry.ReadString();
    // A rejected record ends the section here; the slot stays empty and the whole load fails.
    if (!readRecord(entry, resource.resource)) return false;
    slot = std::move(resource);
    return true;
  });
}

template <typename T>
void WriteRecordTable(CStream& stream, const ResourceTable<T>& table,
                      void (*writeRecord)(CStream&, const T&)) {
  // Written in the order ReadRecordTable reads: count, then each slot as an exists flag, name and
  // record in its own compressed entry.
  stream.WriteInteger(static_cast<std::int32_t>(table.slots.size()));
  for (const auto& slot : table.slots) {
    CStream entry;
    entry.WriteBoolean(slot.has_value());
    if (slot) {
      entry.WriteString(slot->name);
      writeRecord(entry, slot->resource);
    }
    stream.WriteCompressedSubStream(entry.Content());
  }
}

// A picture record cut short inside its entry is a rejected record ("Error in resource data."),
// not a damaged file: the entry itself inflated whole.
template <typename T, bool (*Read)(CStream&, T&)>
bool ShortRecordIsRejected(CStream& entry, T& value) {
  // Only sprite and background records are wrapped this way; a short record in the other typed
  // tables throws on through, and the load reports Corrupted.
  try {
    return Read(entry, value);
  } catch (const StreamError&) {
    return false;
  }
}

bool ReadSprites(CStream& s, GameData& g) {
  return ReadRecordTable(s, g.sprites, ShortRecordIsRejected<CSprite, ReadSpriteRecord>);
}

void WriteSprites(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.sprites, WriteSpriteRecord);
}

bool ReadBackgrounds(CStream& s, GameData& g) {
  return ReadRecordTable(s, g.backgrounds,
                         ShortRecordIsRejected<CBackground, ReadBackgroundRecord>);
}

void WriteBackgrounds(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.backgrounds, WriteBackgroundRecord);
}

bool ReadFonts(CStream& s, GameData& g) {
  // The unary plus turns the captureless lambda into the function pointer ReadRecordTable needs;
  // WrongVersion and BadSheet both reject the record.
  return ReadRecordTable(
      s, g.fonts, +[](CStream& stream, CFont& font) {
        return ReadFontRecord(stream, font) == FontRecordError::None;
      });
}

void WriteFonts(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.fonts, WriteFontRecord);
}

bool ReadExtensions(CStream& s, GameData& g) {
  // Packages are inline items of at least 24 bytes each; a package the reader refuses fails this
  // section.
  return ReadItems(s, kMinExtensionPackage, g.extensions, ReadExtensionPackage);
}

void WriteExtensions(CStream& s, const GameData& g) {
  s.WriteInteger(static_cast<std::int32_t>(g.extensions.size()));
  for (const auto& package : g.extensions)
    WriteExtensionPackage(s, package);
}

bool ReadConstants(CStream& s, GameData& g) {
  // Each constant takes at least 8 bytes, which bounds the stored count.
  return ReadItems(s, 8, g.constants, [](CStream& stream, CConstantDef& constant) {
    constant.name = stream.ReadString();
    constant.value = stream.ReadString();
    return true;
  });
}

void WriteConstants(CStream& s, const GameData& g) {
  s.WriteInteger(static_cast<std::int32_t>(g.constants.size()));
  for (const auto& constant : g.constants) {
    s.WriteString(constant.name);
    s.WriteString(constant.value);
  }
}

// Framing T: the trigger record carries the name, which the slot takes over.
bool ReadTriggers(CStream& s, GameData& g) {
  // Same 12-byte bound and capped reservation as the other framed tables.
  std::size_t count = ReadItemCount(s, kMinFramedEntry);
  g.triggers.slots.clear();
  g.triggers.slots.reserve(std::min<std::size_t>(count, 1024));
  return ReadCompressedBlocks(s, count, [&](std::size_t, CStream& entry) {
    auto& slot = g.triggers.slots.emplace_back();
    if (!entry.ReadBoolean()) return true;
    TriggerTable::Slot trigger;
    if (!ReadTriggerRecord(entry, trigger.resource)) return false;
    // The slot's name is copied from the record, since framing T stores no separate name.
    trigger.name = trigger.resource.name;
    slot = std::move(trigger);
    return true;
  });
}

void WriteTriggers(CStream& s, const GameData& g) {
  s.WriteInteger(g.triggers.Count());
  for (const auto& slot : g.triggers.slots) {
    CStream entry;
    entry.WriteBoolean(slot.has_value());
    if (slot) WriteTriggerRecord(entry, slot->resource);
    s.WriteCompressedSubStream(entry.Content());
  }
}

bool ReadSounds(CStream& s, GameData& g) {
  return ReadRecordTable(s, g.sounds, ReadSoundRecord);
}

void WriteSounds(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.sounds, WriteSoundRecord);
}

bool ReadPaths(CStream& s, GameData& g) {
  return ReadRecordTable(s, g.paths, ReadPathRecord);
}

void WritePaths(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.paths, WritePathRecord);
}

bool ReadTimeLines(CStream& s, GameData& g) {
  return ReadRecordTable(s, g.timeLines, ReadTimeLineRecord);
}

void WriteTimeLines(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.timeLines, WriteTimeLineRecord);
}

// A parent chain that comes back on itself is damaged data: event lookups would never end.
bool ReadObjects(CStream& s, GameData& g) {
  // The parent chains are checked only once every object record has been read.
  return ReadRecordTable(s, g.objects, ReadObjectRecord) && !HasParentLoop(g.objects);
}

void WriteObjects(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.objects, WriteObjectRecord);
}

// Rooms come after the backgrounds and objects they refer to.
bool ReadRooms(CStream& s, GameData& g) {
  // Rooms are checked against the backgrounds table and the object count, so the backgrounds and
  // objects sections must have been read first, as the order in GameSections ensures.
  const RoomReadContext context{&g.backgrounds, static_cast<std::int32_t>(g.objects.slots.size())};
  std::size_t count = ReadItemCount(s, kMinFramedEntry);
  g.rooms.slots.clear();
  g.rooms.slots.reserve(std::min<std::size_t>(count, 1024));
  const bool read = ReadCompressedBlocks(s, count, [&](std::size_t, CStream& entry) {
    auto& slot = g.rooms.slots.emplace_back();
    if (!entry.ReadBoolean()) return true;
    RoomTable::Slot room;
    room.name = entry.ReadString();
    if (!ReadRoomRecord(entry, room.resource, context)) return false;
    slot = std::move(room);
    return true;
  });
  // The two id counters follow the last room entry in the main block itself, not inside a
  // compressed entry, and are read only when every room was accepted.
  if (!read) return false;
  g.lastInstanceId = s.ReadInteger();
  g.lastTileId = s.ReadInteger();
  return true;
}

void WriteRooms(CStream& s, const GameData& g) {
  WriteRecordTable(s, g.rooms, WriteRoomRecord);
  // Written after the room entries, where ReadRooms expects them.
  s.WriteInteger(g.lastInstanceId);
  s.WriteInteger(g.lastTileId);
}

bool ReadIncludedFiles(CStream& s, GameData& g) {
  std::size_t count = ReadItemCount(s, kMinFramedEntry);
  g.includedFiles.clear();
  // Included files have no exists flag: each entry becomes one file, and a rejected one fails the
  // section.
  return ReadCompressedBlocks(s, count, [&](std::size_t, CStream& record) {
    return ReadDataFile(record, g.includedFiles.emplace_back());
  });
}

void WriteIncludedFiles(CStream& s, const GameData& g) {
  s.WriteInteger(static_cast<std::int32_t>(g.includedFiles.size()));
  for (const auto& file : g.includedFiles) {
    CStream record;
    WriteDataFile(record, file);
    s.WriteCompressedSubStream(record.Content());
  }
}

bool ReadInfo(CStream& s, GameData& g) {
  CStream record = s.ReadCompressedSubStream();
  // The help record cannot reject; only short or damaged data fails it, by throwing.
  ReadGameInfo(record, g.gameInfo);
  return true;
}

void WriteInfo(CStream& s, const GameData& g) {
  CStream record;
  WriteGameInfo(record, g.gameInfo);
  s.WriteCompressedSubStream(record.Content());
}

bool ReadLibraryInit(CStream& s, GameData& g) {
  // Each init string takes at least 4 bytes, which bounds the count.
  return ReadItems(s, 4, g.libraryInitCode, [](CStream& stream, std::string& code) {
    code = stream.ReadString();
    return true;
  });
}

void WriteLibraryInit(CStream& s, const GameData& g) {
  s.WriteInteger(static_cast<std::int32_t>(g.libraryInitCode.size()));
  for (const auto& code : g.libraryInitCode)
    s.WriteString(code);
}

bool ReadRoomOrder(CStream& s, GameData& g) {
  std::int32_t count = s.ReadInteger();
  // An empty or negative room order rejects the section.
  if (count <= 0) return false;
  // Each room index takes 4 bytes, so a count of 10 with 36 bytes left (room for 9) throws and the
  // load reports Corrupted.
  if (static_cast<std::size_t>(count) > s.Remaining() / 4) throw StreamError("room order too long");
  g.roomOrder.resize(static_cast<std::size_t>(count));
  // The indices are kept as stored; nothing here checks them against the room table.
  for (auto& room : g.roomOrder)
    room = s.ReadInteger();
  return true;
}

void WriteRoomOrder(CStream& s, const GameData& g) {
  s.WriteInteger(static_cast<std::int32_t>(g.roomOrder.size()));
  for (auto room : g.roomOrder)
    s.WriteInteger(room);
}

}  // namespace

const std::array<SectionDef, 16>& GameSections() {
  // Built once on first call. The order is the order of the main block, and each entry's version
  // is the one its section must carry: 700 for extensions and room order, 500 for library init
  // code, 800 for the rest.
  static const std::array<SectionDef, 16> sections = {
      SectionDef{0, "Loading extension packages", 700, ReadExtensions, WriteExtensions},
      SectionDef{5, "Loading triggers", 800, ReadTriggers, WriteTriggers},
      SectionDef{6, "Loading constants", 800, ReadConstants, WriteConstants},
      SectionDef{7, "Loading sounds", 800, ReadSounds, WriteSounds},
      SectionDef{10, "Loading sprites", 800, ReadSprites, WriteSprites},
      SectionDef{23, "Loading backgrounds", 800, ReadBackgrounds, WriteBackgrounds},
      SectionDef{30, "Loading paths", 800, ReadPaths, WritePaths},
      Named<&GameData::scripts>(32, "Loading scripts"),
      SectionDef{34, "Loading fonts", 800, ReadFonts, WriteFonts},
      SectionDef{36, "Loading time lines", 800, ReadTimeLines, WriteTimeLines},
      SectionDef{38, "Loading objects", 800, ReadObjects, WriteObjects},
      SectionDef{40, "Loading rooms", 800, ReadRooms, WriteRooms},
      SectionDef{43, "Loading included files", 800, ReadIncludedFiles, WriteIncludedFiles},
      SectionDef{45, "Loading help", 800, ReadInfo, WriteInfo},
      SectionDef{47, "Loading library init code", 500, ReadLibraryInit, WriteLibraryInit},
      SectionDef{49, "Loading room order", 700, ReadRoomOrder, WriteRoomOrder},
  };
  return sections;
}

}  // namespace vrun
