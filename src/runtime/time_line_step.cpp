// Advancing the instances' time lines. Moments run game code, which may change the instance's
// time line fields, edit the time line or delete it: the time line is looked up again before
// every moment, and the loop check reads the instance's fields as the moments left them.
#include "runtime/time_line_step.h"

#include <cstdint>

#include "runtime/game_runtime.h"

namespace vrun {
namespace {

// The instance's time line when it should advance this step; none otherwise.
const CTimeLine* RunningTimeLine(CGameRuntime& game, const CInstance& instance) {
  if (!instance.timeline_running || instance.timeline_speed == 0) return nullptr;
  const CTimeLine* timeLine = game.Game().timeLines.Get(instance.timeline_index);
  return timeLine != nullptr && timeLine->Count() > 0 ? timeLine : nullptr;
}

// Performs moment `index` of the time line, when it (still) has one.
void PerformMomentAt(CGameRuntime& game, CInstance& instance, std::int32_t timeLineIndex,
                     std::int32_t index) {
  const CTimeLine* timeLine = game.Game().timeLines.Get(timeLineIndex);
  if (timeLine == nullptr || index < 0 || index >= timeLine->Count()) return;
  const RMoment& moment = timeLine->moments[static_cast<std::size_t>(index)];
  game.PerformMoment(&instance, timeLineIndex, moment.step, moment.event);
}

// The step of the time line's last moment; none when it has no moments (any more).
bool LastStep(CGameRuntime& game, std::int32_t timeLineIndex, double& step) {
  const CTimeLine* timeLine = game.Game().timeLines.Get(timeLineIndex);
  if (timeLine == nullptr || timeLine->Count() == 0) return false;
  step = timeLine->moments.back().step;
  return true;
}

void AdvanceForwards(CGameRuntime& game, CInstance& instance, const CTimeLine& timeLine) {
  const std::int32_t timeLineIndex = instance.timeline_index;
  const std::int32_t first = timeLine.FirstAtOrAfter(instance.timeline_position);
  instance.timeline_position += instance.timeline_speed;
  const std::int32_t end = timeLine.FirstAtOrAfter(instance.timeline_position);
  // `timeLine` may not outlive the first moment; only the indices are kept.
  for (std::int32_t index = first; index < end; ++index)
    PerformMomentAt(game, instance, timeLineIndex, index);
  double last = 0;
  if (instance.timeline_loop && LastStep(game, timeLineIndex, last) &&
      instance.timeline_position > last) {
    instance.timeline_position = 0;
  }
}

void AdvanceBackwards(CGameRuntime& game, CInstance& instance, const CTimeLine& timeLine) {
  const std::int32_t timeLineIndex = instance.timeline_index;
  const std::int32_t first = timeLine.LastAtOrBefore(instance.timeline_position);
  instance.timeline_position += instance.timeline_speed;
  const std::int32_t end = timeLine.LastAtOrBefore(instance.timeline_position);
  for (std::int32_t index = first; index > end; --index)
    PerformMomentAt(game, instance, timeLineIndex, index);
  double last = 0;
  if (instance.timeline_loop && instance.timeline_position < 0 &&
      LastStep(game, timeLineIndex, last)) {
    instance.timeline_position = last;
  }
}

}  // namespace

void RunTimeLines(CGameRuntime& game) {
  CInstanceLists* lists = game.Instances();
  // A game without time lines has nothing to advance: the pass over a large room is skipped.
  if (lists == nullptr || game.Game().timeLines.Count() == 0) return;
  // A pending request stops the moments (PerformMoment does nothing) but not the positions.
  const std::size_t count = lists->Count();
  for (std::size_t position = 0; position < count; ++position) {
    CInstance* instance = lists->At(position);
    if (instance == nullptr || instance->destroyed) continue;
    const CTimeLine* timeLine = RunningTimeLine(game, *instance);
    if (timeLine == nullptr) continue;
    if (instance->timeline_speed > 0) {
      AdvanceForwards(game, *instance, *timeLine);
    } else {
      AdvanceBackwards(game, *instance, *timeLine);
    }
  }
}

}  // namespace vrun
