// RString's shared representation.
#include "script/value.h"

#include <cstddef>
#include <cstring>

#include "platform/block_pool.h"

namespace vrun {

RString::RString(std::string_view text) {
  if (text.empty()) return;
  // Strings come from the recycled blocks: a room's instances make and free thousands.
  rep_ = static_cast<Rep*>(AllocateBlock(offsetof(Rep, characters) + text.size() + 1));
  rep_->references = 1;
  rep_->size = text.size();
  std::memcpy(rep_->characters, text.data(), text.size());
  rep_->characters[text.size()] = '\0';
}

void RString::Free(Rep* rep) noexcept {
  FreeBlock(rep, offsetof(Rep, characters) + rep->size + 1);
}

}  // namespace vrun
