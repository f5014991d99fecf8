// The room's instance lists: adding, copying, purging, activation, depth order and the
// lookups by object and by id.
#include "runtime/instance_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace vrun {

CInstanceLists::CInstanceLists(const InstanceTables& tables)
    : tables_(tables), useGrid_(BroadPhaseEnabled()) {}

namespace {

// Fetches the memory at `address` into the caches without waiting for it; any address will do.
void Prefetch(const void* address) {
  __builtin_prefetch(address, 1, 3);
}

// Frees the instances of a list. Freeing one reads a chain of memory long gone from the caches
// (the instance, then its variables, then their texts and rows), so the instances and variable
// arrays a few places ahead are fetched while the current one is freed. Their texts and rows are
// not: walking every variable ahead to fetch them cost more than the waiting it saved.
void FreeInstances(std::vector<std::unique_ptr<CInstance>>& list) {
  constexpr std::size_t kInstancesAhead = 12;
  constexpr std::size_t kVariablesAhead = 6;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kInstancesAhead < count) {
      const CInstance* ahead = list[i + kInstancesAhead].get();
      Prefetch(&ahead->locals);
    }
    if (i + kVariablesAhead < count) {
      const RVariableVector& variables = list[i + kVariablesAhead]->locals.Variables();
      const auto* bytes = reinterpret_cast<const char*>(variables.data());
      const std::size_t size = variables.size() * sizeof(RVariable);
      for (std::size_t at = 0; at < size; at += 64)
        Prefetch(bytes + at);
      if (size > 0) Prefetch(bytes + size - 1);
    }
    list[i].reset();
  }
  list.clear();
}

}  // namespace

CInstanceLists::~CInstanceLists() {
  // The grid forgets the instances first: it names them until it is emptied.
  grid_.ForgetAll();
  FreeInstances(active_);
  FreeInstances(inactive_);
}

CInstance* CInstanceLists::Add(std::int32_t objectIndex, double x, double y,
                               std::int32_t& lastInstanceId) {
  // Ids never wrap; past the last one the counter stays put and ids repeat.
  if (lastInstanceId < INT32_MAX) ++lastInstanceId;
  return AddWithId(lastInstanceId, objectIndex, x, y);
}

CInstance* CInstanceLists::AddWithId(std::int32_t id, std::int32_t objectIndex, double x,
                                     double y) {
  return Append(std::make_unique<CInstance>(tables_, id, objectIndex, x, y));
}

CInstance* CInstanceLists::Append(std::unique_ptr<CInstance> instance) {
  CInstance* added = instance.get();
  active_.push_back(std::move(instance));
  added->places_.listPosition = static_cast<std::uint32_t>(active_.size() - 1);
  Index(added);
  AppendToObjectLists(added);
  if (useGrid_) grid_.Insert(*added);
  return added;
}

void CInstanceLists::AdoptRoom(std::vector<std::unique_ptr<CInstance>> active,
                               std::vector<std::unique_ptr<CInstance>> inactive) {
  active_ = std::move(active);
  inactive_ = std::move(inactive);
  std::vector<CInstanceIdTable::REntry> ids;
  ids.reserve(active_.size() + inactive_.size());
  for (const auto& instance : inactive_) {
    instance->inactive_ = true;
    ids.push_back({instance->id_, instance.get()});
  }
  // One pass over the instances, which a large room has long pushed out of the caches.
  RebuildObjectListsWith([&](CInstance* instance) {
    ids.push_back({instance->id_, instance});
    if (useGrid_) grid_.Insert(*instance);
  });
  byId_.InsertAll(ids);
}

void CInstanceLists::CopyState(CInstance& target, const CInstance& source) {
  if (&target == &source) return;
  // The target keeps its own lists' tables: the source may come from a room already freed
  // (a persistent instance carried to the next room).
  const bool inactive = target.inactive_;
  const InstanceTables* tables = target.tables_;
  Unindex(&target);
  target = source;
  target.inactive_ = inactive;
  target.tables_ = tables;
  Index(&target);
  grid_.Moved(target);
}

void CInstanceLists::ChangeId(CInstance& instance, std::int32_t newId) {
  Unindex(&instance);
  instance.id_ = newId;
  Index(&instance);
}

void CInstanceLists::Index(CInstance* instance) {
  byId_.Insert(instance->id_, instance);
}

void CInstanceLists::NumberInstanceList() {
  for (std::size_t position = 0; position < active_.size(); ++position)
    active_[position]->places_.listPosition = static_cast<std::uint32_t>(position);
}

