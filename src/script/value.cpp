// RString's shared representation.
#include "script/value.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vrun {

RString::RString(std::string_view text) {
  if (text.empty()) return;
  void* memory = std::malloc(offsetof(Rep, characters) + text.size() + 1);
  if (memory == nullptr) throw std::bad_alloc();
  rep_ = static_cast<Rep*>(memory);
  rep_->references = 1;
  rep_->size = text.size();
  std::memcpy(rep_->characters, text.data(), text.size());
  rep_->characters[text.size()] = '\0';
}

void RString::Free(Rep* rep) noexcept {
  std::free(rep);
}

}  // namespace vrun
