// The flat id table against a plain multimap: ids held by several instances, removal from the
// middle of probe runs (entries behind must stay findable), growth, inserting many at once and
// clearing.
#include "runtime/instance_id_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace vrun {
namespace {

// The table only stores and compares the pointers; these are never followed.
CInstance* Holder(std::uintptr_t n) {
  return reinterpret_cast<CInstance*>((n + 1) * 64);
}

std::vector<CInstance*> HoldersIn(const CInstanceIdTable& table, std::int32_t id) {
  std::vector<CInstance*> found;
  table.ForEach(id, [&](CInstance* instance) { found.push_back(instance); });
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<CInstance*> HoldersIn(const std::multimap<std::int32_t, CInstance*>& reference,
                                  std::int32_t id) {
  std::vector<CInstance*> found;
  const auto [begin, end] = reference.equal_range(id);
  for (auto it = begin; it != end; ++it)
    found.push_back(it->second);
  std::sort(found.begin(), found.end());
  return found;
}

TEST(InstanceIdTable, AgreesWithAMultimapThroughInsertsAndErases) {
  struct Case {
    std::int32_t firstId, idRange;  // ids drawn from firstId .. firstId + idRange - 1
    int operations;
    unsigned seed;
  };
  // Few ids: long runs of one id and crowded probe runs; many: growth through several sizes.
  const Case cases[] = {
      {100001, 8, 3000, 1}, {100001, 300, 6000, 2}, {-50, 100, 4000, 3}, {100001, 20000, 30000, 4}};
  for (const Case& c : cases) {
    CInstanceIdTable table;
    std::multimap<std::int32_t, CInstance*> reference;
    std::vector<std::pair<std::int32_t, CInstance*>> held;
    std::mt19937 random(c.seed);
    std::uintptr_t nextHolder = 0;
    for (int op = 0; op < c.operations; ++op) {
      // Two inserts to one erase, so the table fills and grows.
      if (held.empty() || random() % 3 != 0) {
        const std::int32_t id =
            c.firstId + static_cast<std::int32_t>(random() % static_cast<unsigned>(c.idRange));
        CInstance* holder = Holder(nextHolder++);
        table.Insert(id, holder);
        reference.emplace(id, holder);
        held.emplace_back(id, holder);
      } else {
        const std::size_t at = random() % held.size();
        const auto [id, holder] = held[at];
        held[at] = held.back();
        held.pop_back();
        table.Erase(id, holder);
        const auto [begin, end] = reference.equal_range(id);
        CInstance* const erased = holder;  // a lambda may not capture a structured binding
        reference.erase(
            std::find_if(begin, end, [&](const auto& e) { return e.second == erased; }));
      }
    }
    for (std::int32_t id = c.firstId - 1; id <= c.firstId + c.idRange; ++id)
      ASSERT_EQ(HoldersIn(table, id), HoldersIn(reference, id))
          << "id " << id << " seed " << c.seed;
  }
}

TEST(InstanceIdTable, InsertAllAgreesWithInsertingOneByOne) {
  struct Case {
    int before, together;  // entries inserted one by one first, then all together
    std::int32_t idRange;  // ids drawn from 100001 .. 100001 + idRange - 1
  };
  // An empty table and one that must grow; the smallest table; ids repeated within the batch and
  // between the batch and what was there; a table with more runs than the sort makes.
  const Case cases[] = {{0, 5, 1000},         {3, 10, 4},     {0, 10000, 10000},
                        {2000, 10000, 30000}, {500, 300, 50}, {0, 0, 10}};
  unsigned seed = 10;
  for (const Case& c : cases) {
    CInstanceIdTable table;
    std::multimap<std::int32_t, CInstance*> reference;
    std::mt19937 random(++seed);
    std::uintptr_t nextHolder = 0;
    const auto nextEntry = [&] {
      const std::int32_t id = 100001 + static_cast<std::int32_t>(random() % c.idRange);
      CInstance* holder = Holder(nextHolder++);
      reference.emplace(id, holder);
      return CInstanceIdTable::REntry{id, holder};
    };
    for (int i = 0; i < c.before; ++i) {
      const auto entry = nextEntry();
      table.Insert(entry.id, entry.instance);
    }
    std::vector<CInstanceIdTable::REntry> batch;
    for (int i = 0; i < c.together; ++i)
      batch.push_back(nextEntry());
    table.InsertAll(batch);
    // Erasing every third entry checks the probe runs the batch left behind.
    for (std::uintptr_t n = 0; n < nextHolder; n += 3) {
      const auto found = std::find_if(reference.begin(), reference.end(),
                                      [&](const auto& e) { return e.second == Holder(n); });
      table.Erase(found->first, found->second);
      reference.erase(found);
    }
    for (std::int32_t id = 100000; id <= 100001 + c.idRange; ++id)
      ASSERT_EQ(HoldersIn(table, id), HoldersIn(reference, id))
          << "id " << id << " case " << c.before << "+" << c.together;
  }
}

TEST(InstanceIdTable, ErasingWhatIsNotHeldChangesNothingAndClearEmpties) {
  CInstanceIdTable table;
  EXPECT_TRUE(HoldersIn(table, 7).empty());
  table.Erase(7, Holder(0));  // empty table
  table.Insert(7, Holder(0));
  table.Insert(7, Holder(1));
  table.Erase(7, Holder(2));  // id held, by others
  table.Erase(8, Holder(0));  // holder known, under another id
  EXPECT_EQ(HoldersIn(table, 7), (std::vector<CInstance*>{Holder(0), Holder(1)}));

  table.Reserve(1000);
  EXPECT_EQ(HoldersIn(table, 7), (std::vector<CInstance*>{Holder(0), Holder(1)}));
  table.Clear();
  EXPECT_TRUE(HoldersIn(table, 7).empty());
  table.Insert(7, Holder(3));
  EXPECT_EQ(HoldersIn(table, 7), std::vector<CInstance*>{Holder(3)});
}

}  // namespace
}  // namespace vrun
