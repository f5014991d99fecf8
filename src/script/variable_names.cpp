// The variable name table and the game's one instance of it.
#include "script/variable_names.h"

namespace vrun {

// The new id is the count before the push, so built-ins number 0, 1, 2 in order; try_emplace
// leaves an existing entry, so a repeated name still takes an id and a name slot while look-ups
// keep the first id.
std::int32_t CVariableNameTable::RegisterBuiltin(std::string_view name) {
  if (BuiltinCount() >= kMaxBuiltinVariables) return -1;
  std::int32_t id = BuiltinCount();
  builtinNames_.emplace_back(name);
  builtinIds_.try_emplace(std::string(name), id);
  return id;
}

std::int32_t CVariableNameTable::FindBuiltin(std::string_view name) const {
  auto found = builtinIds_.find(name);
  return found == builtinIds_.end() ? -1 : found->second;
}

// Built-ins are searched first, so a name registered as a built-in never resolves to a user id.
std::int32_t CVariableNameTable::Find(std::string_view name) const {
  std::int32_t builtin = FindBuiltin(name);
  if (builtin >= 0) return builtin;
  auto found = userIds_.find(name);
  return found == userIds_.end() ? -1 : found->second;
}

std::int32_t CVariableNameTable::IdOf(std::string_view name) {
  std::int32_t known = Find(name);
  if (known >= 0) return known;
  // User ids follow the count of user names: the third new name gets 100002.
  std::int32_t id = kFirstUserVariableId + static_cast<std::int32_t>(userNames_.size());
  userNames_.emplace_back(name);
  userIds_.emplace(std::string(name), id);
  return id;
}

std::string_view CVariableNameTable::NameOf(std::int32_t id) const {
  // Negative ids, unregistered built-in ids and ids from 10000 to 99999 all fall through to a
  // placeholder name.
  if (id < kFirstNonBuiltinVariableId) {
    if (id < 0 || id >= BuiltinCount()) return "<unknown built-in variable>";
    return builtinNames_[static_cast<std::size_t>(id)];
  }
  if (id < kFirstUserVariableId) return "<unknown variable>";
  const auto index = static_cast<std::size_t>(id - kFirstUserVariableId);
  if (index >= userNames_.size()) return "<unknown variable>";
  return userNames_[index];
}

CVariableNameTable& VariableNames() {
  static CVariableNameTable table;
  return table;
}

}  // namespace vrun
