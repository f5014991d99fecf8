// The variable name table: every variable name of the game's code turned into an integer id.
// Built-in variables take ids 0..499 in the order they are registered; every other name gets
// the next id from 100000 the first time it is met. The table only grows and is shared by all
// code, so one name has one id everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vrun {

inline constexpr std::int32_t kMaxBuiltinVariables = 500;
// Ids below this always mean a built-in variable.
inline constexpr std::int32_t kFirstNonBuiltinVariableId = 10000;
inline constexpr std::int32_t kFirstUserVariableId = 100000;

// The ids that name a variable at one time: the registered built-ins and the names met in code.
// The table only grows, so an id known once stays known.
struct RKnownVariableIds {
  std::int32_t builtinEnd;
  std::int32_t userEnd;
  bool Contain(std::int32_t id) const {
    return id < kFirstNonBuiltinVariableId ? id >= 0 && id < builtinEnd
                                           : id >= kFirstUserVariableId && id < userEnd;
  }
};

class CVariableNameTable {
 public:
  // The new built-in variable's id, or -1 when 500 are already registered. A name registered
  // twice keeps its first id for look-ups, as a search from the start would find.
  std::int32_t RegisterBuiltin(std::string_view name);
  // The built-in variable's id, or -1.
  std::int32_t FindBuiltin(std::string_view name) const;
  std::int32_t BuiltinCount() const { return static_cast<std::int32_t>(builtinNames_.size()); }

  // The built-in id when the name is one, else the user id, adding the name when new.
  std::int32_t IdOf(std::string_view name);
  // As IdOf, without adding: -1 for a name never met.
  std::int32_t Find(std::string_view name) const;
  // The registered name, or "<unknown built-in variable>" / "<unknown variable>".
  std::string_view NameOf(std::int32_t id) const;
  // The ids that name a variable now (see RKnownVariableIds).
  RKnownVariableIds KnownIds() const {
    return {BuiltinCount(), kFirstUserVariableId + static_cast<std::int32_t>(userNames_.size())};
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  using NameIndex = std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>>;

  std::vector<std::string> builtinNames_;
  std::vector<std::string> userNames_;
  NameIndex builtinIds_;
  NameIndex userIds_;
};

// The game's one table.
CVariableNameTable& VariableNames();

inline std::int32_t RegisterBuiltinVariableName(std::string_view name) {
  return VariableNames().RegisterBuiltin(name);
}
inline std::int32_t VariableIdOf(std::string_view name) {
  return VariableNames().IdOf(name);
}
inline std::string_view VariableNameOf(std::int32_t id) {
  return VariableNames().NameOf(id);
}

}  // namespace vrun