void CInstanceLists::Unindex(CInstance* instance) {
  byId_.Erase(instance->id_, instance);
}

CInstance* CInstanceLists::FindById(std::int32_t id) const {
  CInstance* only = nullptr;
  int live = 0;
  byId_.ForEach(id, [&](CInstance* candidate) {
    if (candidate->destroyed || candidate->inactive_) return;
    only = candidate;
    ++live;
  });
  if (live <= 1) return only;
  // Several live instances share the id: the first in the instance list wins.
  for (const auto& instance : active_) {
    if (instance->id_ == id && !instance->destroyed) return instance.get();
  }
  return nullptr;
}

template <typename Visit>
void CInstanceLists::ForEachFamilyObject(std::int32_t objectIndex, Visit&& visit) const {
  if (tables_.objects == nullptr) return;
  const ObjectTable& objects = *tables_.objects;
  // Chains are short; the visited objects only guard against parents that form a loop. The
  // first few are kept on the stack: this runs for every instance added.
  constexpr std::size_t kKeptOnStack = 16;
  std::array<std::int32_t, kKeptOnStack> nearVisited;
  std::size_t nearCount = 0;
  std::vector<std::int32_t> farVisited;
  const auto seen = [&](std::int32_t index) {
    const auto near = nearVisited.begin() + static_cast<std::ptrdiff_t>(nearCount);
    return std::find(nearVisited.begin(), near, index) != near ||
           std::find(farVisited.begin(), farVisited.end(), index) != farVisited.end();
  };
  std::int32_t index = objectIndex;
  while (objects.Exists(index) && !seen(index)) {
    if (nearCount < kKeptOnStack) {
      nearVisited[nearCount++] = index;
    } else {
      farVisited.push_back(index);
    }
    visit(index);
    index = objects.Get(index)->parent;
  }
}

CInstanceLists::InstanceList* CInstanceLists::ListOf(std::vector<InstanceList>& lists,
                                                     std::int32_t objectIndex) {
  if (tables_.objects == nullptr || !tables_.objects->IsValid(objectIndex)) return nullptr;
  const auto slot = static_cast<std::size_t>(objectIndex);
  // Objects added at run time get their lists when their first instance arrives.
  if (slot >= lists.size()) lists.resize(slot + 1);
  return &lists[slot];
}

void CInstanceLists::AppendToObjectLists(CInstance* instance) {
  instance->places_.familyOrder = nextFamilyOrder_++;
  if (InstanceList* own = ListOf(objectLists_, instance->object_index())) {
    instance->places_.objectPosition = static_cast<std::uint32_t>(own->size());
    own->push_back(instance);
  }
  ForEachFamilyObject(instance->object_index(), [&](std::int32_t index) {
    if (InstanceList* family = ListOf(familyLists_, index)) family->push_back(instance);
  });
}

void CInstanceLists::RebuildObjectLists() {
  RebuildObjectListsWith([](CInstance*) {});
}

template <typename Also>
void CInstanceLists::RebuildObjectListsWith(Also&& also) {
  // Emptied in place, so a walker holding a position sees a shorter list, never a freed one.
  for (InstanceList& list : objectLists_)
    list.clear();
  for (InstanceList& list : familyLists_)
    list.clear();
  nextFamilyOrder_ = 0;
  // What AppendToObjectLists does for each instance, with the lists of an object's family
  // looked up once for each run of instances of the same object: a loaded room of thousands
  // is rebuilt here, its instances mostly in runs.
  std::int32_t runObject = 0;
  InstanceList* own = nullptr;
  std::vector<InstanceList*> family;
  const auto startRun = [&](std::int32_t objectIndex) {
    runObject = objectIndex;
    own = ListOf(objectLists_, objectIndex);
    std::vector<std::int32_t> chain;
    ForEachFamilyObject(objectIndex, [&](std::int32_t index) { chain.push_back(index); });
    // Every family list is made before any is taken, so that making one moves none taken.
    for (const std::int32_t index : chain)
      ListOf(familyLists_, index);
    family.clear();
    for (const std::int32_t index : chain) {
      if (InstanceList* list = ListOf(familyLists_, index)) family.push_back(list);
    }
  };
  for (std::size_t position = 0; position < active_.size(); ++position) {
    CInstance* instance = active_[position].get();
    RListPlaces& places = instance->places_;
    places.listPosition = static_cast<std::uint32_t>(position);
    places.familyOrder = nextFamilyOrder_++;
    if (position == 0 || instance->object_index() != runObject) startRun(instance->object_index());
    if (own != nullptr) {
      places.objectPosition = static_cast<std::uint32_t>(own->size());
      own->push_back(instance);
    }
    for (InstanceList* list : family)
      list->push_back(instance);
    also(instance);
  }
}

