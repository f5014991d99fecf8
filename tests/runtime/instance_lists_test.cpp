// The room's instance lists: ids, object and family lists, lookups by id, the purge, activation
// and depth order, and walks over lists that change under them.
#include "runtime/instance_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "instance_fixtures.h"

namespace vrun {
namespace {

using namespace instance_testing;

class InstanceListsTest : public ::testing::Test {
 protected:
  CInstance* Add(std::int32_t object, double depth = 0) {
    CInstance* instance = lists_.Add(object, 0, 0, lastId_);
    instance->depth = depth;
    return instance;
  }
  std::vector<std::int32_t> Ids() const {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < lists_.Count(); ++i)
      ids.push_back(lists_.At(i)->id());
    return ids;
  }
  std::vector<std::int32_t> InactiveIds() const {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < lists_.InactiveCount(); ++i)
      ids.push_back(lists_.InactiveAt(i)->id());
    return ids;
  }
  std::vector<std::int32_t> FamilyIds(std::int32_t object) const {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < lists_.FamilyListLength(object); ++i)
      ids.push_back(lists_.FamilyListAt(object, i)->id());
    return ids;
  }
  std::vector<std::int32_t> ObjectIds(std::int32_t object) const {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < lists_.ObjectListLength(object); ++i)
      ids.push_back(lists_.ObjectListAt(object, i)->id());
    return ids;
  }

  TestGame game_;
  CInstanceLists lists_{game_.tables};
  std::int32_t lastId_ = 100000;
};

using IdList = std::vector<std::int32_t>;

TEST_F(InstanceListsTest, IdsComeFromTheGamesCounter) {
  lastId_ = 100040;
  EXPECT_EQ(Add(kBase)->id(), 100041);
  EXPECT_EQ(Add(kPlain)->id(), 100042);
  EXPECT_EQ(lastId_, 100042);
  EXPECT_EQ(lists_.AddWithId(100007, kBase, 0, 0)->id(), 100007);
  EXPECT_EQ(lastId_, 100042);
  EXPECT_EQ(Ids(), (IdList{100041, 100042, 100007}));
  lastId_ = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(Add(kBase)->id(), lastId_);  // the counter never wraps
}

TEST_F(InstanceListsTest, FamilyListsHoldDescendants) {
  Add(kGrandchild);  // 100001
  Add(kBase);        // 100002
  Add(kChild);       // 100003
  Add(kPlain);       // 100004
  Add(kEmptySlot);   // 100005: in the instance list only
  Add(kLoopA);       // 100006
  EXPECT_EQ(FamilyIds(kBase), (IdList{100001, 100002, 100003}));
  EXPECT_EQ(FamilyIds(kChild), (IdList{100001, 100003}));
  EXPECT_EQ(FamilyIds(kGrandchild), (IdList{100001}));
  EXPECT_EQ(ObjectIds(kBase), (IdList{100002}));
  EXPECT_EQ(FamilyIds(kPlain), (IdList{100004}));
  EXPECT_EQ(FamilyIds(kEmptySlot), IdList{});
  // Parents that loop: each family holds the instance once.
  EXPECT_EQ(FamilyIds(kLoopA), (IdList{100006}));
  EXPECT_EQ(FamilyIds(kLoopB), (IdList{100006}));
  EXPECT_EQ(lists_.Count(), 6u);
  // Indices without lists.
  EXPECT_EQ(lists_.FamilyListLength(-3), 0u);
  EXPECT_EQ(lists_.FamilyListLength(99), 0u);
  EXPECT_EQ(lists_.FamilyListAt(kBase, 3), nullptr);

  // The same lists come out of a rebuild.
  lists_.RebuildObjectLists();
  EXPECT_EQ(FamilyIds(kBase), (IdList{100001, 100002, 100003}));
  EXPECT_EQ(FamilyIds(kLoopB), (IdList{100006}));
}

TEST_F(InstanceListsTest, RebuildGivesTheListsAddingGave) {
  // Runs of one object among others, parents and loops: the rebuild looks a family's lists up
  // once for each run.
  for (const std::int32_t object : {kChild, kChild, kGrandchild, kBase, kBase, kChild, kLoopB,
                                    kLoopB, kPlain, kEmptySlot, kEmptySlot, kGrandchild}) {
    Add(object);
  }
  const auto snapshot = [&] {
    std::vector<IdList> lists;
    std::vector<std::uint32_t> places;
    for (std::int32_t object = -1; object <= kLoopB + 1; ++object) {
      lists.push_back(ObjectIds(object));
      lists.push_back(FamilyIds(object));
    }
    for (std::size_t i = 0; i < lists_.Count(); ++i) {
      const RListPlaces& place = lists_.At(i)->Places();
      places.insert(places.end(), {place.listPosition, place.objectPosition, place.familyOrder});
    }
    return std::pair(lists, places);
  };
  const auto added = snapshot();
  lists_.RebuildObjectLists();
  EXPECT_EQ(snapshot(), added);
  EXPECT_EQ(FamilyIds(kBase).size(), 7u);
}

