// Running code's view of the room's instances.
#include "runtime/room_instance_access.h"

#include "script/builtin_variables.h"
#include "script/variable_names.h"

namespace vrun {
namespace {

// Ids from 0 up to kFirstNonBuiltinVariableId name built-in variables. Negative and higher ids go
// to the instance's own list.
bool IsBuiltinId(std::int32_t id) {
  return id >= 0 && id < kFirstNonBuiltinVariableId;
}

}  // namespace

InstanceRef RoomInstanceAccess::FindById(std::int32_t id) {
  return lists_ != nullptr ? RefOf(lists_->FindById(id)) : InstanceRef{};
}

std::size_t RoomInstanceAccess::ListLength(std::int32_t selector) {
  // With no room running, every selector has length 0. A selector other than all is read as an
  // object index for its family list.
  if (lists_ == nullptr) return 0;
  if (selector == kAllInstancesSelector) return lists_->Count();
  return lists_->FamilyListLength(selector);
}

InstanceRef RoomInstanceAccess::InstanceAt(std::int32_t selector, std::size_t position) {
  if (lists_ == nullptr) return {};
  CInstance* instance = selector == kAllInstancesSelector
                            ? lists_->At(position)
                            : lists_->FamilyListAt(selector, position);
  // A destroyed instance at a position gives an invalid reference, so code walking positions up to
  // ListLength must skip such entries, not stop at them.
  if (instance == nullptr || instance->destroyed) return {};
  return RefOf(instance);
}

bool RoomInstanceAccess::ReadVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                                      RValue& out) {
  if (instance.instance == nullptr) return false;
  if (IsBuiltinId(id)) return BuiltinVariables().BuiltinGet(instance.instance, id, flatIndex, out);
  return instance.instance->locals.GetValue(id, flatIndex, out);
}

bool RoomInstanceAccess::WriteVariable(InstanceRef instance, std::int32_t id,
                                       std::int32_t flatIndex, const RValue& value) {
  if (instance.instance == nullptr) return false;
  if (IsBuiltinId(id)) {
    return BuiltinVariables().BuiltinSet(instance.instance, id, flatIndex, value);
  }
  return instance.instance->locals.SetValue(id, flatIndex, value);
}

CVariableList* RoomInstanceAccess::VariableListOf(InstanceRef instance, std::int32_t id) {
  // Built-in variables have no list, so they give null. Every other id shares the instance's
  // single locals list.
  if (instance.instance == nullptr || IsBuiltinId(id)) return nullptr;
  return &instance.instance->locals;
}

}  // namespace vrun
