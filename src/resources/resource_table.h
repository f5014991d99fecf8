// ResourceTable<T>: the table that every kind of resource is kept in. A count of slots, each
// holding a named resource or nothing; indices never move, because game code keeps them, so
// deleting empties a slot and adding always appends.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vrun {

inline constexpr const char* kUndefinedResourceName = "<undefined>";

template <typename T>
struct ResourceSlot {
  std::string name;
  T resource{};
  bool operator==(const ResourceSlot&) const = default;
};

template <typename T>
class ResourceTable {
 public:
  using Slot = ResourceSlot<T>;

  // Public so that loaders and the project folder can fill a table slot by slot.
  std::vector<std::optional<Slot>> slots;

  std::int32_t Count() const { return static_cast<std::int32_t>(slots.size()); }
  bool IsValid(std::int64_t index) const {
    return index >= 0 && static_cast<std::uint64_t>(index) < slots.size();
  }
  bool Exists(std::int64_t index) const { return IsValid(index) && At(index).has_value(); }

  T* Get(std::int64_t index) { return Exists(index) ? &At(index)->resource : nullptr; }
  const T* Get(std::int64_t index) const { return Exists(index) ? &At(index)->resource : nullptr; }

  // The name of an empty or invalid index reads `emptyName` ("<Deleted>" for triggers).
  std::string Name(std::int64_t index, std::string_view emptyName = kUndefinedResourceName) const {
    return Exists(index) ? At(index)->name : std::string(emptyName);
  }

  // The first existing resource with exactly this name, or -1.
  std::int32_t Find(std::string_view name) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] && slots[i]->name == name) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  // Appends `resource` under the kind's prefix followed by its new index.
  std::int32_t Add(std::string_view prefix, T resource) {
    if (slots.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      return -1;
    }
    std::int32_t index = Count();
    slots.emplace_back(Slot{std::string(prefix) + std::to_string(index), std::move(resource)});
    return index;
  }

  // Makes a default resource, lets `make` fill it and appends it; when `make` fails the table is
  // left as it was and the result is -1.
  template <typename Make>
  std::int32_t AddMade(std::string_view prefix, Make&& make) {
    T resource{};
    if (!make(resource)) return -1;
    return Add(prefix, std::move(resource));
  }

  std::int32_t Duplicate(std::string_view prefix, std::int64_t index) {
    if (!Exists(index)) return -1;
    T copy = At(index)->resource;
    return Add(prefix, std::move(copy));
  }

  // Deep-copies the source over the target; the target keeps its name (an empty target gets an
  // empty name, as a default resource put there would).
  bool Assign(std::int64_t target, std::int64_t source) {
    if (!Exists(source) || !IsValid(target)) return false;
    if (target == source) return true;
    T copy = At(source)->resource;
    if (!At(target)) At(target).emplace();
    At(target)->resource = std::move(copy);
    return true;
  }

  // Runs `change` on the resource at a valid index, putting a default resource into an empty
  // slot first. False for an invalid index, or when `change` says so.
  template <typename Change>
  bool Replace(std::int64_t index, Change&& change) {
    if (!IsValid(index)) return false;
    if (!At(index)) At(index).emplace();
    return change(At(index)->resource);
  }

  bool Delete(std::int64_t index) {
    if (!Exists(index)) return false;
    At(index).reset();
    return true;
  }

  bool operator==(const ResourceTable&) const = default;

 private:
  std::optional<Slot>& At(std::int64_t index) { return slots[static_cast<std::size_t>(index)]; }
  const std::optional<Slot>& At(std::int64_t index) const {
    return slots[static_cast<std::size_t>(index)];
  }
};

}  // namespace vrun
