// Instances made from others: the copy of instance_copy and the change of object.
#include "runtime/instance_lists.h"

namespace vrun {

CInstance* CInstanceLists::AddCopy(const CInstance& source, std::int32_t& lastInstanceId) {
  CInstance* copy = Add(source.object_index(), source.x(), source.y(), lastInstanceId);
  const std::int32_t ownId = copy->id();
  CopyState(*copy, source);
  ChangeId(*copy, ownId);
  return copy;
}

CInstance* CInstanceLists::ChangeObject(CInstance& old, std::int32_t objectIndex,
                                        std::int32_t& lastInstanceId) {
  CInstance* changed = Add(objectIndex, old.x(), old.y(), lastInstanceId);
  CopyState(*changed, old);
  changed->SetObject(objectIndex);
  old.destroyed = true;
  return changed;
}

}  // namespace vrun
