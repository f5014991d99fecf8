// The with statement of the lowered form: its body once per chosen instance, that instance as
// self and the previous self as other. One chosen instance passes break on to the enclosing
// loop; a list of instances (all, an object) is ended by break and walked by position, its
// length taken once, skipping instances destroyed meanwhile.
#include "script/fast_handlers.h"
#include "script/fast_value.h"
#include "script/real_to_int.h"

namespace vrun::fast {

using lowered::WithStmt;

namespace {

constexpr std::int32_t kSelf = -1;
constexpr std::int32_t kOther = -2;
constexpr std::int32_t kNoone = -4;
constexpr std::int32_t kGlobal = -5;

StatementOutcome RunBody(FastFrame& frame, InstanceRef instance, const Stmt& body, RValue& result) {
  const InstanceRef savedSelf = frame.self;
  const InstanceRef savedOther = frame.other;
  frame.other = frame.self;
  frame.self = instance;
  const StatementOutcome outcome = body.Exec(frame, result);
  frame.self = savedSelf;
  frame.other = savedOther;
  return outcome;
}

StatementOutcome Fail(FastFrame& frame, const Stmt& node, const char* message) {
  FailAt(frame, node.position, message);
  return StatementOutcome::Failed;
}

}  // namespace

StatementOutcome ExecWith(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& with = static_cast<const WithStmt&>(node);
  ScratchValue value;
  if (!with.target->Eval(frame, *value)) return StatementOutcome::Failed;
  if (value->IsString()) return Fail(frame, node, "Object id expected");
  const std::int32_t selector = RoundIndex(value->real);
  InstanceAccess& instances = FastRun::Instances(*frame.interpreter);

  InstanceRef single;
  switch (selector) {
    case kLocalSelector:
      return Fail(frame, node, "Cannot use local in with statement.");
    case kGlobal:
      return Fail(frame, node, "Cannot use global in with statement.");
    case kNoone:
      return StatementOutcome::Normal;
    case kOther:
      single = frame.other;
      break;
    case kSelf:
    case kUnqualifiedSelector:
      single = frame.self;
      break;
    default:
      if (selector >= kFirstInstanceId) {
        single = instances.FindById(selector);
        if (!single.Valid()) return StatementOutcome::Normal;
      } else if (selector < kLocalSelector) {
        return StatementOutcome::Normal;  // no object has a negative index
      }
      break;
  }

  if (single.Valid()) {
    // Continue ends a with over one instance; anything else goes to the enclosing statement.
    const StatementOutcome outcome = RunBody(frame, single, *with.body, result);
    return outcome == StatementOutcome::Continue ? StatementOutcome::Normal : outcome;
  }
  if (selector == kOther || selector == kSelf || selector == kUnqualifiedSelector) {
    return StatementOutcome::Normal;  // self or other is absent
  }

  const std::size_t length = instances.ListLength(selector);
  for (std::size_t i = 0; i < length; ++i) {
    const InstanceRef instance = instances.InstanceAt(selector, i);
    if (!instance.Valid()) continue;
    const StatementOutcome outcome = RunBody(frame, instance, *with.body, result);
    if (outcome == StatementOutcome::Normal || outcome == StatementOutcome::Continue) continue;
    return outcome == StatementOutcome::Break ? StatementOutcome::Normal : outcome;
  }
  return StatementOutcome::Normal;
}

}  // namespace vrun::fast
