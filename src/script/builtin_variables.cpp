// The built-in variable table, its registration, and the routines of the script arguments.
#include "script/builtin_variables.h"

#include <utility>

#include "platform/messages.h"
#include "script/real_to_int.h"
#include "script/variable_names.h"

namespace vrun {
namespace {

// Names are cut to 64 characters when added, and lookups compare against the cut name.
constexpr std::size_t kMaxNameLength = 64;

bool GetArgumentArray(CInstance* /*instance*/, std::int32_t index, RValue& out) {
  // The "argument" array indexes the script arguments directly with the caller's index; the
  // instance is unused.
  out = ScriptArguments().Read(static_cast<std::size_t>(index));
  return true;
}

bool SetArgumentArray(CInstance* /*instance*/, std::int32_t index, const RValue& value) {
  ScriptArguments()[static_cast<std::size_t>(index)] = value;
  return true;
}

// One routine pair per fixed slot, so argument0 and the rest ignore the index they are given.
template <std::size_t Slot>
bool GetArgument(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  out = ScriptArguments().Read(Slot);
  return true;
}

template <std::size_t Slot>
bool SetArgument(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  ScriptArguments()[Slot] = value;
  return true;
}

struct ArgumentRoutines {
  BuiltinGetter getter;
  BuiltinSetter setter;
};

template <std::size_t... Slots>
constexpr std::array<ArgumentRoutines, sizeof...(Slots)> MakeArgumentRoutines(
    std::index_sequence<Slots...> /*slots*/) {
  // Builds one getter and setter pair for each slot 0..kScriptArgumentCount-1 at compile time.
  return {{{&GetArgument<Slots>, &SetArgument<Slots>}...}};
}

constexpr auto kArgumentRoutines =
    MakeArgumentRoutines(std::make_index_sequence<kScriptArgumentCount>());

// The index an entry's routines see: clamped entries turn anything outside their range into 0.
std::int32_t EffectiveIndex(const BuiltinVariable& entry, std::int32_t flatIndex) {
  switch (entry.indexing) {
    case BuiltinIndexing::None:
      return 0;
    case BuiltinIndexing::Clamped:
      // With arrayLength 3, index 2 stays 2, while 3 and -1 both become 0.
      return flatIndex >= 0 && flatIndex < entry.arrayLength ? flatIndex : 0;
    case BuiltinIndexing::Raw:
      return flatIndex;
  }
  // Reached only for a value outside the enumeration.
  return 0;
}

}  // namespace

CBuiltinVariableTable::CBuiltinVariableTable()
    : showMessage_([](std::string_view message) { ShowMessage(message); }) {}

std::int32_t CBuiltinVariableTable::AddBuiltinVariable(const BuiltinVariableInfo& info,
                                                       BuiltinGetter getter, BuiltinSetter setter) {
  // A full table reports the problem, if a reporter is set, and adds nothing; -1 marks the
  // failure.
  if (Count() >= kCapacity) {
    if (showMessage_) showMessage_("INTERNAL ERROR: Adding too many variables");
    return -1;
  }
  BuiltinVariable entry;
  entry.name = std::string(info.name.substr(0, kMaxNameLength));
  entry.scope = info.scope;
  entry.settable = info.settable;
  entry.storage = info.storage;
  entry.indexing = info.indexing;
  entry.arrayLength = info.arrayLength;
  entry.getter = getter;
  // Entries that cannot be set never keep a setter, even when one is passed; SetRoutines keeps
  // this rule.
  entry.setter = info.settable ? setter : nullptr;
  entries_.push_back(std::move(entry));
  // An id is the position in entries_, so ids follow the order of adding.
  return Count() - 1;
}

std::int32_t CBuiltinVariableTable::FindBuiltinVariable(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // A linear search where the first match wins, so a duplicate name resolves to its earlier
    // entry.
    if (entries_[i].name == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool CBuiltinVariableTable::SetRoutines(std::int32_t id, BuiltinGetter getter,
                                        BuiltinSetter setter) {
  // Rejects the -1 that a failed lookup returns.
  if (id < 0 || id >= Count()) return false;
  BuiltinVariable& entry = entries_[static_cast<std::size_t>(id)];
  entry.getter = getter;
  entry.setter = entry.settable ? setter : nullptr;
  return true;
}

bool CBuiltinVariableTable::SetRoutines(std::string_view name, BuiltinGetter getter,
                                        BuiltinSetter setter) {
  return SetRoutines(FindBuiltinVariable(name), getter, setter);
}

bool CBuiltinVariableTable::BuiltinGet(CInstance* instance, std::int32_t id, std::int32_t flatIndex,
                                       RValue& out) const {
  const BuiltinVariable* entry = Entry(id);
  if (entry == nullptr) return false;
  // An entry without a getter reads as the real 0 and still succeeds.
  if (entry->getter == nullptr) {
    out = RValue::Real(0.0);
    return true;
  }
  return entry->getter(instance, EffectiveIndex(*entry, flatIndex), out);
}

bool CBuiltinVariableTable::BuiltinSet(CInstance* instance, std::int32_t id, std::int32_t flatIndex,
                                       const RValue& value) const {
  const BuiltinVariable* entry = Entry(id);
  // Setting a read-only entry, or one without a setter, returns false and changes nothing.
  if (entry == nullptr || !entry->settable || entry->setter == nullptr) return false;
  return entry->setter(instance, EffectiveIndex(*entry, flatIndex), value);
}

bool RegisterBuiltinVariables(CBuiltinVariableTable& table, CVariableNameTable& names) {
  bool idsAgree = true;
  for (const BuiltinVariableInfo& info : BuiltinVariableInfos()) {
    const std::int32_t id = table.AddBuiltinVariable(info);
    const std::int32_t nameId = names.RegisterBuiltin(info.name);
    // Any failure or mismatch between the two ids makes the result false, but registration
    // continues.
    if (id < 0 || id != nameId) idsAgree = false;
  }
  table.SetRoutines("argument", &GetArgumentArray, &SetArgumentArray);
  const std::int32_t first = table.FindBuiltinVariable("argument0");
  // Slot i goes to id first + i, which relies on argument0 and the slots after it having
  // consecutive ids.
  for (std::size_t slot = 0; slot < kArgumentRoutines.size(); ++slot) {
    table.SetRoutines(first + static_cast<std::int32_t>(slot), kArgumentRoutines[slot].getter,
                      kArgumentRoutines[slot].setter);
  }
  return idsAgree;
}

bool RegisterGameBuiltinVariables() {
  // A function-local static runs the registration once, on the first call; later calls return that
  // first result.
  static const bool registered = RegisterBuiltinVariables(BuiltinVariables(), VariableNames());
  return registered;
}

double BuiltinRealOf(const RValue& value) {
  return value.IsReal() ? value.real : 0.0;
}

std::int32_t BuiltinIntegerOf(const RValue& value) {
  // Values that are not reals count as 0.
  return RoundToInt(BuiltinRealOf(value));
}

bool BuiltinBooleanOf(const RValue& value) {
  // Only a positive integer is true, so negative values are false.
  return BuiltinIntegerOf(value) > 0;
}

bool ErrorOccurredOf(const RValue& value) {
  // The threshold is applied to the real itself, not to the rounded integer.
  return BuiltinRealOf(value) >= 0.5;
}

}  // namespace vrun
