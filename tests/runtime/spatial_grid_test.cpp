// The grid is invisible in the answers: two rooms holding the same instances, one filing them
// in the grid and one scanning them all, answer every collision question the same way while
// instances move, grow, turn, leave by deactivation and are destroyed.
#include "runtime/spatial_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "runtime/collision_queries.h"
#include "runtime/instance_lists.h"
#include "script/instance_access.h"

namespace vrun {
namespace {

CSprite SolidSprite(int width, int height) {
  CSprite sprite;
  TBitmap32 image = *TBitmap32::Create(width, height);
  image.Fill(Bgra{255, 255, 255, 255});
  sprite.frames.push_back(std::move(image));
  sprite.xOrigin = width / 2;
  sprite.yOrigin = height / 2;
  sprite.RebuildMasks(false, MaskSettings{});
  return sprite;
}

// Two instance lists over the same tables. The one built while the broad phase is on gets a grid,
// and the one built with it off has none and must scan. The tests make identical changes to both
// rooms and compare what each one answers.
class SpatialGridTest : public ::testing::Test {
 protected:
  SpatialGridTest() {
    sprites_.Add("spr", SolidSprite(8, 8));
    sprites_.Add("spr", SolidSprite(40, 12));
    sprites_.Add("spr", SolidSprite(300, 300));  // covers many cells: kept apart
    // Object i uses sprite i. Only object 1 is solid, and object 2 has object 1 as its parent, so
    // solidity and parent-based selectors are both exercised.
    for (std::int32_t sprite = 0; sprite < 3; ++sprite) {
      CObject object;
      object.sprite = sprite;
      object.solid = sprite == 1;
      object.parent = sprite == 2 ? 1 : -1;
      objects_.Add("obj", object);
    }
    // The grid is decided when each list is constructed, so the switch must be set before each
    // make_unique. It is left on afterwards.
    SetBroadPhaseEnabled(true);
    withGrid_ = std::make_unique<CInstanceLists>(tables_);
    SetBroadPhaseEnabled(false);
    scanning_ = std::make_unique<CInstanceLists>(tables_);
    SetBroadPhaseEnabled(true);
  }

  // The same change to the instance at `position` in both rooms.
  template <typename Change>
  void Both(std::size_t position, Change&& change) {
    // Both rooms receive their instances in the same order, so one position names the matching
    // instance in each.
    change(*withGrid_->At(position));
    change(*scanning_->At(position));
  }

  // A null answer becomes -4 so that answers from the two rooms compare as plain numbers in
  // EXPECT_EQ.
  static std::int32_t IdOf(const CInstance* instance) {
    return instance != nullptr ? instance->id() : -4;
  }

