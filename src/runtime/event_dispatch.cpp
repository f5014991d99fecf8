// Performing events: the search through the parent chain, the event context saved and restored
// around each event (a failed allocation in one ends the game), and the dispatch passes over
// the event object lists.
#include <new>
#include <utility>

#include "resources/event_names.h"
#include "runtime/collision.h"
#include "runtime/game_loop.h"
#include "runtime/game_runtime.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// Puts the event context back when an event ends, however it ends.
class EventContextRestorer {
 public:
  EventContextRestorer(CEventContext& context, int& depth)
      : context_(context), depth_(depth), saved_(context), savedDepth_(depth) {}
  ~EventContextRestorer() {
    context_ = saved_;
    depth_ = savedDepth_;
  }
  EventContextRestorer(const EventContextRestorer&) = delete;
  EventContextRestorer& operator=(const EventContextRestorer&) = delete;

 private:
  CEventContext& context_;
  int& depth_;
  const CEventContext saved_;
  const int savedDepth_;
};

// A failed allocation in an event's actions, reported while the action is still known; the
// exception then goes on to end the pass, and the game loop ends the game. The innermost event
// reports it; the events it was nested in pass it on without saying it again.
void ReportOutOfMemory(CLoopState& loop) {
  if (loop.pendingCode == kPendingFatalError) return;
  ReportRuntimeError(kOutOfMemoryMessage, true);
  loop.pendingCode = kPendingFatalError;
}

}  // namespace

void CGameRuntime::BuildEventLists() {
  eventLists_.Build(game_.objects, game_.triggers.Count());
}

std::optional<CActionErrorContext> CGameRuntime::ActionErrorContext() const {
  if (eventDepth_ == 0) return std::nullopt;
  CActionErrorContext context;
  context.eventType = context_.type;
  context.eventNumber = context_.number;
  context.actionIndex = context_.actionIndex;
  if (context_.type == kTimeLineEventType) {
    context.timeLineName = game_.timeLines.Name(context_.objectIndex);
    return context;
  }
  context.objectName = game_.objects.Name(context_.objectIndex);
  EventNameSources names;
  names.objectName = [this](std::int32_t index) { return game_.objects.Name(index); };
  names.triggerName = [this](std::int32_t index) {
    return game_.triggers.Exists(index) ? game_.triggers.Get(index)->name
                                        : std::string(kDeletedTriggerName);
  };
  context.eventName = EventDisplayName(context_.type, context_.number, names);
  return context;
}

void CGameRuntime::Perform(CInstance* self, CInstance* other, const FoundEvent& found,
                           std::int32_t type, std::int32_t number) {
  const EventContextRestorer restorer(context_, eventDepth_);
  context_ = CEventContext{type, number, found.objectIndex, 0};
  ++eventDepth_;
  if (onEvent) onEvent(type, number, *self);
  try {
    RunActions(self, other, *found.event);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(loop_);
    throw;
  }
}

void CGameRuntime::PerformEvent(CInstance* self, CInstance* other, std::int32_t type,
                                std::int32_t number) {
  if (loop_.pendingCode != kPendingNone || self == nullptr) return;
  const FoundEvent found = FindEvent(game_.objects, self->object_index(), type, number);
  if (found) Perform(self, other, found, type, number);
}

void CGameRuntime::PerformEventForObject(CInstance* self, CInstance* other,
                                         std::int32_t objectIndex, std::int32_t type,
                                         std::int32_t number) {
  if (loop_.pendingCode != kPendingNone || self == nullptr) return;
  const FoundEvent found = FindEvent(game_.objects, objectIndex, type, number);
  if (found) Perform(self, other, found, type, number);
}

void CGameRuntime::PerformMoment(CInstance* instance, std::int32_t timeLine, std::int32_t step,
                                 const CEvent& moment) {
  if (loop_.pendingCode != kPendingNone || instance == nullptr) return;
  const EventContextRestorer restorer(context_, eventDepth_);
  context_ = CEventContext{kTimeLineEventType, step, timeLine, 0};
  ++eventDepth_;
  try {
    RunActions(instance, instance, moment);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(loop_);
    throw;
  }
}

void CGameRuntime::PerformEventOnAll(std::int32_t type, std::int32_t number) {
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return;
  // The length is taken once: instances made by the events wait for the next pass, and a
  // position past the end of a list that shrank gives no instance.
  const std::size_t count = lists->Count();
  for (std::size_t position = 0; position < count; ++position) {
    if (loop_.pendingCode != kPendingNone) return;
    CInstance* instance = lists->At(position);
    if (instance != nullptr && !instance->destroyed) {
      PerformEvent(instance, instance, type, number);
    }
  }
}

void CGameRuntime::DispatchWhere(std::int32_t type, std::int32_t number,
                                 const std::function<bool(const CInstance&)>& test) {
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return;
  // The object list is looked up again at each step: an event may rebuild the lists. Each
  // object's instances are counted once, as in PerformEventOnAll.
  for (std::size_t i = 0; i < eventLists_.Objects(type, number).size(); ++i) {
    const std::int32_t objectIndex = eventLists_.Objects(type, number)[i];
    const std::size_t count = lists->ObjectListLength(objectIndex);
    for (std::size_t position = 0; position < count; ++position) {
      if (loop_.pendingCode != kPendingNone) return;
      CInstance* instance = lists->ObjectListAt(objectIndex, position);
      if (instance == nullptr || instance->destroyed) continue;
      if (test && !test(*instance)) continue;
      PerformEvent(instance, instance, type, number);
    }
  }
}

void CGameRuntime::Dispatch(std::int32_t type, std::int32_t number) {
  DispatchWhere(type, number, nullptr);
}

void CGameRuntime::DispatchUnderMouse(std::int32_t type, std::int32_t number) {
  DispatchWhere(type, number, [this](const CInstance& instance) {
    return PointInInstance(instance, mouseX_, mouseY_);
  });
}

bool CGameRuntime::PointInInstance(const CInstance& instance, double x, double y) const {
  return CollidesWithPoint(instance, x, y, true);
}

// The search starts from the parent of the object where the running event was found, so an
// inherited event passes on to the grandparent's. Outside an object's event (a time-line
// moment, code that no event runs) there is nothing to inherit from.
void CGameRuntime::PerformInherited(CInstance* self, CInstance* other) {
  if (!InEvent() || context_.type == kTimeLineEventType) return;
  const CEventContext context = context_;
  const CObject* object = game_.objects.Get(context.objectIndex);
  if (object == nullptr || !game_.objects.Exists(object->parent)) return;
  PerformEventForObject(self, other, object->parent, context.type, context.number);
}

}  // namespace vrun
