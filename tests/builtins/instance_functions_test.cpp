// The instance functions in a running game: finding and counting by selector and position,
// nearest and furthest with their bound and ties, copying and changing with their events,
// destroying and changing at a point, and deactivation with activation order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;
using Ids = std::vector<std::int32_t>;

constexpr std::int32_t kFirst = 100001;

// Objects: obj_base (a 32x32 box with its origin at the top left), obj_child (parent obj_base, the
// same box), obj_plain (no sprite). Each logs its create and destroy events in global.log.
class InstanceFunctions : public ::testing::Test {
 protected:
  InstanceFunctions() {
    const std::int32_t box = f.AddSolidSprite("spr_box", 32, 32);
    base = f.AddObject("obj_base", -1, box);
    child = f.AddObject("obj_child", base, box);
    plain = f.AddObject("obj_plain");
    for (const std::int32_t object : {base, child, plain}) {
      f.AddCode(object, kEventCreate, 0, "global.log += 'c' + string(id) + ' '");
      f.AddCode(object, kEventDestroy, 0, "global.log += 'd' + string(id) + ' '");
    }
    f.AddRoom("room_a");
    f.Start();
    f.Run("global.log = ''");
  }

  std::string Log() {
    const std::string log = f.GlobalText("log");
    f.Run("global.log = ''");
    return log;
  }

  GameFixture f;
  std::int32_t base = -1, child = -1, plain = -1;
};

TEST_F(InstanceFunctions, CreateGivesNewIdsAndPerformsTheCreateEvent) {
  EXPECT_EQ(f.Real("return instance_create(10, 20, obj_child)"), kFirst);
  EXPECT_EQ(f.Real("return instance_create(0, 0, obj_plain)"), kFirst + 1);
  EXPECT_EQ(Log(), "c100001 c100002 ");
  const CInstance* made = f.Find(kFirst);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object_index(), child);
  EXPECT_EQ(made->x(), 10);
  EXPECT_EQ(made->y(), 20);

  EXPECT_EQ(f.Real("return instance_create(0, 0, 99)"), -4);
  EXPECT_EQ(f.errors, std::vector<std::string>{"Creating instance for non-existing object: 99"});
  EXPECT_EQ(f.Lists().Count(), 2u);
}

// a obj_base at (0, 0), b obj_child at (100, 0), c obj_plain at (200, 0), d obj_child at
// (300, 0) destroyed but not yet purged.
TEST_F(InstanceFunctions, FindCountAndLocateBySelector) {
  f.Run(
      "instance_create(0, 0, obj_base); instance_create(100, 0, obj_child);"
      "instance_create(200, 0, obj_plain); with (instance_create(300, 0, obj_child)) "
      "instance_destroy()");
  const struct {
    const char* expression;
    double expected;
  } cases[] = {
      {"instance_number(obj_base)", 2},  // the family: a and b, not the destroyed d
      {"instance_number(obj_child)", 1},
      {"instance_number(all)", 3},
      {"instance_number(100002)", 1},
      {"instance_number(100004)", 0},
      {"instance_number(noone)", 0},
      {"instance_exists(obj_plain)", 1},
      {"instance_exists(100004)", 0},
      {"instance_exists(55)", 0},
      {"instance_find(obj_base, 0)", 100001},
      {"instance_find(obj_base, 1)", 100002},
      {"instance_find(obj_base, 0.6)", 100002},
      {"instance_find(obj_base, 2)", -4},
      {"instance_find(obj_child, 1)", -4},  // d is not counted
      {"instance_find(all, 2)", 100003},
      {"instance_find(all, -1)", -4},
      {"instance_find(100002, 0)", 100002},
      {"instance_find(100002, 1)", -4},
      {"instance_position(10, 10, all)", 100001},
      {"instance_position(31, 31, obj_base)", 100001},
      {"instance_position(32, 0, all)", -4},
      {"instance_position(110, 5, obj_base)", 100002},
      {"instance_position(110, 5, obj_plain)", -4},
      {"instance_position(200, 0, all)", -4},  // no sprite, no mask
      {"instance_position(310, 5, all)", -4},  // destroyed
      {"instance_position(110, 5, 100002)", 100002},
      {"instance_nearest(190, 0, obj_base)", 100002},
      {"instance_nearest(250, 0, all)", 100003},
      {"instance_nearest(50, 0, obj_base)", 100001},  // a tie goes to the earlier instance
      {"instance_nearest(200000, 0, all)", -4},       // beyond 100000 pixels of everything
      {"instance_nearest(0, 0, 100001)", -4},         // an id finds nothing
      {"instance_nearest(0, 0, obj_plain)", 100003},
      {"instance_furthest(0, 0, all)", 100003},
      {"instance_furthest(50, 0, obj_base)", 100001},  // a tie goes to the earlier instance
      {"instance_furthest(0, 0, 100003)", -4},
      {"instance_furthest(0, 0, noone)", -4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.Real(std::string("return ") + c.expression), c.expected) << c.expression;
  }
  EXPECT_TRUE(f.errors.empty());
}