  ObjectTable objects_;
  SpriteTable sprites_;
  // tables_ holds pointers to the two tables above, which works because members are built in
  // declaration order.
  InstanceTables tables_{&objects_, &sprites_};
  std::unique_ptr<CInstanceLists> withGrid_;
  std::unique_ptr<CInstanceLists> scanning_;
};

TEST_F(SpatialGridTest, AnswersAreThoseOfAFullScan) {
  ASSERT_NE(withGrid_->Grid(), nullptr);
  ASSERT_EQ(scanning_->Grid(), nullptr);
  // The fixed seed makes a failing round and question repeat on every run.
  std::mt19937 random(12345);
  const auto coordinate = [&] { return std::uniform_real_distribution<double>(-100, 900)(random); };
  const auto pick = [&](int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random);
  };
  // Add advances the id counter passed by reference. Both rooms start each Add from the same
  // value, so matching instances get matching ids, and the grid room's counter carries on.
  std::int32_t lastId = kFirstInstanceId;
  for (int i = 0; i < 300; ++i) {
    const double x = coordinate(), y = coordinate();
    // Every 25th instance uses object 2, the 300 x 300 child, so the grid holds a few instances
    // that span many cells.
    const std::int32_t object = i % 25 == 0 ? 2 : pick(2);
    std::int32_t idGrid = lastId, idScan = lastId;
    withGrid_->Add(object, x, y, idGrid);
    scanning_->Add(object, x, y, idScan);
    lastId = idGrid;
  }
  for (int round = 0; round < 40; ++round) {
    // Change the room: moves, scales, turns, depth order, deactivation and destruction.
    for (int change = 0; change < 30; ++change) {
      const auto position = static_cast<std::size_t>(pick(static_cast<int>(withGrid_->Count())));
      const double x = coordinate(), y = coordinate();
      const int what = pick(6);
      const double amount = std::uniform_real_distribution<double>(-3, 3)(random);
      // Values 0 to 2 change scale, angle or depth in place. Value 3 also destroys the instance,
      // but only on every fifth round. Value 4 also deactivates it, but only on every seventh
      // round. Values 3 to 5 move the instance to (x, y).
      Both(position, [&](CInstance& instance) {
        if (what == 0) instance.SetImageXScale(amount);
        if (what == 1) instance.SetImageAngle(amount * 60);
        if (what == 2) instance.depth = amount;
        if (what == 3 && round % 5 == 0) instance.destroyed = true;
        if (what == 4 && round % 7 == 0) instance.deactivated = true;
        if (what >= 3) instance.SetPosition(x, y);
      });
    }
    // Both rooms run the same list operations in the same order. Every third round they sort by
    // depth. When round % 5 == 1 they purge destroyed instances. When round % 7 == 1 they switch
    // every inactive instance back on. Deactivations marked in a round where round % 7 == 0 are
    // applied in that same round.
    for (CInstanceLists* lists : {withGrid_.get(), scanning_.get()}) {
      if (round % 3 == 0) lists->SortByDepth();
      if (round % 5 == 1) lists->Purge();
      if (round % 7 == 1) {
        for (std::size_t i = 0; i < lists->InactiveCount(); ++i)
          lists->InactiveAt(i)->deactivated = false;
        lists->ApplyActivation();
      }
      if (round % 7 == 0) lists->ApplyActivation();
    }
    // Counts must match, or the positions picked below would name different instances in the two
    // rooms.
    ASSERT_EQ(withGrid_->Count(), scanning_->Count());

    for (int question = 0; question < 40; ++question) {
      // The selector is either all instances or one of the three objects, including object 1,
      // which is the parent of object 2.
      const std::int32_t selector = std::array{kAllInstancesSelector, 0, 1, 2}[pick(4)];
      CollisionQuery query;
      query.shape = static_cast<CollisionShape>(pick(4));
      query.x1 = coordinate();
      query.y1 = coordinate();
      query.x2 = query.x1 + std::uniform_real_distribution<double>(-80, 80)(random);
      query.y2 = query.y1 + std::uniform_real_distribution<double>(-80, 80)(random);
      query.precise = pick(2) == 1;
      SCOPED_TRACE(::testing::Message() << "round " << round << " question " << question);
      // A shape from the first four values, a random second corner up to 80 away, and precise or
      // bounding-box checking are all drawn once and used for both rooms.
      EXPECT_EQ(IdOf(FirstCollision(*withGrid_, selector, query)),
                IdOf(FirstCollision(*scanning_, selector, query)));

      const auto position = static_cast<std::size_t>(pick(static_cast<int>(withGrid_->Count())));
      const double x = coordinate(), y = coordinate();
      CInstance& selfGrid = *withGrid_->At(position);
      CInstance& selfScan = *scanning_->At(position);
      EXPECT_EQ(PlaceFree(*withGrid_, selfGrid, x, y), PlaceFree(*scanning_, selfScan, x, y));
      EXPECT_EQ(PlaceEmpty(*withGrid_, selfGrid, x, y), PlaceEmpty(*scanning_, selfScan, x, y));
      EXPECT_EQ(IdOf(InstancePlace(*withGrid_, selfGrid, x, y, selector)),
                IdOf(InstancePlace(*scanning_, selfScan, x, y, selector)));
    }
  }
}

// Deactivation takes an instance out of the grid at once. A point query over both instances then
// finds only the active one. After destruction and Purge, the same query finds nothing.
TEST_F(SpatialGridTest, InstancesLeaveTheGridWhenFreedOrDeactivated) {
  std::int32_t lastId = kFirstInstanceId;
  CInstance* kept = withGrid_->Add(0, 10, 10, lastId);
  CInstance* leaving = withGrid_->Add(0, 12, 10, lastId);
  EXPECT_EQ(kept->Places().grid, withGrid_->Grid());
  leaving->deactivated = true;
  withGrid_->ApplyActivation();
  EXPECT_EQ(leaving->Places().grid, nullptr);
  // The point (12, 10) lies inside both 8 x 8 sprites: one covers x 6 to 13, the other x 8 to 15.
  // Only filing in the grid decides the answer.
  CollisionQuery point{CollisionShape::Point, 12, 10, 0, 0, true};
  EXPECT_EQ(IdOf(FirstCollision(*withGrid_, kAllInstancesSelector, point)), kept->id());
  // A copy of an instance's state is never filed where the original was.
  CInstance copy(*kept);
  EXPECT_EQ(copy.Places().grid, nullptr);
  kept->destroyed = true;
  withGrid_->Purge();
  EXPECT_EQ(FirstCollision(*withGrid_, kAllInstancesSelector, point), nullptr);
}

}  // namespace
}  // namespace vrun
