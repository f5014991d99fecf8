// Filing instances by the grid cells their bounding boxes cover.
#include "runtime/spatial_grid.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "runtime/instance.h"

namespace vrun {

namespace {

// kCellSize must be a power of two so that CellOf can divide by a shift; with 64 the shift is 6.
static_assert(std::has_single_bit(static_cast<std::uint32_t>(CSpatialGrid::kCellSize)));
constexpr int kCellShift = std::countr_zero(static_cast<std::uint32_t>(CSpatialGrid::kCellSize));

// Example: pixel 130 >> 6 is cell 2, and pixel -1 >> 6 is cell -1, which covers pixels -64 to -1.
std::int32_t CellOf(std::int32_t pixel) {
  // Floor division, so negative pixels fall in negative cells: a right shift of a signed value
  // rounds toward minus infinity.
  return pixel >> kCellShift;
}

// Both ends count, and the sums are taken in 64 bits so that a box spanning the whole int32 range
// cannot overflow; cells 0..3 by 0..1 give 4 * 2 = 8.
std::int64_t CellCount(const RBox& cells) {
  return (std::int64_t{cells.right} - cells.left + 1) *
         (std::int64_t{cells.bottom} - cells.top + 1);
}

// Moves the last element into the gap, so the list's order changes; only the first match goes, and
// an absent instance is a no-op.
void EraseOne(std::vector<CInstance*>& list, CInstance* instance) {
  const auto found = std::find(list.begin(), list.end(), instance);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

// Starts true; SetBroadPhaseEnabled writes it and BroadPhaseEnabled reads it.
bool gBroadPhase = true;

}  // namespace

void SetBroadPhaseEnabled(bool enabled) {
  gBroadPhase = enabled;
}

bool BroadPhaseEnabled() {
  return gBroadPhase;
}

// Clear writes into every filed instance, so they must still be alive when the grid is destroyed.
CSpatialGrid::~CSpatialGrid() {
  Clear();
}

// Min and max order the corners, so a box given with right < left still yields ordered cells. The
// box (10,10)-(200,70) gives cells (0,0)-(3,1), 8 cells, so the call returns true. `cells` is
// written even when the result is false.
bool CSpatialGrid::CellsOf(const RBox& box, RBox& cells) {
  cells = RBox{CellOf(std::min(box.left, box.right)), CellOf(std::min(box.top, box.bottom)),
               CellOf(std::max(box.left, box.right)), CellOf(std::max(box.top, box.bottom))};
  return CellCount(cells) <= kMaxCellsPerQuery;
}

void CSpatialGrid::File(CInstance& instance) {
  RListPlaces& place = instance.places_;
  RBox cells;
  // With 5 by 4 cells (20 > 16), or a box too big to query, the instance goes to large_;
  // place.cells is recorded either way.
  place.large = !CellsOf(instance.BoundingBox(), cells) || CellCount(cells) > kMaxCellsPerInstance;
  place.cells = cells;
  if (place.large) {
    large_.push_back(&instance);
    return;
  }
  // Unfile walks place.cells again, so that range must stay as File left it until the instance is
  // unfiled.
  for (std::int32_t cy = cells.top; cy <= cells.bottom; ++cy) {
    for (std::int32_t cx = cells.left; cx <= cells.right; ++cx)
      cells_[Key(cx, cy)].push_back(&instance);
  }
}

void CSpatialGrid::Unfile(CInstance& instance) {
  RListPlaces& place = instance.places_;
  if (place.large) {
    EraseOne(large_, &instance);
    return;
  }
  for (std::int32_t cy = place.cells.top; cy <= place.cells.bottom; ++cy) {
    for (std::int32_t cx = place.cells.left; cx <= place.cells.right; ++cx) {
      const auto found = cells_.find(Key(cx, cy));
      if (found == cells_.end()) continue;
      EraseOne(found->second, &instance);
      // Emptied cells are erased, so cells_ holds only cells that have instances.
      if (found->second.empty()) cells_.erase(found);
    }
  }
}

// Clears only the back-pointer; RemoveIf's erase_if removes the list entry itself.
void CSpatialGrid::Forget(CInstance& instance) {
  instance.places_.grid = nullptr;
}

void CSpatialGrid::Insert(CInstance& instance) {
  // places_.grid marks membership, so inserting twice into the same grid files the instance only
  // once.
  if (instance.places_.grid == this) return;
  instance.places_.grid = this;
  File(instance);
}

void CSpatialGrid::Remove(CInstance& instance) {
  if (instance.places_.grid != this) return;
  // Unfile runs before the pointer is cleared and reads the places recorded by File.
  Unfile(instance);
  instance.places_.grid = nullptr;
}

void CSpatialGrid::Moved(CInstance& instance) {
  if (instance.places_.grid != this) return;
  RBox cells;
  const bool large =
      !CellsOf(instance.BoundingBox(), cells) || CellCount(cells) > kMaxCellsPerInstance;
  // A large instance stays in large_ however it moves; a small one is refiled only when its cell
  // range changes, so a 10-pixel move inside one cell returns here.
  if (large == instance.places_.large && (large || cells == instance.places_.cells)) return;
  Unfile(instance);
  File(instance);
}

void CSpatialGrid::Clear() {
  for (auto& [key, list] : cells_) {
    for (CInstance* instance : list)
      instance->places_.grid = nullptr;
  }
  for (CInstance* instance : large_)
    instance->places_.grid = nullptr;
  cells_.clear();
  large_.clear();
}

// Leaves each instance's places_.grid pointing at this grid.
void CSpatialGrid::ForgetAll() {
  cells_.clear();
  large_.clear();
}

}  // namespace vrun