TEST_F(InstanceListsTest, ObjectAddedAtRunTimeGetsItsLists) {
  const std::int32_t added = game_.objects.Add("obj", MakeObject(-1, kChild));
  CInstance* instance = Add(added);
  EXPECT_EQ(FamilyIds(added), IdList{instance->id()});
  EXPECT_EQ(FamilyIds(kBase), IdList{instance->id()});
}

TEST_F(InstanceListsTest, FindByIdSkipsDestroyedAndInactiveInstances) {
  CInstance* first = Add(kBase);
  CInstance* second = Add(kBase);
  EXPECT_EQ(lists_.FindById(first->id()), first);
  EXPECT_EQ(lists_.FindById(99), nullptr);
  first->destroyed = true;
  EXPECT_EQ(lists_.FindById(first->id()), nullptr);
  second->deactivated = true;
  lists_.ApplyActivation();
  EXPECT_EQ(lists_.FindById(second->id()), nullptr);
  second->deactivated = false;
  lists_.ApplyActivation();
  EXPECT_EQ(lists_.FindById(second->id()), second);
}

TEST_F(InstanceListsTest, SharedIdsFindTheFirstInListOrder) {
  CInstance* old = Add(kBase, 1);
  CInstance* changed = Add(kChild);
  lists_.CopyState(*changed, *old);  // as changing an object does: the copy takes the id
  changed->depth = 2;
  EXPECT_EQ(changed->id(), old->id());
  EXPECT_EQ(lists_.FindById(old->id()), old);
  lists_.SortByDepth();  // `changed` has the larger depth now: it comes first
  EXPECT_EQ(lists_.FindById(old->id()), changed);
  old->destroyed = true;
  lists_.Purge();
  EXPECT_EQ(lists_.FindById(changed->id()), changed);

  lists_.ChangeId(*changed, 100500);
  EXPECT_EQ(lists_.FindById(100500), changed);
  EXPECT_EQ(lists_.FindById(100001), nullptr);
}

TEST_F(InstanceListsTest, PurgeFreesDestroyedInstancesAndKeepsOrder) {
  for (int i = 0; i < 5; ++i)
    Add(i % 2 == 0 ? kBase : kChild);
  lists_.At(1)->destroyed = true;
  lists_.At(4)->destroyed = true;
  // Until the purge the destroyed ones stay in every list.
  EXPECT_EQ(lists_.Count(), 5u);
  EXPECT_EQ(FamilyIds(kBase).size(), 5u);
  lists_.Purge();
  EXPECT_EQ(Ids(), (IdList{100001, 100003, 100004}));
  EXPECT_EQ(FamilyIds(kBase), (IdList{100001, 100003, 100004}));
  EXPECT_EQ(ObjectIds(kChild), (IdList{100004}));
  EXPECT_EQ(lists_.FindById(100002), nullptr);

  // A purge with nothing destroyed leaves every instance where it was.
  lists_.Purge();
  EXPECT_EQ(Ids(), (IdList{100001, 100003, 100004}));
}

TEST_F(InstanceListsTest, ActivationMovesInstancesInOrder) {
  for (int i = 0; i < 5; ++i)
    Add(kBase);
  for (std::size_t i : {3u, 0u, 1u})
    lists_.At(i)->deactivated = true;
  lists_.ApplyActivation();
  EXPECT_EQ(Ids(), (IdList{100003, 100005}));
  EXPECT_EQ(InactiveIds(), (IdList{100001, 100002, 100004}));
  EXPECT_EQ(FamilyIds(kBase), (IdList{100003, 100005}));

  // Both ways at once: the activated come back at the end, the deactivated go to the end.
  lists_.InactiveAt(1)->deactivated = false;
  lists_.At(0)->deactivated = true;
  lists_.ApplyActivation();
  EXPECT_EQ(Ids(), (IdList{100005, 100002}));
  EXPECT_EQ(InactiveIds(), (IdList{100001, 100004, 100003}));

  // The purge leaves the inactive list alone.
  lists_.InactiveAt(0)->destroyed = true;
  lists_.Purge();
  EXPECT_EQ(InactiveIds().size(), 3u);
}

