// Getting an operand's value in the lowered form: by running its node, from its constant, or
// straight from a local's slot.
#pragma once

#include "script/fast_frame.h"
#include "script/fast_value.h"
#include "script/lowered_code.h"

namespace vrun::fast {

// The operand's value copied into `out`, as the tree walker evaluates it.
template <lowered::OperandShape Shape>
inline bool LoadInto(const lowered::Operand& operand, FastFrame& frame, RValue& out) {
  if constexpr (Shape == lowered::OperandShape::Node) {
    return operand.node->Eval(frame, out);
  } else if constexpr (Shape == lowered::OperandShape::Constant) {
    CopyValue(out, operand.constant);
    return true;
  } else {
    if (const RValue* value = LocalValue(frame, operand.slot)) {
      CopyValue(out, *value);
      return true;
    }
    return MissingVariable(frame, operand.id, 0, operand.position, out);
  }
}

// The operand's value read where it is stored when it is stored somewhere, else made in
// `scratch`; null when it fails. Running other code may not come between this and the use
// of a value read in place.
template <lowered::OperandShape Shape>
inline const RValue* LoadInPlace(const lowered::Operand& operand, FastFrame& frame,
                                 RValue& scratch) {
  if constexpr (Shape == lowered::OperandShape::Constant) {
    return &operand.constant;
  } else if constexpr (Shape == lowered::OperandShape::Local) {
    if (const RValue* value = LocalValue(frame, operand.slot)) return value;
  }
  return LoadInto<Shape>(operand, frame, scratch) ? &scratch : nullptr;
}

}  // namespace vrun::fast
