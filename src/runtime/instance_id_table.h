// CInstanceIdTable: the instances of a room by id, in one flat table (open addressing, linear
// probing) rather than a node per id, so that filling it with a room of thousands allocates once.
// An id may be held by several instances for a moment (a changed instance's new copy takes its id
// while the old one waits for the purge); each holder is an entry of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrun {

class CInstance;

class CInstanceIdTable {
 public:
  struct REntry {
    std::int32_t id = 0;
    CInstance* instance = nullptr;  // null: a free slot
  };

  void Insert(std::int32_t id, CInstance* instance);
  // Inserts every entry (none null), in the order of the slots they land in: the entries of a
  // large room are spread over a table larger than the caches, and inserted one by one in their
  // own order each would wait for its slot to be fetched.
  void InsertAll(std::span<const REntry> entries);
  // Removes the entry of this instance under this id, if there is one.
  void Erase(std::int32_t id, const CInstance* instance);
  // Makes room for `count` entries in all, so that adding them never grows the table.
  void Reserve(std::size_t count);
  void Clear();

  // Calls visit(instance) for every entry under the id.
  template <typename Visit>
  void ForEach(std::int32_t id, Visit&& visit) const {
    if (count_ == 0) return;
    for (std::size_t slot = Home(id);; slot = (slot + 1) & mask_) {
      const REntry& entry = slots_[slot];
      if (entry.instance == nullptr) return;
      if (entry.id == id) visit(entry.instance);
    }
  }

 private:
  std::size_t Home(std::int32_t id) const {
    // Fibonacci hashing: consecutive ids spread over the whole table.
    const std::uint64_t mixed = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> shift_);
  }
  void Rebuild(std::size_t capacity);

  std::vector<REntry> slots_;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
  std::size_t count_ = 0;
};

}  // namespace vrun
