// Compiling the trigger conditions at start.
#include "app/prepare_triggers.h"

#include "script/runtime_errors.h"

namespace vrun {

// The negative check comes before the unsigned comparison, so a negative index cannot wrap to a
// large one. Empty slots keep a null pointer from PrepareTriggers.
const CCode* CompiledTriggers::Condition(std::int64_t index) const {
  if (index < 0 || static_cast<std::uint64_t>(index) >= conditions_.size()) return nullptr;
  return conditions_[static_cast<std::size_t>(index)].get();
}

bool PrepareTriggers(const TriggerTable& triggers, TokenNameResolver& names,
                     CallableArgumentCounts& counts, CompiledTriggers& compiled) {
  // Resizing to the slot count gives every index a null entry first; a compile failure leaves
  // earlier conditions compiled and the rest null.
  compiled.conditions_.clear();
  compiled.conditions_.resize(triggers.slots.size());
  for (std::size_t i = 0; i < triggers.slots.size(); ++i) {
    const auto& slot = triggers.slots[i];
    if (!slot) continue;
    auto code = std::make_unique<CCode>(slot->resource.condition, false);
    CompileError error;
    if (!code->Compile(names, counts, error)) {
      ReportRuntimeError("COMPILATION ERROR in condition of trigger " + slot->resource.name + "\r" +
                             code->FormatError(error),
                         true);
      return false;
    }
    compiled.conditions_[i] = std::move(code);
  }
  return true;
}

}  // namespace vrun
