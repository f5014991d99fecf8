// The rules every resource table shares: names of empty slots, find, add, duplicate, assign,
// replace and delete, with indices that never move.
#include <gtest/gtest.h>

#include "resources/resource_table.h"

namespace vrun {
namespace {

// Equality lets whole tables be compared with ==, which the failure checks rely on.
struct Thing {
  int value = 0;
  bool operator==(const Thing&) const = default;
};

// Slots 0 and 2 hold "a" = 1 and "c" = 3. Slot 1 is nullopt, an index within Count that has no
// resource.
ResourceTable<Thing> ThreeSlots() {
  ResourceTable<Thing> table;
  table.slots = {ResourceSlot<Thing>{"a", {1}}, std::nullopt, ResourceSlot<Thing>{"c", {3}}};
  return table;
}

// Count includes empty slots. Indices past the end and negative indices answer like empty slots:
// not existing, a null Get and the placeholder name.
TEST(ResourceTable, EmptySlotsAndLookups) {
  ResourceTable<Thing> table = ThreeSlots();
  EXPECT_EQ(table.Count(), 3);
  EXPECT_TRUE(table.Exists(0));
  EXPECT_FALSE(table.Exists(1));
  EXPECT_FALSE(table.Exists(3));
  EXPECT_FALSE(table.Exists(-1));
  EXPECT_EQ(table.Get(1), nullptr);
  EXPECT_EQ(table.Get(2)->value, 3);
  EXPECT_EQ(table.Name(1), "<undefined>");
  EXPECT_EQ(table.Name(99), "<undefined>");
  EXPECT_EQ(table.Name(1, "<Deleted>"), "<Deleted>");
  EXPECT_EQ(table.Find("c"), 2);
  EXPECT_EQ(table.Find("C"), -1);  // case-sensitive
  EXPECT_EQ(table.Find(""), -1);   // the empty slot's empty name is not a resource
}

// New resources go at the end and are named by the prefix plus their index, so slot 3 becomes
// "__newthing3". Duplicating the empty slot and a maker that returns false both give -1 and add no
// slot, which is why Count stays 5.
TEST(ResourceTable, AddAndDuplicateAppendUnderThePrefix) {
  ResourceTable<Thing> table = ThreeSlots();
  EXPECT_EQ(table.Add("__newthing", Thing{7}), 3);
  EXPECT_EQ(table.Name(3), "__newthing3");
  EXPECT_EQ(table.Duplicate("__newthing", 0), 4);
  EXPECT_EQ(table.Name(4), "__newthing4");
  EXPECT_EQ(table.Get(4)->value, 1);
  EXPECT_EQ(table.Duplicate("__newthing", 1), -1);
  EXPECT_EQ(table.AddMade("__newthing", [](Thing&) { return false; }), -1);
  EXPECT_EQ(table.Count(), 5);
  EXPECT_EQ(table.AddMade("__newthing", [](Thing& t) { return (t.value = 9), true; }), 5);
  EXPECT_EQ(table.Get(5)->value, 9);
}

// A failed Assign leaves the whole table equal to its copy.
TEST(ResourceTable, AssignCopiesOverAndKeepsTheTargetName) {
  ResourceTable<Thing> table = ThreeSlots();
  ResourceTable<Thing> before = table;
  EXPECT_FALSE(table.Assign(0, 1));  // empty source
  EXPECT_FALSE(table.Assign(3, 0));  // target past the count
  EXPECT_EQ(table, before);

  EXPECT_TRUE(table.Assign(0, 2));
  EXPECT_EQ(table.Get(0)->value, 3);
  EXPECT_EQ(table.Name(0), "a");
  EXPECT_TRUE(table.Assign(1, 2));  // an empty target gets a resource first
  EXPECT_EQ(table.Get(1)->value, 3);
}

// Replace also works on the empty slot 1. Delete only empties a slot, so "c" stays at index 2, and
// deleting the emptied slot again fails.
TEST(ResourceTable, ReplaceAndDeleteKeepIndicesStable) {
  ResourceTable<Thing> table = ThreeSlots();
  EXPECT_TRUE(table.Replace(1, [](Thing& t) { return (t.value = 5), true; }));
  EXPECT_EQ(table.Get(1)->value, 5);
  EXPECT_FALSE(table.Replace(7, [](Thing&) { return true; }));

  EXPECT_TRUE(table.Delete(0));
  EXPECT_FALSE(table.Delete(0));
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.Name(0), "<undefined>");
  EXPECT_EQ(table.Find("a"), -1);
  EXPECT_EQ(table.Get(2)->value, 3);
}

}  // namespace
}  // namespace vrun
