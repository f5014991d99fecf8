// CGrid: a motion-planning grid of free and forbidden cells over the room, the cells that a
// room rectangle or the instances of a selector cover, and the breadth-first search that finds
// a shortest path of cell centres between two points. CGridTable holds a game's grids by id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/path.h"
#include "runtime/instance.h"

namespace vrun {

// The most cells one grid may have (64 MiB of cells, as much again for the search's queue).
inline constexpr std::int64_t kMaxGridCells = std::int64_t{16} * 1024 * 1024;

inline constexpr std::int32_t kCellFree = 0;
inline constexpr std::int32_t kCellForbidden = -1;

class CGrid {
 public:
  // Every cell free. The sizes must have passed CheckGridSize.
  CGrid(std::int32_t left, std::int32_t top, std::int32_t hcells, std::int32_t vcells,
        std::int32_t cellWidth, std::int32_t cellHeight);

  std::int32_t Left() const { return left_; }
  std::int32_t Top() const { return top_; }
  std::int32_t HCells() const { return hcells_; }
  std::int32_t VCells() const { return vcells_; }
  std::int32_t CellWidth() const { return cellWidth_; }
  std::int32_t CellHeight() const { return cellHeight_; }
  // kCellFree or kCellForbidden; forbidden outside the grid.
  std::int32_t Cell(std::int64_t h, std::int64_t v) const;

  void ClearAll();
  // Nothing outside the grid.
  void SetCell(std::int64_t h, std::int64_t v, std::int32_t value);
  // Every cell the room rectangle overlaps; the corners may come in any order.
  void SetRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                    std::int32_t value);
  // Forbids the cells the instance's bounding box covers; with `precise`, only those whose
  // rectangle meets the instance's mask.
  void AddInstance(const CInstance& instance, bool precise);

  // The shortest path of cell centres from the start point to the goal point, written into
  // `path` from start to goal; false, with the path untouched, when there is none.
  bool FindPath(CPath& path, std::int64_t startX, std::int64_t startY, std::int64_t goalX,
                std::int64_t goalY, bool allowDiagonal);

 private:
  struct CellRange {
    std::int64_t firstH, lastH, firstV, lastV;
  };
  CellRange RangeOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const;
  bool Inside(std::int64_t h, std::int64_t v) const {
    return h >= 0 && h < hcells_ && v >= 0 && v < vcells_;
  }
  bool PointInside(std::int64_t x, std::int64_t y) const;
  std::size_t IndexOf(std::int64_t h, std::int64_t v) const {
    return static_cast<std::size_t>(v + h * vcells_);
  }
  // The search's marks (above 0); the value at a cell outside the grid counts as forbidden.
  std::int32_t Mark(std::int64_t h, std::int64_t v) const;
  bool Search(std::int64_t startH, std::int64_t startV, std::int64_t goalH, std::int64_t goalV,
              bool allowDiagonal);
  void BuildPath(CPath& path, std::int64_t startX, std::int64_t startY, std::int64_t goalX,
                 std::int64_t goalY, bool allowDiagonal) const;
  void ResetMarks();

  std::int32_t left_, top_, hcells_, vcells_, cellWidth_, cellHeight_;
  std::vector<std::int32_t> cells_;  // cell (h, v) at v + h * vcells
};

// Empty when the sizes make a grid; otherwise why not, for the error message.
std::string CheckGridSize(std::int64_t hcells, std::int64_t vcells, std::int64_t cellWidth,
                          std::int64_t cellHeight);

// A game's grids: a new grid takes the first empty slot, or is appended; its slot is its id.
class CGridTable {
 public:
  std::int32_t Add(std::unique_ptr<CGrid> grid);
  void Destroy(std::int64_t id);
  // None for an id that names no grid.
  CGrid* Get(std::int64_t id);
  void Clear() { grids_.clear(); }

 private:
  std::vector<std::unique_ptr<CGrid>> grids_;
};

}  // namespace vrun
