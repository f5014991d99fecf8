// The instances an instance selector names, for the functions that take one: self (-1), other
// (-2), all (-3), noone (-4), an object index (its family list) or an instance id (the first
// live instance with it). Instances marked destroyed are never selected. Lists are walked by
// position with their length read again at each step, so they may change under the walk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/instance_lists.h"
#include "script/instance_access.h"

namespace vrun {

inline constexpr std::int32_t kSelectorSelf = -1;
inline constexpr std::int32_t kSelectorOther = -2;
inline constexpr std::int32_t kSelectorNoone = -4;

// Self, other and an instance id name one instance; all and an object index name a list.
inline bool SelectsOneInstance(std::int32_t selector) {
  return selector == kSelectorSelf || selector == kSelectorOther || selector >= kFirstInstanceId;
}

class InstanceSelection {
 public:
  // `lists` may be null (no room runs): nothing is selected then, except self and other.
  InstanceSelection(CInstanceLists* lists, std::int32_t selector, CInstance* self,
                    CInstance* other);

  bool OneInstance() const { return SelectsOneInstance(selector_); }

  // Calls visit(instance) for each selected instance in order until it returns false; false
  // then.
  template <typename Visit>
  bool ForEach(Visit&& visit) const {
    if (OneInstance()) {
      CInstance* single = Single();
      return single == nullptr || visit(*single);
    }
    for (std::size_t position = 0; position < Length(); ++position) {
      CInstance* instance = At(position);
      if (instance != nullptr && !visit(*instance)) return false;
    }
    return true;
  }

  // The one selected instance of self, other or an id (none when it is missing or destroyed).
  CInstance* Single() const;

 private:
  // The list of all or an object; At gives null for a destroyed instance or past the end.
  std::size_t Length() const;
  CInstance* At(std::size_t position) const;

  CInstanceLists* lists_;
  std::int32_t selector_;
  CInstance* self_;
  CInstance* other_;
};

}  // namespace vrun
