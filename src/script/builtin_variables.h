// Built-in variables: names that code reads and writes like variables but that are backed by
// the engine's own state. This file owns their table (name, scope, access, index range and the
// getter and setter routines), the registration that gives every one its variable id, and the
// game-wide script arguments, which `argument`, `argument0`..`argument15` read and write.
// The runtime fills the other routines with SetRoutines once instances and rooms exist.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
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

  const BuiltinVariable* Entry(std::int32_t id) const {
    if (id < 0 || id >= Count()) return nullptr;
    return &entries_[static_cast<std::size_t>(id)];
  }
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
inline CBuiltinVariableTable& BuiltinVariables() {
  static CBuiltinVariableTable table;
  return table;
}
bool RegisterGameBuiltinVariables();

// The 16 script arguments shared by the whole game. Besides the values it keeps a bound on how
// many leading arguments may differ from the real 0: every argument from Bound() on is the real
// 0 with no string, so a script call saves and restores only the arguments below it. Any
// writable access raises the bound to cover what it may change (so a reference it gives is for
// writing right away, not for keeping across a script call); const reads leave it alone.
class ScriptArgumentArray {
 public:
  static constexpr std::size_t kCount = kScriptArgumentCount;

  const RValue& Read(std::size_t index) const { return values_[index]; }
  const RValue& operator[](std::size_t index) const { return values_[index]; }
  RValue& operator[](std::size_t index) {
    if (index >= bound_) bound_ = index + 1;
    return values_[index];
  }
  RValue* begin() {
    bound_ = kCount;
    return values_.data();
  }
  RValue* end() { return values_.data() + kCount; }
  const RValue* begin() const { return values_.data(); }
  const RValue* end() const { return values_.data() + kCount; }
  static constexpr std::size_t size() { return kCount; }
  void fill(const RValue& value) {
    values_.fill(value);
    bound_ = kCount;
  }

  std::size_t Bound() const { return bound_; }
  // Lowers the bound past trailing arguments that hold the real 0.
  void Trim() {
    while (bound_ > 0 && IsDefault(values_[bound_ - 1]))
      --bound_;
  }
  // Resets every argument from `from` up to the bound to the real 0 and lowers the bound to
  // `from`.
  void ResetFrom(std::size_t from) {
    for (std::size_t i = from; i < bound_; ++i) {
      RValue& value = values_[i];
      value.kind = ValueKind::Real;
      value.real = 0.0;
      if (!value.text.Empty()) value.text = RString();
    }
    if (from < bound_) bound_ = from;
  }
  // Direct access for the script call, which keeps the bound itself.
  RValue* Data() { return values_.data(); }
  void SetBound(std::size_t bound) { bound_ = bound; }

  static bool IsDefault(const RValue& value) {
    return value.kind == ValueKind::Real && value.real == 0.0 && !std::signbit(value.real) &&
           value.text.Empty();
  }

 private:
  std::array<RValue, kCount> values_{};
  std::size_t bound_ = 0;
};

namespace detail {
inline constinit ScriptArgumentArray gScriptArguments;
}
inline ScriptArgumentArray& ScriptArguments() {
  return detail::gScriptArguments;
}

// What setters store from a value; setters do not check its kind, and a string counts as 0.
double BuiltinRealOf(const RValue& value);
// Rounded to the nearest integer, halves to even.
std::int32_t BuiltinIntegerOf(const RValue& value);
// True when the rounded number is above 0.5, so 0.5 is false and 0.6 true.
bool BuiltinBooleanOf(const RValue& value);
// error_occurred's own rule: true for any number of 0.5 or more.
bool ErrorOccurredOf(const RValue& value);

}  // namespace vrun