namespace {

std::size_t LengthOf(const std::vector<std::vector<CInstance*>>& lists, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= lists.size()) return 0;
  return lists[static_cast<std::size_t>(index)].size();
}

CInstance* EntryOf(const std::vector<std::vector<CInstance*>>& lists, std::int32_t index,
                   std::size_t position) {
  if (position >= LengthOf(lists, index)) return nullptr;
  return lists[static_cast<std::size_t>(index)][position];
}

}  // namespace

std::size_t CInstanceLists::ObjectListLength(std::int32_t objectIndex) const {
  return LengthOf(objectLists_, objectIndex);
}

CInstance* CInstanceLists::ObjectListAt(std::int32_t objectIndex, std::size_t position) const {
  return EntryOf(objectLists_, objectIndex, position);
}

std::size_t CInstanceLists::FamilyListLength(std::int32_t objectIndex) const {
  return LengthOf(familyLists_, objectIndex);
}

CInstance* CInstanceLists::FamilyListAt(std::int32_t objectIndex, std::size_t position) const {
  return EntryOf(familyLists_, objectIndex, position);
}

void CInstanceLists::Purge() {
  const auto isDestroyed = [](const auto& instance) { return instance->destroyed; };
  if (std::none_of(active_.begin(), active_.end(), isDestroyed)) return;
  for (auto& instance : active_) {
    if (instance->destroyed) Unindex(instance.get());
  }
  grid_.RemoveIf([](const CInstance& instance) { return instance.destroyed; });
  std::erase_if(active_, isDestroyed);
  // The per-object lists still name the freed instances until they are rebuilt here.
  RebuildObjectLists();
}

void CInstanceLists::ApplyActivation() {
  const auto markedActive = std::count_if(
      active_.begin(), active_.end(), [](const auto& instance) { return instance->deactivated; });
  const auto unmarkedInactive =
      std::count_if(inactive_.begin(), inactive_.end(),
                    [](const auto& instance) { return !instance->deactivated; });
  if (markedActive == 0 && unmarkedInactive == 0) return;

  // Both moves are decided before either is made, so an instance moved back to the instance
  // list is not moved out again in the same call.
  std::vector<std::unique_ptr<CInstance>> stayActive;
  std::vector<std::unique_ptr<CInstance>> leaving;
  for (auto& instance : active_) {
    (instance->deactivated ? leaving : stayActive).push_back(std::move(instance));
  }
  std::vector<std::unique_ptr<CInstance>> stayInactive;
  for (auto& instance : inactive_) {
    if (instance->deactivated) {
      stayInactive.push_back(std::move(instance));
    } else {
      instance->inactive_ = false;
      if (useGrid_) grid_.Insert(*instance);
      stayActive.push_back(std::move(instance));
    }
  }
  for (auto& instance : leaving) {
    instance->inactive_ = true;
    stayInactive.push_back(std::move(instance));
  }
  grid_.RemoveIf([](const CInstance& instance) { return instance.inactive_; });
  active_ = std::move(stayActive);
  inactive_ = std::move(stayInactive);
  RebuildObjectLists();
}

void CInstanceLists::SortByDepth() {
  // A depth of NaN sorts last, so the order stays a strict one whatever the depths hold.
  const auto key = [](const CInstance& instance) {
    return std::isnan(instance.depth) ? -std::numeric_limits<double>::infinity() : instance.depth;
  };
  const auto deeperFirst = [&](const auto& a, const auto& b) { return key(*a) > key(*b); };
  // Depths rarely change between steps: checking the order costs one pass and no allocation.
  if (std::is_sorted(active_.begin(), active_.end(), deeperFirst)) return;
  std::stable_sort(active_.begin(), active_.end(), deeperFirst);
  NumberInstanceList();
}

void CInstanceLists::Clear() {
  grid_.ForgetAll();
  for (InstanceList& list : objectLists_)
    list.clear();
  for (InstanceList& list : familyLists_)
    list.clear();
  byId_.Clear();
  FreeInstances(active_);
  FreeInstances(inactive_);
}

}  // namespace vrun
