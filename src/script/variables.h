// Variable lists: the named variables of an instance, of the game (globals) or of one run of
// code, each with its 1- and 2-dimensional array elements, and their saved form.
//
// Array indices fold into one flat index: i for a[i], i * 32000 + j for a[i, j]. Flat index 0
// is the plain value; any other flat index f is row f / 32000, column f % 32000 of the rows.
// Both indices are limited to 0..31999, so no single write can grow an array by more than one
// row of 32000 elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/block_pool.h"
#include "script/value.h"
#include "script/variable_names.h"

namespace vrun {

class CStream;

inline constexpr std::int32_t kArrayIndexLimit = 32000;
// One past the largest flat index (31999 * 32000 + 31999); fits in 32 bits.
inline constexpr std::int32_t kFlatIndexLimit = kArrayIndexLimit * kArrayIndexLimit;

// Both indices must already lie in 0..31999 (see ToArrayIndex).
constexpr std::int32_t FlatIndex(std::int32_t first, std::int32_t second) {
  return first * kArrayIndexLimit + second;
}

enum class ArrayIndexError : std::uint8_t { None, WrongType, Negative, TooLarge };

// Turns an index value into an array index (rounded, halves to even) or says why it cannot be.
ArrayIndexError ToArrayIndex(const RValue& index, std::int32_t& out);
// "Wrong type of array index", "Negative array index", "Array index >= 32000" ("" for None).
const char* ArrayIndexErrorMessage(ArrayIndexError error);

// The storage of variables and their arrays comes from the recycled blocks: rooms of many
// instances make and free thousands of them at once.
using RValueRow = std::vector<RValue, PoolAllocator<RValue>>;

struct RVariable {
  [[no_unique_address]] RValue value;                     // also element 0 of the array
  std::int32_t id = 0;                                    // in the padding behind the value's kind
  std::vector<RValueRow, PoolAllocator<RValueRow>> rows;  // every other element, by row and column
};

static_assert(sizeof(RVariable) == 48, "the id is meant to fit behind the value");

using RVariableVector = std::vector<RVariable, PoolAllocator<RVariable>>;

// Where one place in running code last found its variable: the list's stamp at that time and
// the variable's position. Every list takes a stamp no other list ever had when it is made and
// whenever variables are added or removed, so an equal stamp proves the position still holds.
struct VariableCache {
  std::uint64_t stamp = 0;  // 0: nothing cached
  std::uint32_t position = 0;
};

class CVariableList {
 public:
  // Version marker of the saved form.
  static constexpr std::int32_t kStreamVersion = 440;

  CVariableList() : stamp_(NewStamp()) {}
  CVariableList(const CVariableList& other) : variables_(other.variables_), stamp_(NewStamp()) {}
  CVariableList(CVariableList&& other) noexcept
      : variables_(std::move(other.variables_)), stamp_(NewStamp()) {
    other.stamp_ = NewStamp();
  }
  CVariableList& operator=(const CVariableList& other) {
    if (this != &other) {
      variables_ = other.variables_;
      stamp_ = NewStamp();
    }
    return *this;
  }
  CVariableList& operator=(CVariableList&& other) noexcept {
    if (this != &other) {
      variables_ = std::move(other.variables_);
      stamp_ = NewStamp();
      other.variables_.clear();
      other.stamp_ = NewStamp();
    }
    return *this;
  }
  ~CVariableList() = default;

  std::size_t Count() const { return variables_.size(); }
  const RVariableVector& Variables() const { return variables_; }

  // The variable with this id, searching from the most recently made one; null when missing.
  const RVariable* FindVariable(std::int32_t id) const {
    for (std::size_t i = variables_.size(); i-- > 0;) {
      if (variables_[i].id == id) return &variables_[i];
    }
    return nullptr;
  }
  RVariable* FindVariable(std::int32_t id) {
    for (std::size_t i = variables_.size(); i-- > 0;) {
      if (variables_[i].id == id) return &variables_[i];
    }
    return nullptr;
  }