TEST_F(InstanceFunctions, SelfAndOtherNameTheCallingInstances) {
  f.Run("instance_create(0, 0, obj_plain); instance_create(0, 0, obj_plain)");
  CInstance* first = f.Find(kFirst);
  EXPECT_EQ(f.Real("return instance_exists(self) + 10 * instance_number(other)", first), 11);
  EXPECT_EQ(f.Real("return instance_find(self, 0)", first), kFirst);
  EXPECT_EQ(f.Real("instance_destroy(); return instance_exists(self)", first), 0);
  EXPECT_EQ(f.Real("return instance_number(obj_plain)"), 1);
}

TEST_F(InstanceFunctions, CopyTakesTheStateWithANewIdAndTheCreateEventOnRequest) {
  f.Run("with (instance_create(40, 50, obj_base)) { hp = 7; image_xscale = 2 }");
  CInstance* source = f.Find(kFirst);
  Log();
  const struct {
    double performEvent;
    std::string log;
  } cases[] = {{0, ""}, {0.49, ""}, {0.5, "c100004 "}, {1, "c100005 "}};
  std::int32_t expectedId = kFirst + 1;
  for (const auto& c : cases) {
    const double id =
        f.Real("return instance_copy(" + std::to_string(c.performEvent) + ")", source);
    EXPECT_EQ(id, expectedId++);
    EXPECT_EQ(Log(), c.log) << c.performEvent;
    CInstance* copy = f.Find(id);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->x(), 40);
    EXPECT_EQ(copy->image_xscale(), 2);
    EXPECT_EQ(f.Real("return hp", copy), 7);
  }
}

TEST_F(InstanceFunctions, ChangeKeepsTheIdAndTheOldCopyIsPurged) {
  f.Run("with (instance_create(10, 20, obj_base)) { hp = 5; speed = 3 }");
  CInstance* old = f.Find(kFirst);
  Log();
  f.Run("instance_change(obj_plain, true); old_hp = hp", old);
  EXPECT_EQ(Log(), "d100001 c100001 ");
  // The code after the change still runs for the old instance.
  EXPECT_EQ(f.Real("return old_hp", old), 5);
  EXPECT_TRUE(old->destroyed);
  EXPECT_EQ(f.Ids(), (Ids{kFirst, kFirst}));

  CInstance* changed = f.Find(kFirst);
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, old);
  EXPECT_EQ(changed->object_index(), plain);
  EXPECT_EQ(changed->sprite_index(), -1);
  EXPECT_EQ(changed->x(), 10);
  EXPECT_EQ(changed->speed(), 3);
  EXPECT_EQ(f.Real("return hp", changed), 5);
  // The change consumed an id.
  EXPECT_EQ(f.Real("return instance_create(0, 0, obj_plain)"), kFirst + 2);

  f.runtime->Purge();
  EXPECT_EQ(f.Ids(), (Ids{kFirst, kFirst + 2}));
  EXPECT_EQ(f.Lists().At(0)->object_index(), plain);

  Log();
  f.Run("instance_change(obj_base, false)", f.Find(kFirst));
  EXPECT_EQ(Log(), "");
  f.Run("instance_change(99, true)", f.Find(kFirst));
  EXPECT_EQ(f.errors, std::vector<std::string>{"Asking to change into non-existing object: 99"});
  EXPECT_EQ(f.Find(kFirst)->object_index(), base);
}

TEST_F(InstanceFunctions, SpriteIsSetOnlyWhenItExists) {
  f.Run("instance_create(0, 0, obj_plain)");
  CInstance* instance = f.Find(kFirst);
  f.Run("instance_sprite(spr_box)", instance);
  EXPECT_EQ(instance->sprite_index(), 0);
  EXPECT_EQ(instance->bbox_right(), 31);
  f.Run("instance_sprite(3)", instance);
  EXPECT_EQ(instance->sprite_index(), 0);
  EXPECT_EQ(f.errors, std::vector<std::string>{"Setting instance to non-existing sprite: 3"});
}

TEST_F(InstanceFunctions, PositionDestroyAndChangeAffectInstancesAtThePoint) {
  f.Run(
      "instance_create(0, 0, obj_base); instance_create(100, 0, obj_child);"
      "instance_create(10, 10, obj_child); instance_create(20, 20, obj_plain)");
  Log();
  f.Run("position_destroy(20, 20)");
  EXPECT_EQ(Log(), "d100001 d100003 ");  // in list order; obj_plain has no mask
  EXPECT_EQ(f.Real("return instance_number(all)"), 2);

  f.Run("position_change(110, 10, obj_plain, true)");
  EXPECT_EQ(Log(), "d100002 c100002 ");
  EXPECT_EQ(f.Find(100002)->object_index(), plain);
  // The new copy lies at the same point but is not changed again.
  EXPECT_EQ(f.Real("return instance_number(obj_plain)"), 2);

  f.Run("instance_create(0, 0, obj_base); position_change(5, 5, 42, true)");
  EXPECT_EQ(f.errors, std::vector<std::string>{"Asking to change into non-existing object: 42"});
  EXPECT_EQ(f.Real("return instance_number(obj_base)"), 1);
}