TEST_F(InstanceListsTest, SortByDepthIsStableAndLargestFirst) {
  Add(kBase, 0);
  Add(kBase, 10);
  Add(kBase, std::nan(""));
  Add(kBase, 0);
  Add(kBase, 10);
  Add(kBase, -5);
  lists_.SortByDepth();
  EXPECT_EQ(Ids(), (IdList{100002, 100005, 100001, 100004, 100006, 100003}));
}

TEST_F(InstanceListsTest, WalkSeesInstancesMadeDuringIt) {
  Add(kBase);
  Add(kChild);
  // A pass that makes an instance for each one it visits, until there are eight; the list
  // grows (and moves in memory) under it.
  std::vector<std::int32_t> visited;
  for (std::size_t i = 0; i < lists_.FamilyListLength(kBase); ++i) {
    CInstance* instance = lists_.FamilyListAt(kBase, i);
    visited.push_back(instance->id());
    if (lists_.Count() < 8) Add(kChild);
  }
  EXPECT_EQ(visited.size(), 8u);
  EXPECT_EQ(visited.back(), 100008);
}

TEST_F(InstanceListsTest, WalkOverAListRebuiltUnderItStopsAtTheNewEnd) {
  for (int i = 0; i < 6; ++i)
    Add(kBase);
  std::vector<std::int32_t> visited;
  for (std::size_t i = 0; i < lists_.FamilyListLength(kBase); ++i) {
    CInstance* instance = lists_.FamilyListAt(kBase, i);
    ASSERT_NE(instance, nullptr);
    visited.push_back(instance->id());
    if (i == 1) {
      // Deactivates all but the walker's current instance.
      for (std::size_t j = 0; j < lists_.Count(); ++j) {
        if (lists_.At(j) != instance) lists_.At(j)->deactivated = true;
      }
      lists_.ApplyActivation();
    }
  }
  EXPECT_EQ(visited, (IdList{100001, 100002}));
  // A walker that took the length before the rebuild gets nothing past the new end.
  EXPECT_EQ(lists_.FamilyListAt(kBase, 4), nullptr);
  EXPECT_EQ(lists_.At(4), nullptr);
}

TEST_F(InstanceListsTest, ClearFreesEverything) {
  Add(kBase);
  Add(kChild)->deactivated = true;
  lists_.ApplyActivation();
  lists_.Clear();
  EXPECT_EQ(lists_.Count(), 0u);
  EXPECT_EQ(lists_.InactiveCount(), 0u);
  EXPECT_EQ(lists_.FamilyListLength(kBase), 0u);
  EXPECT_EQ(lists_.FindById(100001), nullptr);
}

TEST_F(InstanceListsTest, CopyGetsItsOwnIdAndTheSourcesState) {
  CInstance* source = Add(kChild);
  source->SetPosition(30, 40);
  source->SetSpeed(2);
  source->locals.SetValue(10001, 0, RValue::Real(5));
  CInstance* copy = lists_.AddCopy(*source, lastId_);
  EXPECT_EQ(copy->id(), 100002);
  EXPECT_EQ(copy->x(), 30);
  EXPECT_EQ(copy->speed(), 2);
  EXPECT_NE(copy->locals.Find(10001, 0), nullptr);
  EXPECT_EQ(lists_.FindById(100001), source);
  EXPECT_EQ(lists_.FindById(100002), copy);
  EXPECT_EQ(FamilyIds(kBase), (IdList{100001, 100002}));
}

TEST_F(InstanceListsTest, ChangeObjectKeepsTheIdAndTakesTheNewObjectsSettings) {
  CInstance* old = Add(kPlain);
  old->SetPosition(100, 100);
  old->image_index = 3;
  old->alarm[2] = 9;
  CInstance* changed = lists_.ChangeObject(*old, kBase, lastId_);
  EXPECT_EQ(lastId_, 100002);  // an id was consumed
  EXPECT_EQ(changed->id(), 100001);
  EXPECT_TRUE(old->destroyed);
  EXPECT_FALSE(changed->destroyed);
  EXPECT_EQ(changed->alarm[2], 9);
  EXPECT_EQ(changed->object_index(), kBase);
  EXPECT_EQ(changed->sprite_index(), kSquare);
  EXPECT_EQ(changed->image_index, 0);  // past the new sprite's only image
  EXPECT_EQ(changed->depth, 5);
  EXPECT_EQ(changed->bbox_left(), 84);
  EXPECT_EQ(lists_.FindById(100001), changed);
  lists_.Purge();
  EXPECT_EQ(Ids(), IdList{100001});
  EXPECT_EQ(FamilyIds(kBase), IdList{100001});
  EXPECT_EQ(FamilyIds(kPlain), IdList{});
}

}  // namespace
}  // namespace vrun