  // The element at a flat index below kArrayIndexLimit (row 0), or null where ElementOf gives
  // null; the same element, found without dividing.
  static const RValue* ElementOfRowZero(const RVariable& variable, std::int32_t flatIndex) {
    if (flatIndex == 0) return &variable.value;
    if (flatIndex < 0 || variable.rows.empty()) return nullptr;
    const RValueRow& elements = variable.rows.front();
    const auto column = static_cast<std::size_t>(flatIndex);
    return column < elements.size() ? &elements[column] : nullptr;
  }
  // ElementForWrite for a flat index in 0..kArrayIndexLimit-1.
  static RValue& ElementForWriteRowZero(RVariable& variable, std::int32_t flatIndex) {
    if (flatIndex == 0) return variable.value;
    if (variable.rows.empty()) variable.rows.resize(1);
    RValueRow& elements = variable.rows.front();
    const auto column = static_cast<std::size_t>(flatIndex);
    if (elements.size() <= column) elements.resize(column + 1);
    return elements[column];
  }

  // FindVariable through a cache kept by the caller for this id.
  RVariable* FindVariable(std::int32_t id, VariableCache& cache) {
    if (cache.stamp == stamp_) return &variables_[cache.position];
    RVariable* found = FindVariable(id);
    if (found != nullptr) Remember(found, cache);
    return found;
  }

  // The stored element, or null when the variable is missing or the element lies outside the
  // stored rows. Elements inside the rows that were never written hold real 0.
  const RValue* Find(std::int32_t id, std::int32_t flatIndex) const {
    const RVariable* variable = FindVariable(id);
    return variable ? ElementOf(*variable, flatIndex) : nullptr;
  }
  static const RValue* ElementOf(const RVariable& variable, std::int32_t flatIndex) {
    if (flatIndex == 0) return &variable.value;
    if (flatIndex < 0 || flatIndex >= kFlatIndexLimit) return nullptr;
    const auto row = static_cast<std::size_t>(flatIndex / kArrayIndexLimit);
    const auto column = static_cast<std::size_t>(flatIndex % kArrayIndexLimit);
    if (row >= variable.rows.size()) return nullptr;
    const RValueRow& elements = variable.rows[row];
    return column < elements.size() ? &elements[column] : nullptr;
  }

  const RValue* Find(std::int32_t id, std::int32_t flatIndex, VariableCache& cache) {
    const RVariable* variable = FindVariable(id, cache);
    return variable ? ElementOf(*variable, flatIndex) : nullptr;
  }

  // False when the element is not stored. The setting that reads unset variables as 0 is
  // applied by the caller that reads on behalf of code, not here.
  bool GetValue(std::int32_t id, std::int32_t flatIndex, RValue& out) const {
    const RValue* element = Find(id, flatIndex);
    if (element == nullptr) return false;
    out = *element;
    return true;
  }

  // Makes the variable if needed and grows its rows to hold the element (never shrinking).
  // False, changing nothing, only for a flat index outside 0..kFlatIndexLimit-1.
  bool SetValue(std::int32_t id, std::int32_t flatIndex, RValue value);
  // The element to write, made as SetValue would; null for a flat index out of range.
  RValue* ElementForWrite(std::int32_t id, std::int32_t flatIndex);
  RValue* ElementForWrite(std::int32_t id, std::int32_t flatIndex, VariableCache& cache);
  // The element of `variable` to write, its rows grown to hold it; null for a flat index out of
  // range.
  static RValue* ElementForWrite(RVariable& variable, std::int32_t flatIndex);

  // Appends the variable with real 0 unless it exists.
  void Declare(std::int32_t id);
  void Clear() {
    variables_.clear();
    stamp_ = NewStamp();
  }
  void Assign(const CVariableList& source) {
    if (this == &source) return;
    variables_ = source.variables_;
    stamp_ = NewStamp();
  }

  void SaveToStream(CStream& stream) const;
  // False (and the list empty) when the marker is not 440. Damaged data (a short stream,
  // counts beyond the data, an unknown value kind, arrays larger than indices allow, and an id
  // outside `known` when given) throws StreamError and leaves the list as it was.
  // A text equal to the text of the variable at the same place in `alike` (when given) shares
  // its characters instead of being copied: instances of one object, saved one after another,
  // mostly hold the same texts in the same places.
  bool LoadFromStream(CStream& stream, const RKnownVariableIds* known = nullptr,
                      const CVariableList* alike = nullptr);

 private:
  static std::uint64_t NewStamp();
  void Remember(const RVariable* variable, VariableCache& cache) const {
    cache.stamp = stamp_;
    cache.position = static_cast<std::uint32_t>(variable - variables_.data());
  }
  RVariable& FindOrAppend(std::int32_t id);

  RVariableVector variables_;
  std::uint64_t stamp_;
};

}  // namespace vrun
