// RString's shared representation.
#include "script/value.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "platform/block_pool.h"

namespace vrun {

std::size_t RString::BlockBytes(std::size_t capacity) {
  return offsetof(Rep, characters) + capacity + 1;
}

RString::Rep* RString::Allocate(std::size_t capacity) {
  // Strings come from the recycled blocks: a room's instances make and free thousands.
  Rep* rep = static_cast<Rep*>(AllocateBlock(BlockBytes(capacity)));
  rep->references = 1;
  rep->size = 0;
  rep->capacity = capacity;
  return rep;
}

RString::RString(std::string_view text) {
  if (text.empty()) return;
  rep_ = Allocate(text.size());
  rep_->size = text.size();
  std::memcpy(rep_->characters, text.data(), text.size());
  rep_->characters[text.size()] = '\0';
}

void RString::Append(std::string_view tail) {
  if (tail.empty()) return;
  const std::size_t size = Size();
  if (tail.size() > static_cast<std::size_t>(-1) / 2 - size) throw std::bad_alloc();
  const std::size_t needed = size + tail.size();
  if (rep_ != nullptr && rep_->references == 1 && rep_->capacity >= needed) {
    // `tail` may be this very text: it lies wholly before the bytes written.
    std::memcpy(rep_->characters + size, tail.data(), tail.size());
    rep_->size = needed;
    rep_->characters[needed] = '\0';
    return;
  }
  // A text that is appended to is likely appended to again: leave as much room as it holds.
  const std::size_t capacity = rep_ != nullptr ? std::max(needed, 2 * size) : needed;
  Rep* grown = Allocate(capacity);
  std::memcpy(grown->characters, Data(), size);
  std::memcpy(grown->characters + size, tail.data(), tail.size());
  grown->size = needed;
  grown->characters[needed] = '\0';
  Release();
  rep_ = grown;
}

void RString::Free(Rep* rep) noexcept {
  FreeBlock(rep, BlockBytes(rep->capacity));
}

}  // namespace vrun
