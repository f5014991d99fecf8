// Finding the event an instance performs through its object's parents, the collision search
// through the other object's ancestors, and parent chains that loop.
#include <gtest/gtest.h>

#include <random>

#include "resources/game_file.h"
#include "resources/object.h"
#include "support/game_builder.h"

namespace vrun {
namespace {

// Objects by index with the given parents; every event added holds one action.
ObjectTable Objects(std::initializer_list<std::int32_t> parents) {
  ObjectTable table;
  for (std::int32_t parent : parents) {
    CObject object;
    object.parent = parent;
    table.slots.emplace_back(ObjectTable::Slot{"obj" + std::to_string(table.Count()), object});
  }
  return table;
}

void AddEvent(ObjectTable& table, std::int32_t object, std::int32_t type, std::int32_t number) {
  table.Get(object)->EventSlot(type, number)->AddCodeAction("");
}

TEST(ObjectLookup, OwnEventComesBeforeInheritedAndEmptyEventsAreAbsent) {
  // 0 <- 1 <- 2: object 2's parent is 1, whose parent is 0.
  ObjectTable table = Objects({-1, 0, 1});
  AddEvent(table, 0, kEventStep, 0);
  AddEvent(table, 0, kEventAlarm, 3);
  AddEvent(table, 2, kEventAlarm, 3);
  table.Get(1)->EventSlot(kEventStep, 0);  // present but empty: not an event

  const FoundEvent step = FindEvent(table, 2, kEventStep, 0);
  ASSERT_TRUE(step);
  EXPECT_EQ(step.objectIndex, 0);
  EXPECT_EQ(step.event, table.Get(0)->OwnEvent(kEventStep, 0));
  EXPECT_EQ(FindEvent(table, 2, kEventAlarm, 3).objectIndex, 2);
  EXPECT_EQ(FindEvent(table, 1, kEventAlarm, 3).objectIndex, 0);
  EXPECT_FALSE(FindEvent(table, 2, kEventAlarm, 4));
  EXPECT_FALSE(FindEvent(table, 7, kEventStep, 0));

  EXPECT_TRUE(HasEventOfType(table, 2, kEventStep));
  EXPECT_FALSE(HasEventOfType(table, 2, kEventDraw));
  EXPECT_TRUE(IsAncestor(table, 2, 0));
  EXPECT_FALSE(IsAncestor(table, 2, 2));
  EXPECT_FALSE(IsAncestor(table, 0, 2));
}

TEST(ObjectLookup, CollisionTriesTheExactObjectThroughTheWholeChainFirst) {
  // Self chain: 2 -> 1 -> 0. Other chain: 4 -> 3.
  ObjectTable table = Objects({-1, 0, 1, -1, 3});
  AddEvent(table, 1, kEventCollision, 3);  // the parent, for the other's parent
  AddEvent(table, 0, kEventCollision, 4);  // the grandparent, for the other itself

  EXPECT_EQ(FindEvent(table, 2, kEventCollision, 4).objectIndex, 0);
  table.Get(0)->ClearEvents();
  const FoundEvent viaAncestor = FindEvent(table, 2, kEventCollision, 4);
  EXPECT_EQ(viaAncestor.objectIndex, 1);
  EXPECT_EQ(viaAncestor.event, table.Get(1)->OwnEvent(kEventCollision, 3));
  // Ancestors of the other object are searched only for collisions.
  AddEvent(table, 1, kEventAlarm, 3);
  EXPECT_FALSE(FindEvent(table, 2, kEventAlarm, 4));
  // An other object that does not exist has no ancestors to try.
  EXPECT_FALSE(FindEvent(table, 2, kEventCollision, 9));
}

TEST(ObjectLookup, ParentLoopsAreFoundAndLookupsStillEnd) {
  const struct {
    std::vector<std::int32_t> parents;
    bool loops;
  } cases[] = {
      {{-1, 0, 1}, false},   {{5, 0, -7}, false},  // a parent that names no object ends the chain
      {{0}, true},           {{1, 0}, true},
      {{-1, 2, 3, 1}, true},  // the loop does not pass the first object
  };
  for (const auto& c : cases) {
    ObjectTable table;
    for (std::int32_t parent : c.parents) {
      CObject object;
      object.parent = parent;
      table.slots.emplace_back(ObjectTable::Slot{"o", object});
    }
    EXPECT_EQ(HasParentLoop(table), c.loops) << ::testing::PrintToString(c.parents);
    for (std::int32_t i = 0; i < table.Count(); ++i) {
      EXPECT_FALSE(FindEvent(table, i, kEventCollision, 0));
      EXPECT_FALSE(IsAncestor(table, i, 99));
    }
  }
}

TEST(ObjectLookup, GameWithALoopingParentChainIsRejected) {
  GameData game = test::SmallGame();
  CObject looping;
  looping.parent = 1;
  CObject other;
  other.parent = 0;
  game.objects.slots = {ObjectTable::Slot{"a", looping}, ObjectTable::Slot{"b", other}};
  CStream file(test::BuildGameFile(game));
  GameData loaded;
  const LoadFailure failure = ReadGameFile(file, loaded);
  EXPECT_EQ(failure, LoadFailure::ResourceData);
  EXPECT_EQ(LoadFailureMessages(failure),
            std::vector<std::string>{"Error: Error in resource data."});

  game.objects.Get(1)->parent = -1;
  CStream fixed(test::BuildGameFile(game));
  ASSERT_EQ(ReadGameFile(fixed, loaded), LoadFailure::None);
  EXPECT_EQ(loaded.objects, game.objects);
}

}  // namespace
}  // namespace vrun
