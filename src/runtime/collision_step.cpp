// The collision stage: pairs of meeting instances, their collision events and the solid rule.
#include "runtime/collision_step.h"

#include <algorithm>

#include "resources/event_names.h"
#include "runtime/collision.h"
#include "runtime/game_runtime.h"
#include "runtime/path_following.h"

namespace vrun {

namespace {

void SendBack(CInstance& instance) {
  instance.SetPosition(instance.xprevious, instance.yprevious);
  instance.path_position = std::clamp(instance.path_positionprevious, 0.0, 1.0);
}

// Both solid or one of them: the events may have changed the motion, so the pair moves on
// once more; if they meet again, both go back.
void MoveOnOrBack(const PathTable& paths, CInstance& a, CInstance& b) {
  // An end of path reached here raises no event.
  StepAlongPath(paths, a);
  StepAlongPath(paths, b);
  a.SetPosition(a.x() + a.hspeed(), a.y() + a.vspeed());
  b.SetPosition(b.x() + b.hspeed(), b.y() + b.vspeed());
  if (InstancesMeet(a, b, true)) {
    SendBack(a);
    SendBack(b);
  }
}

// The next instance of `object`'s list after position `after` and before `end` that meets A
// now, as the walk of the whole list would find it: the grid's candidates near A, by their
// positions in that list. None when no later instance meets A.
CInstance* NextMeeting(const CInstanceLists& lists, const CSpatialGrid& grid, CInstance& a,
                       std::int32_t object, std::int64_t after, std::size_t end) {
  RBox cells;
  CSpatialGrid::CellsOf(a.BoundingBox(), cells);
  CInstance* best = nullptr;
  grid.ForEachNear(cells, [&](CInstance& candidate) {
    const std::uint32_t position = candidate.Places().objectPosition;
    if (candidate.object_index() != object || position <= after || position >= end) return;
    if (best != nullptr && position >= best->Places().objectPosition) return;
    // Only an instance that is really at that place of the list counts.
    if (lists.ObjectListAt(object, position) != &candidate) return;
    if (InstancesMeet(a, candidate, true)) best = &candidate;
  });
  return best;
}

void HandlePair(CGameRuntime& game, const PathTable& paths, CInstance& a, CInstance& b) {
  if (a.solid || b.solid) {
    SendBack(a);
    SendBack(b);
  }
  game.PerformEvent(&a, &b, kEventCollision, b.object_index());
  game.PerformEvent(&b, &a, kEventCollision, a.object_index());
  if (a.solid || b.solid) MoveOnOrBack(paths, a, b);
}

}  // namespace

void HandleCollisions(CGameRuntime& game) {
  CInstanceLists* lists = game.Instances();
  if (lists == nullptr) return;
  const PathTable& paths = game.Game().paths;
  const auto& pairs = game.EventLists().CollisionPairs();
  for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
    const auto [first, second] = pairs[pair];
    // Each list's length is taken once: instances the events make wait for the next step.
    const std::size_t firstCount = lists->ObjectListLength(first);
    for (std::size_t a = 0; a < firstCount; ++a) {
      CInstance* instanceA = lists->ObjectListAt(first, a);
      if (instanceA == nullptr || instanceA->destroyed) continue;
      const std::size_t secondCount = lists->ObjectListLength(second);
      // Two instances of one object are handled once, from the earlier one.
      const std::size_t firstB = first == second ? a : 0;
      if (const CSpatialGrid* grid = lists->Grid(); grid != nullptr && !instanceA->Places().large) {
        // Events may move instances between two finds, so each find looks afresh.
        std::int64_t after = static_cast<std::int64_t>(firstB) - 1;
        while (game.Loop().pendingCode == kPendingNone) {
          CInstance* instanceB = NextMeeting(*lists, *grid, *instanceA, second, after, secondCount);
          if (instanceB == nullptr) break;
          after = instanceB->Places().objectPosition;
          HandlePair(game, paths, *instanceA, *instanceB);
        }
        if (game.Loop().pendingCode != kPendingNone) return;
        continue;
      }
      for (std::size_t b = firstB; b < secondCount; ++b) {
        if (game.Loop().pendingCode != kPendingNone) return;
        CInstance* instanceB = lists->ObjectListAt(second, b);
        if (instanceB == nullptr || !InstancesMeet(*instanceA, *instanceB, true)) continue;
        HandlePair(game, paths, *instanceA, *instanceB);
      }
    }
  }
}

}  // namespace vrun
