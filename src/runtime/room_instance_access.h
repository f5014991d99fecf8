// RoomInstanceAccess: how running code reaches the instances of the running room. `all` is
// the instance list, an object index its family list, an id the first live instance with it;
// built-in variables go through the built-in variable table with the instance itself, every
// other variable to the instance's own list. The lists may be switched (the game switches them
// when the current room changes) or absent, when no room is running.
#pragma once

#include "runtime/instance_lists.h"
#include "script/instance_access.h"

namespace vrun {

class RoomInstanceAccess final : public InstanceAccess {
 public:
  explicit RoomInstanceAccess(CInstanceLists& lists) : lists_(&lists) {}
  RoomInstanceAccess() = default;

  void SetLists(CInstanceLists* lists) { lists_ = lists; }

  // The reference code holds for an instance; an invalid one for null.
  static InstanceRef RefOf(CInstance* instance) {
    return instance != nullptr ? InstanceRef{instance, 0} : InstanceRef{};
  }

  InstanceRef FindById(std::int32_t id) override;
  std::size_t ListLength(std::int32_t selector) override;
  InstanceRef InstanceAt(std::int32_t selector, std::size_t position) override;
  bool ReadVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                    RValue& out) override;
  bool WriteVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                     const RValue& value) override;
  CVariableList* VariableListOf(InstanceRef instance, std::int32_t id) override;

 private:
  CInstanceLists* lists_ = nullptr;
};

}  // namespace vrun
