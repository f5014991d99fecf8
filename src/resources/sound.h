// CSound: a sound resource as the game data stores it: its kind, the file it came from, the
// file's bytes, its default effects, volume and pan, and whether it is prepared at start.
// Playing it belongs to the sound system, which keeps its own sample for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kSoundNamePrefix = "__newsound";
inline constexpr std::int32_t kSoundRecordVersion = 800;

inline constexpr std::int32_t kSoundKindNormal = 0;
inline constexpr std::int32_t kSoundKindBackground = 1;
inline constexpr std::int32_t kSoundKind3D = 2;
inline constexpr std::int32_t kSoundKindMultimedia = 3;

struct CSound {
  std::int32_t kind = kSoundKindNormal;
  std::string fileType;  // the file's extension, with its dot
  std::string fileName;
  std::optional<Bytes> data;  // none when the record carries no file
  std::int32_t effects = 0;
  double volume = 1;
  double pan = 0;
  bool preload = true;
  bool operator==(const CSound&) const = default;
};

// False for a wrong version; short data throws StreamError. The sound is replaced only on
// success.
bool ReadSoundRecord(CStream& stream, CSound& sound);
void WriteSoundRecord(CStream& stream, const CSound& sound);

using SoundTable = ResourceTable<CSound>;

}  // namespace vrun
