// Value handling on the lowered form's hot paths. Most values there are reals, whose string
// part is empty; these helpers copy, move and drop such values without going through the
// string's reference counting at all, and do exactly what the ordinary operations do otherwise.
#pragma once

#include <cstdint>
#include <utility>

#include "script/real_to_int.h"
#include "script/value.h"

namespace vrun::fast {

// to = from.
inline void CopyValue(RValue& to, const RValue& from) {
  to.kind = from.kind;
  to.real = from.real;
  if (!from.text.Empty() || !to.text.Empty()) to.text = from.text;
}

// to = std::move(from).
inline void MoveValue(RValue& to, RValue& from) {
  to.kind = from.kind;
  to.real = from.real;
  if (!from.text.Empty() || !to.text.Empty()) to.text = std::move(from.text);
}

// A temporary value starting as the real 0. Dropping one that holds no string costs nothing;
// one that holds a string is destroyed as usual.
class ScratchValue {
 public:
  ScratchValue() : value_() {}
  ~ScratchValue() {
    if (!value_.text.Empty()) value_.~RValue();
  }
  ScratchValue(const ScratchValue&) = delete;
  ScratchValue& operator=(const ScratchValue&) = delete;

  RValue& operator*() { return value_; }
  RValue* operator->() { return &value_; }

 private:
  union {
    RValue value_;
  };
};

// RoundToInt, without the rounding call for the usual case of a whole number in range.
inline std::int32_t RoundIndex(double real) {
  const std::int32_t whole = SaturateToInt<std::int32_t>(real);
  if (static_cast<double>(whole) == real) return whole;
  return RoundToInt(real);
}

}  // namespace vrun::fast
