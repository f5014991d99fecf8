// Built-in variables: names that code reads and writes like variables but that are backed by
// the engine's own state. This file owns their table (name, scope, access, index range and the
// getter and setter routines), the registration that gives every one its variable id, and the
// game-wide script arguments, which `argument`, `argument0`..`argument15` read and write.
// The runtime fills the other routines with SetRoutines once instances and rooms exist.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace vrun {

class CInstance;
class CVariableNameTable;

inline constexpr std::int32_t kScriptArgumentCount = 16;

// Per-instance variables act on the selected instance; global ones ignore it.
enum class BuiltinScope : std::uint8_t { Instance, Global };
// How the engine stores the value, which decides how a setter converts what it is given.
enum class BuiltinStorage : std::uint8_t { Real, Integer, Boolean, String, Any };
// None: the index is ignored (x[3] is x). Clamped: an index outside 0..arrayLength-1 means 0.
// Raw: the getter sees the index as written (instance_id answers noone outside its range).
enum class BuiltinIndexing : std::uint8_t { None, Clamped, Raw };

// Getters always succeed; a setter returns false when the write is refused.
using BuiltinGetter = bool (*)(CInstance* instance, std::int32_t index, RValue& out);
using BuiltinSetter = bool (*)(CInstance* instance, std::int32_t index, const RValue& value);

struct BuiltinVariableInfo {
  std::string_view name;
  BuiltinScope scope = BuiltinScope::Global;
  bool settable = false;
  BuiltinStorage storage = BuiltinStorage::Real;
  BuiltinIndexing indexing = BuiltinIndexing::None;
  std::int32_t arrayLength = 0;  // for Clamped indexing
};

// Every built-in variable in registration order: the per-instance ones, then the global ones.
std::span<const BuiltinVariableInfo> BuiltinVariableInfos();

struct BuiltinVariable {
  std::string name;
  BuiltinScope scope = BuiltinScope::Global;
  bool settable = false;
  BuiltinStorage storage = BuiltinStorage::Real;
  BuiltinIndexing indexing = BuiltinIndexing::None;
  std::int32_t arrayLength = 0;
  BuiltinGetter getter = nullptr;
  BuiltinSetter setter = nullptr;
};

using BuiltinMessageSink = std::function<void(std::string_view message)>;

class CBuiltinVariableTable {
 public:
  static constexpr std::int32_t kCapacity = 500;

  // Messages go to the player's message box unless replaced.
  CBuiltinVariableTable();
  void SetMessageSink(BuiltinMessageSink sink) { showMessage_ = std::move(sink); }

  // The new entry's id. A 501st entry shows "INTERNAL ERROR: Adding too many variables", is
  // ignored and gives -1. Names are at most 64 characters; longer ones are cut.
  std::int32_t AddBuiltinVariable(const BuiltinVariableInfo& info, BuiltinGetter getter = nullptr,
                                  BuiltinSetter setter = nullptr);
  // Exact name; -1 when there is none.
  std::int32_t FindBuiltinVariable(std::string_view name) const;
  // Fills an entry's routines; false for an unknown id or name. A read-only entry never gets
  // a setter.
  bool SetRoutines(std::int32_t id, BuiltinGetter getter, BuiltinSetter setter);
  bool SetRoutines(std::string_view name, BuiltinGetter getter, BuiltinSetter setter);

  // Clamps the index as the entry says, then calls its getter. An entry whose getter is not
  // filled yet reads 0. False only for an id outside the table.
  bool BuiltinGet(CInstance* instance, std::int32_t id, std::int32_t flatIndex, RValue& out) const;
  // False for an id outside the table, a read-only entry, one whose setter is not filled yet,
  // or a write its setter refuses.
  bool BuiltinSet(CInstance* instance, std::int32_t id, std::int32_t flatIndex,
                  const RValue& value) const;

  const BuiltinVariable* Entry(std::int32_t id) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

 private:
  std::vector<BuiltinVariable> entries_;
  BuiltinMessageSink showMessage_;
};

// Adds every built-in variable to `table` and its name to `names`, in order, with the routines
// of the script arguments filled in. False when an id in one table differs from the other
// (the name table already held other built-in names).
bool RegisterBuiltinVariables(CBuiltinVariableTable& table, CVariableNameTable& names);

// The game's one table, and its registration into the game's variable name table (done once;
// later calls change nothing).
CBuiltinVariableTable& BuiltinVariables();
bool RegisterGameBuiltinVariables();

// The 16 script arguments shared by the whole game.
std::array<RValue, kScriptArgumentCount>& ScriptArguments();

// What setters store from a value; setters do not check its kind, and a string counts as 0.
double BuiltinRealOf(const RValue& value);
// Rounded to the nearest integer, halves to even.
std::int32_t BuiltinIntegerOf(const RValue& value);
// True when the rounded number is above 0.5, so 0.5 is false and 0.6 true.
bool BuiltinBooleanOf(const RValue& value);
// error_occurred's own rule: true for any number of 0.5 or more.
bool ErrorOccurredOf(const RValue& value);

}  // namespace vrun