// Step events log the instance; the first instance deactivates the others in its own event.
TEST(InstanceActivation, DeactivateAllButMeStopsTheOthersAtOnce) {
  GameFixture f;
  const std::int32_t walker = f.AddObject("obj_walker");
  f.AddCode(walker, kEventStep, 0,
            "if (id == 100001) instance_deactivate_all(true);"
            "global.log += string(id) + ' ';"
            "global.seen = instance_number(all)");
  f.AddRoom("room_a");
  f.Start();
  f.Run("global.log = ''; repeat (3) instance_create(0, 0, obj_walker)");
  f.runtime->NormalStep();
  EXPECT_EQ(f.GlobalText("log"), "100001 ");
  EXPECT_EQ(f.Real("return global.seen"), 1);
  EXPECT_EQ(f.Ids(), (Ids{kFirst}));
  EXPECT_EQ(f.InactiveIds(), (Ids{kFirst + 1, kFirst + 2}));
  EXPECT_EQ(f.Real("return instance_exists(100002)"), 0);

  f.Run("instance_activate_all()");
  EXPECT_EQ(f.Ids(), (Ids{kFirst, kFirst + 1, kFirst + 2}));
  EXPECT_TRUE(f.InactiveIds().empty());
}

TEST_F(InstanceFunctions, ActivationMovesInstancesInTheOrderItHappens) {
  // a base (0, 0), b child (100, 0), c plain (200, 0), d child (300, 0).
  f.Run(
      "instance_create(0, 0, obj_base); instance_create(100, 0, obj_child);"
      "instance_create(200, 0, obj_plain); instance_create(300, 0, obj_child)");
  const Ids a_b_c_d{kFirst, kFirst + 1, kFirst + 2, kFirst + 3};
  const struct {
    const char* code;
    Ids active;
    Ids inactive;
  } cases[] = {
      {"instance_deactivate_object(100004); instance_deactivate_object(100002)",
       {kFirst, kFirst + 2},
       {kFirst + 3, kFirst + 1}},
      {"instance_deactivate_object(obj_base)", {kFirst + 2}, {kFirst, kFirst + 1, kFirst + 3}},
      {"instance_deactivate_object(all)", {}, a_b_c_d},
      {"instance_deactivate_object(noone)", a_b_c_d, {}},
      {"instance_deactivate_all(false); instance_activate_object(100003)",
       {kFirst + 2},
       {kFirst, kFirst + 1, kFirst + 3}},
      // Activated instances go to the end of the instance list, in inactive-list order.
      {"instance_deactivate_object(100001); instance_deactivate_object(obj_child);"
       "instance_activate_object(obj_base)",
       {kFirst + 2, kFirst, kFirst + 1, kFirst + 3},
       {}},
      {"instance_deactivate_all(false); instance_activate_object(obj_child)",
       {kFirst + 1, kFirst + 3},
       {kFirst, kFirst + 2}},
      // Touching the region counts as inside: a's box ends at 31, c has no sprite.
      {"instance_deactivate_region(31, -10, 170, 20, true, false)",
       {kFirst + 3},
       {kFirst, kFirst + 1, kFirst + 2}},
      {"instance_deactivate_region(31, -10, 170, 20, false, false)",
       {kFirst, kFirst + 1, kFirst + 2},
       {kFirst + 3}},
      {"instance_deactivate_all(false); instance_activate_region(150, -10, 200, 20, true)",
       {kFirst + 2, kFirst + 3},
       {kFirst, kFirst + 1}},
      {"instance_deactivate_all(false); instance_activate_region(150, -10, 200, 20, false)",
       {kFirst, kFirst + 1},
       {kFirst + 2, kFirst + 3}},
  };
  for (const auto& c : cases) {
    f.Run(c.code);
    EXPECT_EQ(f.Ids(), c.active) << c.code;
    EXPECT_EQ(f.InactiveIds(), c.inactive) << c.code;
    // Back to a, b, c, d in order for the next case.
    f.Run("instance_deactivate_all(false)");
    f.Run(
        "instance_activate_object(100001); instance_activate_object(100002);"
        "instance_activate_object(100003); instance_activate_object(100004)");
    ASSERT_EQ(f.Ids(), a_b_c_d);
  }
}

TEST_F(InstanceFunctions, DeactivateWithNotMeKeepsTheCaller) {
  f.Run("repeat (3) instance_create(0, 0, obj_plain)");
  CInstance* second = f.Find(kFirst + 1);
  f.Run("instance_deactivate_region(-10, -10, 20, 20, true, true)", second);
  EXPECT_EQ(f.Ids(), (Ids{kFirst + 1}));
  f.Run("instance_activate_all(); instance_deactivate_object(self)", second);
  EXPECT_EQ(f.Ids(), (Ids{kFirst, kFirst + 2}));
  f.Run("instance_activate_object(self)", second);
  EXPECT_EQ(f.Ids(), (Ids{kFirst, kFirst + 2, kFirst + 1}));
}

}  // namespace
}  // namespace vrun
