// The contract every built-in function routine follows: what a call hands it and where its
// value goes. Routines never fail the calling code; they report their own problems through
// ReportRuntimeError and leave a result behind.
#pragma once

#include "script/value.h"

namespace vrun {

class CInstance;  // the instances come with the runtime; routines only pass them on

inline constexpr int kMaxCallArguments = 16;

struct BuiltinCall {
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  int argumentCount = 0;
  // kMaxCallArguments slots; the first argumentCount hold the evaluated arguments in order.
  const RValue* arguments = nullptr;
};

// `result` arrives as the real 0; the routine writes its value there.
using BuiltinRoutine = void (*)(const BuiltinCall& call, RValue& result);

}  // namespace vrun
