// CSpatialGrid: the room's instances filed by the square cells of the room that their
// bounding boxes cover, so that a collision question looks only at the instances near the
// place it asks about instead of at every instance. Instances whose boxes cover many cells
// are kept apart and always looked at. The grid answers "which instances may be near"; the
// callers still run the exact tests and choose among the candidates by list order, so the
// answers are those of a full scan.
#pragma once

#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "resources/mask.h"

namespace vrun {

class CInstance;

// Whether new rooms file their instances in a grid (the default) or answer every collision
// question by scanning all instances; the answers are the same either way.
void SetBroadPhaseEnabled(bool enabled);
bool BroadPhaseEnabled();

class CSpatialGrid {
 public:
  static constexpr std::int32_t kCellSize = 64;
  // An instance covering more cells than this is kept in the list of large instances.
  static constexpr std::int64_t kMaxCellsPerInstance = 16;
  // A question about a box covering more cells than this is answered by a full scan.
  static constexpr std::int64_t kMaxCellsPerQuery = 256;

  CSpatialGrid() = default;
  ~CSpatialGrid();
  CSpatialGrid(const CSpatialGrid&) = delete;
  CSpatialGrid& operator=(const CSpatialGrid&) = delete;

  void Insert(CInstance& instance);
  void Remove(CInstance& instance);
  // Removes every filed instance the predicate accepts, in one pass over the cells: removing
  // many instances one by one from a crowded cell would cost the square of their number.
  template <typename Predicate>
  void RemoveIf(Predicate&& remove) {
    const auto removeAndForget = [&](CInstance* instance) {
      if (!remove(*instance)) return false;
      Forget(*instance);
      return true;
    };
    for (auto found = cells_.begin(); found != cells_.end();) {
      std::erase_if(found->second, removeAndForget);
      found = found->second.empty() ? cells_.erase(found) : std::next(found);
    }
    std::erase_if(large_, removeAndForget);
  }
  // The instance's bounding box changed; it moves between cells only when its cells changed.
  void Moved(CInstance& instance);
  void Clear();
  // Empties the grid without writing into the instances it names: only for when every one of
  // them is freed next (a room's lists going away), where Clear would touch each of them once
  // more for nothing.
  void ForgetAll();

  // The cells of a box of room pixels; false when the box is too large to ask about (the
  // caller then scans every instance).
  static bool CellsOf(const RBox& box, RBox& cells);

  // Calls visit(instance) for every instance filed in the cells, and every large one; an
  // instance covering several of the cells may be visited more than once.
  template <typename Visit>
  void ForEachNear(const RBox& cells, Visit&& visit) const {
    for (CInstance* instance : large_)
      visit(*instance);
    for (std::int32_t cy = cells.top; cy <= cells.bottom; ++cy) {
      for (std::int32_t cx = cells.left; cx <= cells.right; ++cx) {
        const auto found = cells_.find(Key(cx, cy));
        if (found == cells_.end()) continue;
        for (CInstance* instance : found->second)
          visit(*instance);
      }
    }
  }

 private:
  static std::uint64_t Key(std::int32_t cx, std::int32_t cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
  }
  void File(CInstance& instance);
  void Unfile(CInstance& instance);
  static void Forget(CInstance& instance);

  std::unordered_map<std::uint64_t, std::vector<CInstance*>> cells_;
  std::vector<CInstance*> large_;
};

}  // namespace vrun
