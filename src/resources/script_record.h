// The stored record of a script: its version and code text.
#pragma once

#include <optional>
#include <string>

#include "runner/stream.h"

namespace vrun {

inline constexpr std::int32_t kScriptRecordVersion = 800;

// The code text of a script record, or nothing when the version is wrong or the record is cut
// short.
std::optional<std::string> ReadScriptRecord(const Bytes& record);

}  // namespace vrun
