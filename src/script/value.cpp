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

RString& RString::operator=(const RString& other) noexcept {
  if (other.rep_) ++other.rep_->references;
  Release();
  rep_ = other.rep_;
  return *this;
}

RString& RString::operator=(RString&& other) noexcept {
  if (this != &other) {
    Release();
    rep_ = other.rep_;
    other.rep_ = nullptr;
  }
  return *this;
}

void RString::Release() noexcept {
  if (rep_ && --rep_->references == 0) std::free(rep_);
  rep_ = nullptr;
}

}  // namespace vrun
