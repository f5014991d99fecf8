// CInstanceLists: the instances of the running room and the lists kept of them. It owns every
// instance; the instance list holds the active ones in creation order (or depth order once the
// room was drawn), the inactive list the deactivated ones in the order they were deactivated.
// Per object index it keeps the object list (that object's active instances) and the family
// list (also those of its descendants), and a hash table finds instances by id.
//
// Passes over a list walk it by position, taking its length once: instances made during the
// pass are appended after that length and wait for the next pass, and the lookups answer null
// for a position past the end of a list rebuilt shorter during the pass (activation). Instances are
// freed only by Purge and Clear, which the game loop runs where no code and no pass is running, so
// a pass never meets a freed instance; destroyed instances stay in place until then and the lookups
// skip them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/instance.h"
#include "runtime/instance_id_table.h"
#include "runtime/spatial_grid.h"

namespace vrun {

class CInstanceLists {
 public:
  explicit CInstanceLists(const InstanceTables& tables);
  ~CInstanceLists();
  CInstanceLists(const CInstanceLists&) = delete;
  CInstanceLists& operator=(const CInstanceLists&) = delete;

  const InstanceTables& Tables() const { return tables_; }

  // Add instance: a new instance of the object at (x, y) with the id after `lastInstanceId`,
  // which it advances, appended to the instance list and to its object and family lists. No
  // event is performed.
  CInstance* Add(std::int32_t objectIndex, double x, double y, std::int32_t& lastInstanceId);
  // The same with a given id (instances of the room definition keep their stored ids).
  CInstance* AddWithId(std::int32_t id, std::int32_t objectIndex, double x, double y);
  // The same for an instance the caller made (with these lists' tables) and filled in.
  CInstance* Adopt(std::unique_ptr<CInstance> instance) { return Append(std::move(instance)); }
  // Adopts a whole room's instances into these lists, which must be empty: `active` becomes
  // the instance list and `inactive` the inactive list, in the order given, each instance
  // keeping its deactivated mark. The object and family lists are built once, at the end.
  void AdoptRoom(std::vector<std::unique_ptr<CInstance>> active,
                 std::vector<std::unique_ptr<CInstance>> inactive);

  // Copy state: the target becomes a copy of the source, id included; it stays in its lists.
  void CopyState(CInstance& target, const CInstance& source);
  void ChangeId(CInstance& instance, std::int32_t newId);

  // The copy of instance_copy: a new instance of the source's object at its position with
  // the source's state and its own new id. No event is performed.
  CInstance* AddCopy(const CInstance& source, std::int32_t& lastInstanceId);
  // Change object without its events: a new instance (consuming an id) takes the old one's
  // state, id included, then the object's settings; the old one is marked destroyed. The
  // caller checks that the object exists and performs the events around it.
  CInstance* ChangeObject(CInstance& old, std::int32_t objectIndex, std::int32_t& lastInstanceId);

  // The instance list; At answers null past the end.
  std::size_t Count() const { return active_.size(); }
  CInstance* At(std::size_t position) const {
    return position < active_.size() ? active_[position].get() : nullptr;
  }
  std::size_t InactiveCount() const { return inactive_.size(); }
  CInstance* InactiveAt(std::size_t position) const {
    return position < inactive_.size() ? inactive_[position].get() : nullptr;
  }
  // The grid of the instance list's instances, none when collision questions scan them all.
  const CSpatialGrid* Grid() const { return useGrid_ ? &grid_ : nullptr; }

  // The object and family lists of an object index; empty for an index without one.
  std::size_t ObjectListLength(std::int32_t objectIndex) const;
  CInstance* ObjectListAt(std::int32_t objectIndex, std::size_t position) const;
  std::size_t FamilyListLength(std::int32_t objectIndex) const;
  CInstance* FamilyListAt(std::int32_t objectIndex, std::size_t position) const;

  // The first active instance in the instance list with this id that is not destroyed.
  CInstance* FindById(std::int32_t id) const;

  // Frees the destroyed instances of the instance list, keeping the order of the rest, and
  // rebuilds the per-object lists when one went. The inactive list is not purged.
  void Purge();
  // Moves unmarked inactive instances back to the end of the instance list, then marked
  // active ones to the end of the inactive list, and rebuilds the per-object lists.
  void ApplyActivation();
  // Sorts the instance list by depth, largest first, keeping the order of equal depths.
  void SortByDepth();
  // Rebuilds the object and family lists from the instance list in its current order.
  void RebuildObjectLists();
  // Frees every instance, active and inactive.
  void Clear();

 private:
  using InstanceList = std::vector<CInstance*>;

  CInstance* Append(std::unique_ptr<CInstance> instance);
  void AppendToObjectLists(CInstance* instance);
  // Calls visit(index) for the object and each ancestor that names an existing object, each
  // once even when the parents form a loop.
  template <typename Visit>
  void ForEachFamilyObject(std::int32_t objectIndex, Visit&& visit) const;
  InstanceList* ListOf(std::vector<InstanceList>& lists, std::int32_t objectIndex);
  // RebuildObjectLists, calling also(instance) for each instance of the list on the way.
  template <typename Also>
  void RebuildObjectListsWith(Also&& also);
  void Index(CInstance* instance);
  void NumberInstanceList();
  void Unindex(CInstance* instance);

  InstanceTables tables_;
  std::vector<std::unique_ptr<CInstance>> active_;
  std::vector<std::unique_ptr<CInstance>> inactive_;
  std::vector<InstanceList> objectLists_;
  std::vector<InstanceList> familyLists_;
  // Every owned instance by id; ids may repeat for a moment (a changed instance's new copy
  // takes its id while the old one waits for the purge).
  CInstanceIdTable byId_;
  // The next family order; object and family lists are in ascending family order.
  std::uint32_t nextFamilyOrder_ = 0;
  bool useGrid_;
  // Last, so it is destroyed while the instances it names still exist.
  CSpatialGrid grid_;
};

}  // namespace vrun
