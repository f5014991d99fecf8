// Variables for the lowered form: the language's read and write rules per kind of reference.
// Locals live in frame slots; the global list and the lists of self and other are searched
// through each site's cache; every other selector takes the tree walker's own path.
#include <utility>

#include "script/builtin_variables.h"
#include "script/fast_frame.h"
#include "script/fast_value.h"
#include "script/globals.h"
#include "script/real_to_int.h"

namespace vrun::fast {

using lowered::SelectorMode;
using lowered::VariableSite;

namespace {

// The script argument a site reads: its own, or for the array the index, clamped as the
// built-in variable table clamps it.
std::size_t ScriptArgumentSlot(const VariableSite& site, std::int32_t flatIndex) {
  // A site naming one script argument reads that argument's slot. For the argument array, the flat
  // index picks the slot, and any index outside 0..kScriptArgumentCount-1 falls back to slot 0.
  // For example, -1 gives 0, and kScriptArgumentCount itself gives 0.
  if (site.scriptArgument != VariableSite::kArgumentArray) {
    return static_cast<std::size_t>(site.scriptArgument);
  }
  return flatIndex >= 0 && flatIndex < kScriptArgumentCount ? static_cast<std::size_t>(flatIndex)
                                                            : 0;
}

// The checks run in a fixed order: script arguments, then global built-ins, then the instance's
// own variable list through the site cache, then the instance access's general read. A
// script-argument site never reaches the other paths.
bool ReadInstance(FastFrame& frame, InstanceRef instance, const VariableSite& site,
                  std::int32_t flatIndex, RValue& out) {
  bool found = false;
  if (site.scriptArgument >= 0 && instance.Valid()) {
    CopyValue(out, ScriptArguments().Read(ScriptArgumentSlot(site, flatIndex)));
    return true;
  }
  if (site.globalBuiltin && instance.Valid()) {
    found = BuiltinVariables().BuiltinGet(instance.instance, site.id, flatIndex, out);
  } else if (instance.Valid()) {
    InstanceAccess& access = FastRun::Instances(*frame.interpreter);
    // A null list means the instance keeps no list for this id, so the access object answers the
    // read itself.
    if (CVariableList* list = access.VariableListOf(instance, site.id)) {
      if (const RValue* element = list->Find(site.id, flatIndex, site.cache)) {
        CopyValue(out, *element);
        found = true;
      }
    } else {
      found = access.ReadVariable(instance, site.id, flatIndex, out);
    }
  }
  // Every miss ends in MissingVariable, and so does an invalid instance, which skips every lookup.
  // The read then succeeds with 0 or fails, as MissingVariable decides.
  return found || MissingVariable(frame, site.id, flatIndex, site.position, out);
}

bool ReadGlobal(FastFrame& frame, const VariableSite& site, std::int32_t flatIndex, RValue& out) {
  if (const RValue* element = GlobalVariables().Find(site.id, flatIndex, site.cache)) {
    CopyValue(out, *element);
    return true;
  }
  return MissingVariable(frame, site.id, flatIndex, site.position, out);
}

// A slot that was never written reads as missing, whatever its variable holds, because only exists
// decides.
const RValue* LocalElement(const LocalSlot& local, std::int32_t flatIndex) {
  return local.exists ? CVariableList::ElementOf(local.variable, flatIndex) : nullptr;
}

// A local named by a computed selector: its slot when the code has one for the id, else the
// frame's list of such locals.
bool ReadLocalById(FastFrame& frame, std::int32_t id, std::int32_t flatIndex, std::int32_t position,
                   RValue& out) {
  // A negative slot means this form has no slot for the id. The frame's list is then searched, and
  // a null list reads as missing.
  const std::int32_t slot = frame.form->SlotOf(id);
  const RValue* element = nullptr;
  if (slot >= 0) {
    element = LocalElement(frame.slots[slot], flatIndex);
  } else if (frame.locals) {
    element = frame.locals->Find(id, flatIndex);
  }
  if (element != nullptr) {
    CopyValue(out, *element);
    return true;
  }
  return MissingVariable(frame, id, flatIndex, position, out);
}

// Always false, so callers can end a write with `written || CannotAssign(...)`.
bool CannotAssign(FastFrame& frame, const VariableSite& site) {
  return FailAt(frame, site.position, "Cannot assign to the variable");
}

// exists is set only once an element is given. A refused index leaves a never-written slot still
// missing on the next read.
bool WriteLocal(LocalSlot& local, std::int32_t flatIndex, const RValue& value) {
  RValue* element = CVariableList::ElementForWrite(local.variable, flatIndex);
  if (element == nullptr) return false;
  local.exists = true;
  CopyValue(*element, value);
  return true;
}

bool WriteInstance(FastFrame& frame, InstanceRef instance, const VariableSite& site,
                   std::int32_t flatIndex, const RValue& value) {
  // A built-in that refuses the value fails the site instead of falling through to the instance's
  // list.
  if (site.globalBuiltin && instance.Valid()) {
    return BuiltinVariables().BuiltinSet(instance.instance, site.id, flatIndex, value) ||
           CannotAssign(frame, site);
  }
  InstanceAccess& access = FastRun::Instances(*frame.interpreter);
  // An invalid instance gets no list, so the access object's WriteVariable decides the outcome for
  // it.
  CVariableList* list = instance.Valid() ? access.VariableListOf(instance, site.id) : nullptr;
  bool written = false;
  if (list != nullptr) {
    RValue* element = list->ElementForWrite(site.id, flatIndex, site.cache);
    if (element != nullptr) {
      CopyValue(*element, value);
      written = true;
    }
  } else {
    written = access.WriteVariable(instance, site.id, flatIndex, value);
  }
  return written || CannotAssign(frame, site);
}

bool WriteGlobal(FastFrame& frame, const VariableSite& site, std::int32_t flatIndex,
                 const RValue& value) {
  RValue* element = GlobalVariables().ElementForWrite(site.id, flatIndex, site.cache);
  if (element == nullptr) return CannotAssign(frame, site);
  CopyValue(*element, value);
  return true;
}

bool WriteLocalById(FastFrame& frame, const VariableSite& site, std::int32_t flatIndex,
                    const RValue& value) {
  const std::int32_t slot = frame.form->SlotOf(site.id);
  // A computed local without a slot is stored in the frame's list of such locals, which
  // LocalsForWrite supplies.
  const bool written = slot >= 0 ? WriteLocal(frame.slots[slot], flatIndex, value)
                                 : frame.LocalsForWrite().SetValue(site.id, flatIndex, value);
  return written || CannotAssign(frame, site);
}

}  // namespace

// Reports through the interpreter and returns false, so a failing step can be returned directly.
bool FailAt(FastFrame& frame, std::int32_t position, std::string message) {
  frame.interpreter->Fail(frame, position, std::move(message));
  return false;
}

bool MissingVariable(FastFrame& frame, std::int32_t id, std::int32_t flatIndex,
                     std::int32_t position, RValue& out) {
  // When uninitialised variables read as zero, a missing variable yields the real 0 and the read
  // succeeds. Otherwise a nonzero flat index adds the bounds wording. For example, a[3] of an
  // unknown a gives "Unknown variable a or array index out of bounds".
  if (FastRun::UninitialisedAreZero(*frame.interpreter)) {
    out = RValue::Real(0);
    return true;
  }
  std::string message = "Unknown variable " + FastRun::VariableName(*frame.interpreter, id);
  if (flatIndex != 0) message += " or array index out of bounds";
  return FailAt(frame, position, std::move(message));
}

// A real that rounds to 0..kArrayIndexLimit-1 is used directly, so 2.0 gives 2. Strings, negatives
// and values past the limit go through ToArrayIndex, and its error message fails the site.
bool ArrayIndexOf(FastFrame& frame, const VariableSite& site, const RValue& value,
                  std::int32_t& index) {
  if (value.IsReal()) {
    const std::int32_t rounded = RoundIndex(value.real);
    if (rounded >= 0 && rounded < kArrayIndexLimit) {
      index = rounded;
      return true;
    }
  }
  const ArrayIndexError error = ToArrayIndex(value, index);
  return error == ArrayIndexError::None ||
         FailAt(frame, site.position, ArrayIndexErrorMessage(error));
}

// One scratch value is reused for the selector and each index. A zero-index site returns with
// flatIndex 0, and a string selector fails before any index is evaluated.
bool EvaluateSite(FastFrame& frame, const VariableSite& site, std::int32_t& selector,
                  std::int32_t& flatIndex) {
  selector = site.selector;
  flatIndex = 0;
  ScratchValue value;
  if (site.mode == SelectorMode::Dynamic) {
    if (!site.selectorExpr->Eval(frame, *value)) return false;
    if (value->IsString()) return FailAt(frame, site.position, "Wrong type of variable index");
    selector = RoundIndex(value->real);
  }
  if (site.indexCount == 0) return true;
  // Holds at most two indices, so indexCount must not exceed 2.
  std::int32_t indices[2] = {0, 0};
  for (std::uint8_t i = 0; i < site.indexCount; ++i) {
    const lowered::Expr& index = *site.indices[i];
    // A pure index gives its real without a value to hold it; it is the same value.
    if (index.real == nullptr || !index.real(index, frame, value->real)) {
      if (!index.Eval(frame, *value)) return false;
    }
    // The first index that fails to convert stops the site, and later indices are not evaluated.
    if (!ArrayIndexOf(frame, site, *value, indices[i])) return false;
  }
  // Two indices are combined by FlatIndex. A single index is used as it is.
  flatIndex = site.indexCount == 2 ? FlatIndex(indices[0], indices[1]) : indices[0];
  return true;
}

bool ReadSite(FastFrame& frame, const VariableSite& site, std::int32_t selector,
              std::int32_t flatIndex, RValue& out) {
  // Every mode except Fixed and Dynamic resolves from the site alone and ignores the selector
  // argument.
  switch (site.mode) {
    case SelectorMode::Local:
      if (const RValue* element = LocalElement(frame.slots[site.slot], flatIndex)) {
        CopyValue(out, *element);
        return true;
      }
      return MissingVariable(frame, site.id, flatIndex, site.position, out);
    case SelectorMode::Unqualified:
      // The globalvar mark is checked on every read, so marking an id later changes what this
      // unqualified name reads.
      if (IsGlobalVar(site.id)) return ReadGlobal(frame, site, flatIndex, out);
      return ReadInstance(frame, frame.self, site, flatIndex, out);
    case SelectorMode::Global:
      return ReadGlobal(frame, site, flatIndex, out);
    case SelectorMode::Self:
      return ReadInstance(frame, frame.self, site, flatIndex, out);
    case SelectorMode::Other:
      return ReadInstance(frame, frame.other, site, flatIndex, out);
    case SelectorMode::Fixed:
    case SelectorMode::Dynamic:
      break;
  }
  if (selector == kLocalSelector) {
    return ReadLocalById(frame, site.id, flatIndex, site.position, out);
  }
  // Every remaining selector value goes to FastRun::ReadVariable with the site's id, and with its
  // position for error reports.
  return FastRun::ReadVariable(frame, selector, site.id, flatIndex, site.position, out);
}

bool WriteSite(FastFrame& frame, const VariableSite& site, std::int32_t selector,
               std::int32_t flatIndex, const RValue& value) {
  // Mirrors ReadSite. A local slot that refuses the index fails the site.
  switch (site.mode) {
    case SelectorMode::Local:
      return WriteLocal(frame.slots[site.slot], flatIndex, value) || CannotAssign(frame, site);
    case SelectorMode::Unqualified:
      if (IsGlobalVar(site.id)) return WriteGlobal(frame, site, flatIndex, value);
      return WriteInstance(frame, frame.self, site, flatIndex, value);
    case SelectorMode::Global:
      return WriteGlobal(frame, site, flatIndex, value);
    case SelectorMode::Self:
      return WriteInstance(frame, frame.self, site, flatIndex, value);
    case SelectorMode::Other:
      return WriteInstance(frame, frame.other, site, flatIndex, value);
    case SelectorMode::Fixed:
    case SelectorMode::Dynamic:
      break;
  }
  if (selector == kLocalSelector) return WriteLocalById(frame, site, flatIndex, value);
  return FastRun::WriteVariable(frame, selector, site.id, flatIndex, site.position, value);
}

}  // namespace vrun::fast
