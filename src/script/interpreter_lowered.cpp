// Running the lowered form: the frame of one run with its local slots, and the argument blocks
// that calls borrow from the interpreter.
#include <memory>
#include <new>

#include "script/fast_frame.h"
#include "script/interpreter.h"
#include "script/lowered_code.h"

namespace vrun {

namespace {

// The local slots of one run: in place for the few locals most code has, else on the heap.
class LocalSlots {
 public:
  explicit LocalSlots(std::size_t count) : count_(count) {
    if (count_ <= kInPlace) {
      for (std::size_t i = 0; i < count_; ++i)
        new (storage_ + i * sizeof(LocalSlot)) LocalSlot();
      slots_ = std::launder(reinterpret_cast<LocalSlot*>(storage_));
    } else {
      heap_ = std::make_unique<LocalSlot[]>(count_);
      slots_ = heap_.get();
    }
  }
  ~LocalSlots() {
    if (!heap_) std::destroy_n(slots_, count_);
  }
  LocalSlots(const LocalSlots&) = delete;
  LocalSlots& operator=(const LocalSlots&) = delete;

  LocalSlot* Data() { return slots_; }

 private:
  static constexpr std::size_t kInPlace = 6;

  std::size_t count_;
  LocalSlot* slots_ = nullptr;
  std::unique_ptr<LocalSlot[]> heap_;
  alignas(LocalSlot) unsigned char storage_[kInPlace * sizeof(LocalSlot)];
};

}  // namespace

bool Interpreter::RunLowered(InstanceRef self, InstanceRef other, const CCode& code,
                             const lowered::LoweredCode& form, RValue& result) {
  FastFrame frame;
  frame.self = self;
  frame.other = other;
  frame.code = &code;
  frame.interpreter = this;
  frame.form = &form;
  frame.depthBase = depth_;
  LocalSlots slots(form.localIds.size());
  frame.slots = slots.Data();
  if (form.rootExpression != nullptr) return form.rootExpression->Eval(frame, result);
  // Exit, break and continue at the top level simply end the run.
  return form.rootStatement->Exec(frame, result) != StatementOutcome::Failed;
}

RValue* Interpreter::AcquireArguments() {
  if (argumentTop_ == argumentBlocks_.size()) {
    argumentBlocks_.push_back(std::make_unique<std::array<RValue, kMaxCallArguments>>());
  }
  return argumentBlocks_[argumentTop_++]->data();
}

void Interpreter::ReleaseArguments(std::size_t used) {
  RValue* values = argumentBlocks_[--argumentTop_]->data();
  for (std::size_t i = 0; i < used; ++i) {
    values[i].kind = ValueKind::Real;
    values[i].real = 0.0;
    if (!values[i].text.Empty()) values[i].text = RString();
  }
}

}  // namespace vrun
