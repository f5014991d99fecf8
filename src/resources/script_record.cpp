// Reading a script record.
#include "resources/script_record.h"

namespace vrun {

// A StreamError from a cut-short record is caught, so the failure becomes nothing, the same as a
// wrong version.
std::optional<std::string> ReadScriptRecord(const Bytes& record) {
  try {
    CStream stream(record);
    if (stream.ReadInteger() != kScriptRecordVersion) return std::nullopt;
    return stream.ReadString();
  } catch (const StreamError&) {
    return std::nullopt;
  }
}

}  // namespace vrun
