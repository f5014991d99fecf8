// RawResourceTable: a resource table whose records are kept as the bytes that follow the
// framing, for kinds whose record reader does not exist yet. Every slot exists or is empty;
// an existing slot keeps its name (empty for triggers, whose record carries its own name).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runner/stream.h"

namespace vrun {

struct RawResource {
  std::string name;
  Bytes record;
  bool operator==(const RawResource&) const = default;
};

struct RawResourceTable {
  std::vector<std::optional<RawResource>> slots;
  bool operator==(const RawResourceTable&) const = default;
};

}  // namespace vrun
