// Resolving instance selectors.
#include "runtime/instance_selection.h"

namespace vrun {

namespace {

// Destroyed instances are turned into null, and the walks skip null.
CInstance* Live(CInstance* instance) {
  return instance != nullptr && !instance->destroyed ? instance : nullptr;
}

}  // namespace

InstanceSelection::InstanceSelection(CInstanceLists* lists, std::int32_t selector, CInstance* self,
                                     CInstance* other)
    : lists_(lists), selector_(selector), self_(self), other_(other) {}

// For an id, FindById already skips destroyed instances. Any other selector that names no single
// instance gives null.
CInstance* InstanceSelection::Single() const {
  if (selector_ == kSelectorSelf) return Live(self_);
  if (selector_ == kSelectorOther) return Live(other_);
  if (selector_ >= kFirstInstanceId && lists_ != nullptr) return lists_->FindById(selector_);
  return nullptr;
}

// All walks the instance list, and an object index walks its family list. Any other negative
// selector, or null lists, gives 0.
std::size_t InstanceSelection::Length() const {
  if (lists_ == nullptr) return 0;
  if (selector_ == kAllInstancesSelector) return lists_->Count();
  if (selector_ >= 0) return lists_->FamilyListLength(selector_);
  return 0;
}

// The Live wrapper lets a destroyed instance, or a position past a list that shrank, come back as
// null, so ForEach skips it without stopping.
CInstance* InstanceSelection::At(std::size_t position) const {
  if (lists_ == nullptr) return nullptr;
  if (selector_ == kAllInstancesSelector) return Live(lists_->At(position));
  if (selector_ >= 0) return Live(lists_->FamilyListAt(selector_, position));
  return nullptr;
}

}  // namespace vrun
