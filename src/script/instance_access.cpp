// The temporary instance that code run without a room acts on.
#include "script/instance_access.h"

#include "script/builtin_variables.h"
#include "script/variable_names.h"

namespace vrun {

InstanceRef TemporaryInstanceAccess::FindById(std::int32_t /*id*/) {
  // The temporary instance's id (0) lies below the instance id range, so no id reaches it.
  return {};
}

// Only the `all` selector and object index 0 list the one temporary instance; any other selector
// or object index gives an empty list, so ListLength(-3) is 1 and ListLength(5) is 0.
std::size_t TemporaryInstanceAccess::ListLength(std::int32_t selector) {
  return selector == kAllInstancesSelector || selector == kObjectIndex ? 1 : 0;
}

InstanceRef TemporaryInstanceAccess::InstanceAt(std::int32_t selector, std::size_t position) {
  // Position 0 of a non-empty list is the temporary instance; every later position, and any
  // position of an empty list, gives the invalid ref, so FirstOf finds the instance at its first
  // step or not at all.
  return position < ListLength(selector) ? Instance() : InstanceRef{};
}

bool TemporaryInstanceAccess::HoldsGlobalBuiltin(std::int32_t id) const {
  // Ids that are negative or from kFirstNonBuiltinVariableId up never go to the table.
  if (id < 0 || id >= kFirstNonBuiltinVariableId) return false;
  const BuiltinVariable* entry = BuiltinVariables().Entry(id);
  // A built-in id with no table entry, or one of instance scope, stays in the temporary instance's
  // own list.
  return entry != nullptr && entry->scope == BuiltinScope::Global;
}

bool TemporaryInstanceAccess::ReadVariable(InstanceRef instance, std::int32_t id,
                                           std::int32_t flatIndex, RValue& out) {
  // A ref to any other instance is refused, so the read gives false.
  if (instance != Instance()) return false;
  if (HoldsGlobalBuiltin(id)) return BuiltinVariables().BuiltinGet(nullptr, id, flatIndex, out);
  return variables_.GetValue(id, flatIndex, out);
}

bool TemporaryInstanceAccess::WriteVariable(InstanceRef instance, std::int32_t id,
                                            std::int32_t flatIndex, const RValue& value) {
  if (instance != Instance()) return false;
  // Global built-ins are handed to the table with no runtime instance, as the temporary instance
  // has none.
  if (HoldsGlobalBuiltin(id)) return BuiltinVariables().BuiltinSet(nullptr, id, flatIndex, value);
  return variables_.SetValue(id, flatIndex, value);
}

CVariableList* TemporaryInstanceAccess::VariableListOf(InstanceRef instance, std::int32_t id) {
  // Null for global built-ins because they go through the table; for any other id the list is this
  // object's own member, so it stays put while the access lives.
  if (instance != Instance() || HoldsGlobalBuiltin(id)) return nullptr;
  return &variables_;
}

}  // namespace vrun
