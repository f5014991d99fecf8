// The grid's cells and its search. Marks are kept in the cells themselves during a search and
// taken out again before it returns, so a grid never holds anything but free and forbidden
// between calls. All room arithmetic is 64-bit: no sum of coordinates and sizes can overflow.
#include "runtime/mp_grid.h"

#include <algorithm>

#include "runtime/collision.h"

namespace vrun {

CGrid::CGrid(std::int32_t left, std::int32_t top, std::int32_t hcells, std::int32_t vcells,
             std::int32_t cellWidth, std::int32_t cellHeight)
    : left_(left),
      top_(top),
      hcells_(hcells),
      vcells_(vcells),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      cells_(static_cast<std::size_t>(std::int64_t{hcells} * vcells), kCellFree) {}

std::string CheckGridSize(std::int64_t hcells, std::int64_t vcells, std::int64_t cellWidth,
                          std::int64_t cellHeight) {
  if (cellWidth < 1 || cellHeight < 1) {
    return "the cell width and height must be 1 or more, not " + std::to_string(cellWidth) +
           " and " + std::to_string(cellHeight);
  }
  if (hcells < 0 || vcells < 0) {
    return "the numbers of cells must not be negative, not " + std::to_string(hcells) + " and " +
           std::to_string(vcells);
  }
  // Both are below 2^31, so the product fits.
  if (hcells * vcells > kMaxGridCells) {
    return "a grid of " + std::to_string(hcells) + " x " + std::to_string(vcells) +
           " cells is larger than the " + std::to_string(kMaxGridCells) + " cells allowed";
  }
  return {};
}

std::int32_t CGrid::Cell(std::int64_t h, std::int64_t v) const {
  return Inside(h, v) ? (cells_[IndexOf(h, v)] < 0 ? kCellForbidden : kCellFree) : kCellForbidden;
}

void CGrid::ClearAll() {
  std::fill(cells_.begin(), cells_.end(), kCellFree);
}

void CGrid::SetCell(std::int64_t h, std::int64_t v, std::int32_t value) {
  if (Inside(h, v)) cells_[IndexOf(h, v)] = value;
}

// Truncating division, as the grid's cell arithmetic has always used: a point just left of or
// above the grid still counts as the first column or row.
CGrid::CellRange CGrid::RangeOf(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                std::int64_t y2) const {
  return {std::max<std::int64_t>(0, (std::min(x1, x2) - left_) / cellWidth_),
          std::min<std::int64_t>(hcells_ - 1, (std::max(x1, x2) - left_) / cellWidth_),
          std::max<std::int64_t>(0, (std::min(y1, y2) - top_) / cellHeight_),
          std::min<std::int64_t>(vcells_ - 1, (std::max(y1, y2) - top_) / cellHeight_)};
}

void CGrid::SetRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                         std::int32_t value) {
  const CellRange range = RangeOf(x1, y1, x2, y2);
  for (std::int64_t h = range.firstH; h <= range.lastH; ++h) {
    for (std::int64_t v = range.firstV; v <= range.lastV; ++v)
      cells_[IndexOf(h, v)] = value;
  }
}

void CGrid::AddInstance(const CInstance& instance, bool precise) {
  const CellRange range = RangeOf(instance.bbox_left(), instance.bbox_top(), instance.bbox_right(),
                                  instance.bbox_bottom());
  for (std::int64_t h = range.firstH; h <= range.lastH; ++h) {
    for (std::int64_t v = range.firstV; v <= range.lastV; ++v) {
      std::int32_t& cell = cells_[IndexOf(h, v)];
      if (!precise) {
        cell = kCellForbidden;
        continue;
      }
      if (cell == kCellForbidden) continue;
      const double x1 = static_cast<double>(h * cellWidth_ + left_);
      const double y1 = static_cast<double>(v * cellHeight_ + top_);
      if (CollidesWithRectangle(instance, x1, y1, x1 + cellWidth_ - 1, y1 + cellHeight_ - 1,
                                true)) {
        cell = kCellForbidden;
      }
    }
  }
}

bool CGrid::PointInside(std::int64_t x, std::int64_t y) const {
  return x >= left_ && x < left_ + std::int64_t{hcells_} * cellWidth_ && y >= top_ &&
         y < top_ + std::int64_t{vcells_} * cellHeight_;
}

std::int32_t CGrid::Mark(std::int64_t h, std::int64_t v) const {
  return Inside(h, v) ? cells_[IndexOf(h, v)] : kCellForbidden;
}

bool CGrid::FindPath(CPath& path, std::int64_t startX, std::int64_t startY, std::int64_t goalX,
                     std::int64_t goalY, bool allowDiagonal) {
  if (!PointInside(startX, startY) || !PointInside(goalX, goalY)) return false;
  const std::int64_t startH = (startX - left_) / cellWidth_;
  const std::int64_t startV = (startY - top_) / cellHeight_;
  const std::int64_t goalH = (goalX - left_) / cellWidth_;
  const std::int64_t goalV = (goalY - top_) / cellHeight_;
  if (Mark(startH, startV) != kCellFree || Mark(goalH, goalV) != kCellFree) return false;
  const bool found = Search(startH, startV, goalH, goalV, allowDiagonal);
  if (found) BuildPath(path, startX, startY, goalX, goalY, allowDiagonal);
  ResetMarks();
  return found;
}

