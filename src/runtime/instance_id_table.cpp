// The flat id table: growing at half full, and removal by moving later entries of the same
// probe run back, so that no marker of a removed entry is ever needed.
#include "runtime/instance_id_table.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vrun {

namespace {

constexpr std::size_t kSmallestCapacity = 16;
// InsertAll sorts by at most this many top bits of the home slot (256 runs).
constexpr unsigned kRunBits = 8;

}  // namespace

void CInstanceIdTable::Rebuild(std::size_t capacity) {
  std::vector<REntry> old = std::move(slots_);
  slots_.assign(capacity, REntry{});
  mask_ = capacity - 1;
  shift_ = static_cast<unsigned>(64 - std::countr_zero(capacity));
  for (const REntry& entry : old) {
    if (entry.instance == nullptr) continue;
    std::size_t slot = Home(entry.id);
    while (slots_[slot].instance != nullptr)
      slot = (slot + 1) & mask_;
    slots_[slot] = entry;
  }
}

void CInstanceIdTable::Reserve(std::size_t count) {
  // At most half full.
  const std::size_t wanted = std::bit_ceil(std::max(kSmallestCapacity, count * 2));
  if (wanted > slots_.size()) Rebuild(wanted);
}

void CInstanceIdTable::Insert(std::int32_t id, CInstance* instance) {
  Reserve(count_ + 1);
  std::size_t slot = Home(id);
  while (slots_[slot].instance != nullptr)
    slot = (slot + 1) & mask_;
  slots_[slot] = REntry{id, instance};
  ++count_;
}

void CInstanceIdTable::InsertAll(std::span<const REntry> entries) {
  Reserve(count_ + entries.size());
  // Sorted by the top bits of their home slots (a counting sort into runs of a few hundred
  // slots each), the entries then fill the table from front to back.
  const unsigned slotBits = 64 - shift_;
  const unsigned toRun = slotBits - std::min(slotBits, kRunBits);
  std::array<std::uint32_t, (1u << kRunBits) + 1> starts{};
  const auto runOf = [&](const REntry& entry) { return Home(entry.id) >> toRun; };
  for (const REntry& entry : entries)
    ++starts[runOf(entry) + 1];
  for (std::size_t run = 1; run < starts.size(); ++run)
    starts[run] += starts[run - 1];
  std::vector<REntry> sorted(entries.size());
  for (const REntry& entry : entries)
    sorted[starts[runOf(entry)]++] = entry;
  for (const REntry& entry : sorted) {
    std::size_t slot = Home(entry.id);
    while (slots_[slot].instance != nullptr)
      slot = (slot + 1) & mask_;
    slots_[slot] = entry;
  }
  count_ += entries.size();
}

void CInstanceIdTable::Erase(std::int32_t id, const CInstance* instance) {
  if (count_ == 0) return;
  std::size_t hole = Home(id);
  while (true) {
    const REntry& entry = slots_[hole];
    if (entry.instance == nullptr) return;  // not held
    if (entry.id == id && entry.instance == instance) break;
    hole = (hole + 1) & mask_;
  }
  // Entries after the hole whose home lies at or before it (cyclically) move into it.
  for (std::size_t next = (hole + 1) & mask_; slots_[next].instance != nullptr;
       next = (next + 1) & mask_) {
    const std::size_t home = Home(slots_[next].id);
    // Distance from home to the entry's slot against the distance from the hole to it.
    if (((next - home) & mask_) >= ((next - hole) & mask_)) {
      slots_[hole] = slots_[next];
      hole = next;
    }
  }
  slots_[hole] = REntry{};
  --count_;
}

void CInstanceIdTable::Clear() {
  if (count_ == 0) return;
  slots_.assign(slots_.size(), REntry{});
  count_ = 0;
}

}  // namespace vrun
