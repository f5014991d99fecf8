// Reading and writing variables for running code: the selector picks the store (locals,
// globals, self, other, every instance, an object's instances or one instance by id), and a
// failure becomes the language's message.
#include <utility>

#include "script/globals.h"
#include "script/interpreter.h"
#include "script/variable_names.h"

namespace vrun {

namespace {

// These values have no shared named constant; the with statement and lowering match the same
// numbers (-1 self, -2 other, -4 noone, -5 global).
constexpr std::int32_t kSelfSelector = -1;
constexpr std::int32_t kOtherSelector = -2;
constexpr std::int32_t kNooneSelector = -4;
constexpr std::int32_t kGlobalSelector = -5;

}  // namespace

// Uses the name callback when one is set, otherwise the shared variable name table; here it only
// builds error messages.
std::string Interpreter::VariableName(std::int32_t id) const {
  if (variableName_) return variableName_(id);
  return std::string(VariableNameOf(id));
}

// Chooses a store from the selector and reads element `flat` of variable `id` into `out`. A store
// without that variable leaves found false. The method returns false only after reporting through
// Fail.
bool Interpreter::ReadVariable(CodeContext& context, const VariableReference& reference,
                               std::int32_t position, RValue& out) {
  const std::int32_t id = reference.id;
  const std::int32_t flat = reference.flatIndex;
  bool found = false;
  InstanceRef instance;
  switch (reference.selector) {
    case kLocalSelector:
      // A context with no locals finds nothing and goes to the not-found path.
      found = context.locals && context.locals->GetValue(id, flat, out);
      break;
    case kUnqualifiedSelector:
      // An unqualified name declared global reads the globals store; any other unqualified name
      // reads self.
      if (IsGlobalVar(id)) {
        found = GlobalVariables().GetValue(id, flat, out);
      } else {
        instance = context.self;
      }
      break;
    case kGlobalSelector:
      found = GlobalVariables().GetValue(id, flat, out);
      break;
    case kSelfSelector:
      instance = context.self;
      break;
    case kOtherSelector:
      instance = context.other;
      break;
    case kAllInstancesSelector:
      // Reading through all instances takes the first instance in the list.
      instance = instances_.FirstOf(kAllInstancesSelector);
      break;
    default:
      // Selectors at or above kFirstInstanceId are instance ids. Lower non-negative values are
      // object indices, read from that object's first instance. A selector that matches neither
      // leaves instance invalid and reads nothing.
      if (reference.selector >= kFirstInstanceId) {
        instance = instances_.FindById(reference.selector);
      } else if (reference.selector >= 0) {
        instance = instances_.FirstOf(reference.selector);
      }
      break;
  }
  // Only a valid instance is asked, so an absent self or other, or an empty list, falls through to
  // the not-found path.
  if (instance.Valid()) found = instances_.ReadVariable(instance, id, flat, out);
  if (found) return true;
  // With this flag set, any failed read yields real 0 instead of an error.
  if (uninitialisedAreZero_) {
    out = RValue::Real(0);
    return true;
  }
  std::string message = "Unknown variable " + VariableName(id);
  // A non-zero flat index adds the bounds wording, so a failed read of element 3 gives "Unknown
  // variable <name> or array index out of bounds".
  if (flat != 0) message += " or array index out of bounds";
  Fail(context, position, std::move(message));
  return false;
}

// Writes to each valid instance in the list. The result is that of the last instance written, and
// a list with no valid instances counts as written.
bool Interpreter::WriteToList(std::int32_t selector, const VariableReference& reference,
                              const RValue& value) {
  bool written = true;
  const std::size_t length = instances_.ListLength(selector);
  for (std::size_t i = 0; i < length; ++i) {
    const InstanceRef instance = instances_.InstanceAt(selector, i);
    if (instance.Valid()) {
      written = instances_.WriteVariable(instance, reference.id, reference.flatIndex, value);
    }
  }
  return written;
}

bool Interpreter::WriteVariable(CodeContext& context, const VariableReference& reference,
                                std::int32_t position, const RValue& value) {
  const std::int32_t id = reference.id;
  const std::int32_t flat = reference.flatIndex;
  bool written = false;
  switch (reference.selector) {
    case kLocalSelector:
      written = context.LocalsForWrite().SetValue(id, flat, value);
      break;
    case kUnqualifiedSelector:
      // As in reading, ids declared global go to globals and all others go to self.
      written = IsGlobalVar(id) ? GlobalVariables().SetValue(id, flat, value)
                                : instances_.WriteVariable(context.self, id, flat, value);
      break;
    case kGlobalSelector:
      written = GlobalVariables().SetValue(id, flat, value);
      break;
    case kSelfSelector:
      written = instances_.WriteVariable(context.self, id, flat, value);
      break;
    case kOtherSelector:
      written = instances_.WriteVariable(context.other, id, flat, value);
      break;
    case kNooneSelector:
      // Assigning through noone always fails with the message below.
      written = false;
      break;
    case kAllInstancesSelector:
      written = WriteToList(kAllInstancesSelector, reference, value);
      break;
    default:
      if (reference.selector >= kFirstInstanceId) {
        // A missing or destroyed instance takes the write silently.
        const InstanceRef instance = instances_.FindById(reference.selector);
        written = !instance.Valid() || instances_.WriteVariable(instance, id, flat, value);
      } else if (reference.selector >= 0) {
        // A non-negative object index writes every instance of that object.
        written = WriteToList(reference.selector, reference, value);
      }
      break;
  }
  // A refused write and a selector matched by no case end in the same message.
  if (written) return true;
  Fail(context, position, "Cannot assign to the variable");
  return false;
}

}  // namespace vrun