bool CGrid::Search(std::int64_t startH, std::int64_t startV, std::int64_t goalH, std::int64_t goalV,
                   bool allowDiagonal) {
  // Each cell is queued at most once, so the queue never outgrows the cells and no mark
  // exceeds the cell count plus one.
  std::vector<std::int32_t> queue;
  queue.reserve(std::min<std::size_t>(cells_.size(), 4096));
  cells_[IndexOf(startH, startV)] = 1;
  queue.push_back(static_cast<std::int32_t>(IndexOf(startH, startV)));
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::int64_t h = queue[head] / vcells_;
    const std::int64_t v = queue[head] % vcells_;
    if (h == goalH && v == goalV) return true;
    const std::int32_t next = cells_[IndexOf(h, v)] + 1;
    const bool leftFree = Mark(h - 1, v) == kCellFree;
    const bool rightFree = Mark(h + 1, v) == kCellFree;
    const bool upFree = Mark(h, v - 1) == kCellFree;
    const bool downFree = Mark(h, v + 1) == kCellFree;
    auto visit = [&](std::int64_t nh, std::int64_t nv, bool allowed) {
      if (!allowed || Mark(nh, nv) != kCellFree) return;
      cells_[IndexOf(nh, nv)] = next;
      queue.push_back(static_cast<std::int32_t>(IndexOf(nh, nv)));
    };
    visit(h - 1, v, true);
    visit(h + 1, v, true);
    visit(h, v - 1, true);
    visit(h, v + 1, true);
    if (allowDiagonal) {
      // No cutting past the corner of a cell that was not free.
      visit(h - 1, v + 1, leftFree && downFree);
      visit(h - 1, v - 1, leftFree && upFree);
      visit(h + 1, v + 1, rightFree && downFree);
      visit(h + 1, v - 1, rightFree && upFree);
    }
  }
  return false;
}

void CGrid::BuildPath(CPath& path, std::int64_t startX, std::int64_t startY, std::int64_t goalX,
                      std::int64_t goalY, bool allowDiagonal) const {
  static constexpr std::int64_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1},  {0, 1},
                                                {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  const std::int64_t startH = (startX - left_) / cellWidth_;
  const std::int64_t startV = (startY - top_) / cellHeight_;
  std::vector<RPathPoint> points;
  points.push_back({static_cast<double>(goalX), static_cast<double>(goalY), 100});
  std::int64_t h = (goalX - left_) / cellWidth_;
  std::int64_t v = (goalY - top_) / cellHeight_;
  const int directions = allowDiagonal ? 8 : 4;
  // Every step lowers the mark by one, so the walk ends at the start cell's mark 1.
  while (h != startH || v != startV) {
    const std::int32_t wanted = Mark(h, v) - 1;
    int chosen = -1;
    for (int d = 0; d < directions && chosen < 0; ++d) {
      const std::int64_t dh = kSteps[d][0], dv = kSteps[d][1];
      if (wanted <= 0 || Mark(h + dh, v + dv) != wanted) continue;
      // A diagonal step back is taken past no forbidden corner either: the mark may have come
      // from another neighbour, and the search's way in always has free corners.
      if (dh != 0 && dv != 0 &&
          (Mark(h + dh, v) == kCellForbidden || Mark(h, v + dv) == kCellForbidden)) {
        continue;
      }
      chosen = d;
    }
    if (chosen < 0) break;
    h += kSteps[chosen][0];
    v += kSteps[chosen][1];
    if (h != startH || v != startV) {
      points.push_back({static_cast<double>(h * cellWidth_ + left_ + cellWidth_ / 2),
                        static_cast<double>(v * cellHeight_ + top_ + cellHeight_ / 2), 100});
    }
  }
  points.push_back({static_cast<double>(startX), static_cast<double>(startY), 100});
  std::reverse(points.begin(), points.end());
  path.SetStored(kPathKindStraight, false, path.Precision(), std::move(points));
}

void CGrid::ResetMarks() {
  for (std::int32_t& cell : cells_) {
    if (cell > 0) cell = kCellFree;
  }
}

std::int32_t CGridTable::Add(std::unique_ptr<CGrid> grid) {
  for (std::size_t slot = 0; slot < grids_.size(); ++slot) {
    if (!grids_[slot]) {
      grids_[slot] = std::move(grid);
      return static_cast<std::int32_t>(slot);
    }
  }
  grids_.push_back(std::move(grid));
  return static_cast<std::int32_t>(grids_.size() - 1);
}

void CGridTable::Destroy(std::int64_t id) {
  if (Get(id) != nullptr) grids_[static_cast<std::size_t>(id)].reset();
}

CGrid* CGridTable::Get(std::int64_t id) {
  if (id < 0 || static_cast<std::uint64_t>(id) >= grids_.size()) return nullptr;
  return grids_[static_cast<std::size_t>(id)].get();
}

}  // namespace vrun
