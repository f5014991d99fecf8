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
  std::size_t count = ReadItemCount(stream, kMinFramedEntry);
  table.slots.clear();
  table.slots.reserve(std::min<std::size_t>(count, 1024));
  ReadCompressedBlocks(stream, count, [&](std::size_t, CStream& entry) {
    std::optional<RawResource>& slot = table.slots.emplace_back();
    if (!entry.ReadBoolean()) return true;
    RawResource resource;
    if (named) resource.name = entry.ReadString();
    // The record is the rest of the entry: drop the framing in place, without a copy.
    std::size_t framing = entry.Position();
    resource.record = entry.TakeContent();
    resource.record.erase(resource.record.begin(),
                          resource.record.begin() + static_cast<std::ptrdiff_t>(framing));
    slot = std::move(resource);
    return true;
  });
}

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
  return {progress, text, 800,
          [](CStream& s, GameData& g) {
            ReadFramed(s, g.*Table, true);
            return true;
          },
          [](CStream& s, const GameData& g) { WriteFramed(s, g.*Table, true); }};
}

bool ReadExtensions(CStream& s, GameData& g) {
  return ReadItems(s, kMinExtensionPackage, g.extensions, ReadExtensionPackage);
}

void WriteExtensions(CStream& s, const GameData& g) {
  s.WriteInteger(static_cast<std::int32_t>(g.extensions.size()));
  for (const auto& package : g.extensions)
    WriteExtensionPackage(s, package);
}

bool ReadConstants(CStream& s, GameData& g) {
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

bool ReadRooms(CStream& s, GameData& g) {
  ReadFramed(s, g.rooms, true);
  g.lastInstanceId = s.ReadInteger();
  g.lastTileId = s.ReadInteger();
  return true;
}

void WriteRooms(CStream& s, const GameData& g) {
  WriteFramed(s, g.rooms, true);
  s.WriteInteger(g.lastInstanceId);
  s.WriteInteger(g.lastTileId);
}

bool ReadIncludedFiles(CStream& s, GameData& g) {
  std::size_t count = ReadItemCount(s, kMinFramedEntry);
  g.includedFiles.clear();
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
  ReadGameInfo(record, g.gameInfo);
  return true;
}

void WriteInfo(CStream& s, const GameData& g) {
  CStream record;
  WriteGameInfo(record, g.gameInfo);
  s.WriteCompressedSubStream(record.Content());
}

bool ReadLibraryInit(CStream& s, GameData& g) {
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
  if (count <= 0) return false;
  if (static_cast<std::size_t>(count) > s.Remaining() / 4) throw StreamError("room order too long");
  g.roomOrder.resize(static_cast<std::size_t>(count));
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
  static const std::array<SectionDef, 16> sections = {
      SectionDef{0, "Loading extension packages", 700, ReadExtensions, WriteExtensions},
      SectionDef{5, "Loading triggers", 800,
                 [](CStream& s, GameData& g) {
                   ReadFramed(s, g.triggers, false);
                   return true;
                 },
                 [](CStream& s, const GameData& g) { WriteFramed(s, g.triggers, false); }},
      SectionDef{6, "Loading constants", 800, ReadConstants, WriteConstants},
      Named<&GameData::sounds>(7, "Loading sounds"),
      Named<&GameData::sprites>(10, "Loading sprites"),
      Named<&GameData::backgrounds>(23, "Loading backgrounds"),
      Named<&GameData::paths>(30, "Loading paths"),
      Named<&GameData::scripts>(32, "Loading scripts"),
      Named<&GameData::fonts>(34, "Loading fonts"),
      Named<&GameData::timeLines>(36, "Loading time lines"),
      Named<&GameData::objects>(38, "Loading objects"),
      SectionDef{40, "Loading rooms", 800, ReadRooms, WriteRooms},
      SectionDef{43, "Loading included files", 800, ReadIncludedFiles, WriteIncludedFiles},
      SectionDef{45, "Loading help", 800, ReadInfo, WriteInfo},
      SectionDef{47, "Loading library init code", 500, ReadLibraryInit, WriteLibraryInit},
      SectionDef{49, "Loading room order", 700, ReadRoomOrder, WriteRoomOrder},
  };
  return sections;
}

}  // namespace vrun
