// CActionCode: the compiled form of one action, made once before the game starts and hung on
// the action it was made from: the code an action runs, and each argument as a constant or a
// compiled expression.
#pragma once

#include <array>
#include <memory>

#include "resources/action.h"
#include "script/compiled_code.h"
#include "script/value.h"

namespace vrun {

class CActionCode {
 public:
  // The compiled code text of an action that runs code; none otherwise.
  std::unique_ptr<CCode> program;
  // Argument i is argumentConstants[i] when its kind is kArgumentConstant, else the value of
  // argumentCodes[i].
  std::array<RValue, kMaxActionArguments> argumentConstants;
  std::array<std::unique_ptr<CCode>, kMaxActionArguments> argumentCodes;
};

// The CActionCode of a prepared action; nullptr before preparation.
inline const CActionCode* ActionCodeOf(const CAction& action) {
  return action.code.get();
}

}  // namespace vrun
