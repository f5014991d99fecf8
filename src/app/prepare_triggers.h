// Preparing the triggers: each trigger's condition compiled once at start, kept by trigger
// index for the game loop that checks them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "resources/trigger.h"
#include "script/compiled_code.h"

namespace vrun {

class CompiledTriggers {
 public:
  // The compiled condition of trigger `index`; none for an empty slot or an index out of range.
  const CCode* Condition(std::int64_t index) const;
  void Clear() { conditions_.clear(); }

 private:
  friend bool PrepareTriggers(const TriggerTable&, TokenNameResolver&, CallableArgumentCounts&,
                              CompiledTriggers&);
  std::vector<std::unique_ptr<CCode>> conditions_;
};

// Compiles each existing trigger's condition as a program, in index order. At the first that
// does not compile, reports "COMPILATION ERROR in condition of trigger <name>", a carriage
// return and the compiler's message as a fatal error, and gives false.
bool PrepareTriggers(const TriggerTable& triggers, TokenNameResolver& names,
                     CallableArgumentCounts& counts, CompiledTriggers& compiled);

}  // namespace vrun
