// Shared shape of a typed resource table in the project folder: <kind>/index.json lists the
// slots in order (null for an empty one), each naming the resource (unless the kind's record
// carries its own name) and the file or folder that holds it. Also reals in JSON, exactly.
#pragma once

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "resources/resource_table.h"
#include "vpack/file_names.h"
#include "vpack/project_io.h"

namespace vrun {

inline constexpr const char* kTableIndexFile = "index.json";

// A real as a JSON number, which reads back to the same double; the values JSON numbers cannot
// hold as the texts "nan", "inf" and "-inf".
inline Json RealToJson(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

inline double JsonToReal(const Json& value, const std::string& where) {
  if (value.is_number()) return value.get<double>();
  if (value == "nan") return std::nan("");
  if (value == "inf") return HUGE_VAL;
  if (value == "-inf") return -HUGE_VAL;
  throw ProjectError(where + ": expected a number");
}

inline double RealMember(JsonFields& fields, std::string_view key, double fallback) {
  const Json* member = fields.Member(key);
  return member ? JsonToReal(*member, fields.Where(key)) : fallback;
}

// Writes index.json; writeOne(slot, index) writes the resource's files and returns the name
// stored under `fileKey`.
template <typename T, typename WriteOne>
void WriteTableFolder(const ResourceTable<T>& table, const std::filesystem::path& folder,
                      bool named, const char* fileKey, WriteOne&& writeOne) {
  CreateFolder(folder);
  Json index = Json::array();
  for (std::size_t i = 0; i < table.slots.size(); ++i) {
    const auto& slot = table.slots[i];
    if (!slot) {
      index.push_back(nullptr);
      continue;
    }
    Json entry = Json::object();
    if (named) entry["name"] = ToUtf8(slot->name);
    entry[fileKey] = writeOne(*slot, i);
    index.push_back(std::move(entry));
  }
  WriteJsonFile(folder / kTableIndexFile, index);
}

// Reads index.json; readOne(slot, fileName) fills the slot (its name is already set for named
// kinds). A missing folder is an empty table.
template <typename T, typename ReadOne>
void ReadTableFolder(const std::filesystem::path& folder, const std::string& kind, bool named,
                     const char* fileKey, ResourceTable<T>& table, ReadOne&& readOne) {
  table.slots.clear();
  const std::string where = kind + "/" + kTableIndexFile;
  if (!std::filesystem::exists(folder / kTableIndexFile)) {
    if (std::filesystem::exists(folder)) throw ProjectError(kind + ": has no " + kTableIndexFile);
    return;
  }
  Json index = ReadJsonFile(folder / kTableIndexFile, where);
  if (!index.is_array()) throw ProjectError(where + ": expected a list of slots in brackets");
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (index[i].is_null()) {
      table.slots.emplace_back();
      continue;
    }
    JsonFields fields(index[i], where + ": [" + std::to_string(i) + "]");
    ResourceSlot<T> slot;
    if (named) slot.name = fields.Text("name", "");
    const Json* file = fields.Member(fileKey);
    if (!file) throw ProjectError(fields.Where(fileKey) + ": missing");
    std::string fileName = PlainFileMember(*file, fields.Where(fileKey), kind);
    fields.Finish();
    readOne(slot, fileName);
    table.slots.emplace_back(std::move(slot));
  }
}

}  // namespace vrun
