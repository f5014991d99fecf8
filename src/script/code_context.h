// The context one run of code works in: the instances it acts for, its local variables (made
// on the first local write, gone when the run ends) and the code, for error positions.
#pragma once

#include <memory>

#include "script/compiled_code.h"
#include "script/instance_access.h"
#include "script/variables.h"

namespace vrun {

struct CodeContext {
  InstanceRef self;
  InstanceRef other;
  std::unique_ptr<CVariableList> locals;
  const CCode* code = nullptr;

  const CodeTree& Tree() const { return code->Tree(); }
  CVariableList& LocalsForWrite() {
    if (!locals) locals = std::make_unique<CVariableList>();
    return *locals;
  }
};

}  // namespace vrun
