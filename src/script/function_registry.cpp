// The built-in function table and the family-ordered registration into it.
#include "script/function_registry.h"

#include <algorithm>

namespace vrun {

// Supplies the text after the name in RegisterFamilies' problem lines. A value outside the listed
// outcomes gives "unknown".
std::string_view DescribeRegisterOutcome(RegisterOutcome outcome) {
  switch (outcome) {
    case RegisterOutcome::Registered:
      return "registered";
    case RegisterOutcome::EmptyName:
      return "empty name";
    case RegisterOutcome::NameTooLong:
      return "name longer than 64 characters";
    case RegisterOutcome::DuplicateName:
      return "name registered twice";
    case RegisterOutcome::NoRoutine:
      return "no routine";
    case RegisterOutcome::BadArgumentCount:
      return "argument count outside -1..16";
    case RegisterOutcome::TableFull:
      return "function table full";
  }
  return "unknown";
}

// Only the first failing check is reported. For example, an empty name with a null routine gives
// EmptyName, and a full table is reported before a duplicate name.
RegisterOutcome FunctionTable::Register(std::string_view name, BuiltinRoutine routine,
                                        int argumentCount) {
  if (name.empty()) return RegisterOutcome::EmptyName;
  if (name.size() > kMaxFunctionNameLength) return RegisterOutcome::NameTooLong;
  if (routine == nullptr) return RegisterOutcome::NoRoutine;
  // -1 (kAnyArgumentCount) is accepted, and every other negative is refused. For example, -2 gives
  // BadArgumentCount.
  if (argumentCount != kAnyArgumentCount &&
      (argumentCount < 0 || argumentCount > kMaxCallArguments)) {
    return RegisterOutcome::BadArgumentCount;
  }
  // Keeps every built-in index below kScriptIndexBase, so it cannot be read as a script number.
  if (Size() >= kScriptIndexBase) return RegisterOutcome::TableFull;
  if (indexByName_.find(name) != indexByName_.end()) return RegisterOutcome::DuplicateName;
  // Size() before push_back is the new entry's position, so the map and the vector agree. The
  // first entry gets index 0.
  indexByName_.emplace(std::string(name), Size());
  entries_.push_back(BuiltinFunctionEntry{std::string(name), routine, argumentCount});
  return RegisterOutcome::Registered;
}

// NameHash and equal_to<> let a string_view be looked up without building a std::string. Matching
// is exact and case-sensitive.
int FunctionTable::Find(std::string_view name) const {
  const auto found = indexByName_.find(name);
  return found == indexByName_.end() ? -1 : found->second;
}

const BuiltinFunctionEntry* FunctionTable::Entry(int index) const {
  if (index < 0 || index >= Size()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

int FunctionTable::ArgumentCount(int index) const {
  const BuiltinFunctionEntry* entry = Entry(index);
  return entry ? entry->argumentCount : kNoArgumentCount;
}

// The routine writes into the supplied result. An index outside the table leaves it at the real 0.
RValue FunctionTable::Call(int index, const BuiltinCall& call) const {
  RValue result = RValue::Real(0.0);
  if (const BuiltinFunctionEntry* entry = Entry(index)) entry->routine(call, result);
  return result;
}

// Both containers are cleared together, so the next registration gets index 0 again.
void FunctionTable::Clear() {
  entries_.clear();
  indexByName_.clear();
}

FunctionTable& BuiltinFunctions() {
  static FunctionTable table;
  return table;
}

RegisterOutcome RegisterFunction(std::string_view name, BuiltinRoutine routine, int argumentCount) {
  return BuiltinFunctions().Register(name, routine, argumentCount);
}

int BuiltinArgumentCount(int index) {
  return BuiltinFunctions().ArgumentCount(index);
}

// Only pointers are sorted, and stable_sort keeps the given order within a family. Tables given as
// Sound, Actions, Display register as Actions, Display, Sound. A refused entry takes no index, so
// every later function's index is one lower than it would otherwise be.
std::vector<std::string> RegisterFamilies(FunctionTable& table,
                                          std::span<const FamilyTable> families) {
  std::vector<const FamilyTable*> ordered;
  ordered.reserve(families.size());
  for (const FamilyTable& family : families)
    ordered.push_back(&family);
  std::stable_sort(ordered.begin(), ordered.end(), [](const FamilyTable* a, const FamilyTable* b) {
    return a->family < b->family;
  });

  std::vector<std::string> problems;
  for (const FamilyTable* family : ordered) {
    for (const BuiltinFunctionDef& entry : family->functions) {
      const RegisterOutcome outcome =
          table.Register(entry.name, entry.routine, entry.argumentCount);
      // A refusal does not stop registration. It adds a line such as "foo: name registered twice".
      if (outcome != RegisterOutcome::Registered) {
        problems.push_back(std::string(entry.name) + ": " +
                           std::string(DescribeRegisterOutcome(outcome)));
      }
    }
  }
  return problems;
}

}  // namespace vrun
