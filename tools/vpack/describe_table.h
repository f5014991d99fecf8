// Helpers that the `vpack info` lines of every resource kind share: quoted names and the
// "<kind> = <count>" / "<kind> <index> = <summary>" lines of a resource table.
#pragma once

#include <string>
#include <vector>

#include "resources/resource_table.h"
#include "vpack/project_io.h"

namespace vrun {

// Names as quoted JSON text, so that empty names, quotes and control characters stay visible.
inline std::string Quoted(const std::string& name) {
  return Json(ToUtf8(name)).dump();
}

// "<kind> = <count>", then "<kind> <index> = <summary of the slot>" or "<empty>" for each slot.
template <typename T, typename Summary>
void DescribeTable(const char* kind, const ResourceTable<T>& table, Summary&& summary,
                   std::vector<std::string>& lines) {
  lines.push_back(std::string(kind) + " = " + std::to_string(table.slots.size()));
  for (std::size_t i = 0; i < table.slots.size(); ++i) {
    const auto& slot = table.slots[i];
    lines.push_back(std::string(kind) + " " + std::to_string(i) + " = " +
                    (slot ? summary(*slot) : std::string("<empty>")));
  }
}

}  // namespace vrun
