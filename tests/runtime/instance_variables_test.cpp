// The built-in variables of an instance, through the built-in variable table: conversions,
// clamping, read-only refusals and the setters that do more than store.
#include "runtime/instance_variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instance_fixtures.h"
#include "runtime/instance_lists.h"
#include "script/builtin_variables.h"

namespace vrun {
namespace {

using namespace instance_testing;

// Fixture with a fresh built-in variable table and one kGrandchild instance at (100, 100); every
// test reads and writes that instance's variables through the table, never through its fields.
class InstanceVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration attaches the instance routines to the entries that the table initialiser added,
    // so it must come after the table is built and before any Get or Set.
    ASSERT_TRUE(RegisterInstanceVariables(table_));
    instance_ = lists_.Add(kGrandchild, 100, 100, lastId_);
  }
  // The instance lists for instance_count and instance_id are set globally, so each test clears
  // them to keep later tests at the no-lists reading of 0.
  void TearDown() override { SetVariableInstanceLists(nullptr); }

  std::int32_t Id(std::string_view name) const { return table_.FindBuiltinVariable(name); }
  double Get(std::string_view name, std::int32_t index = 0) const {
    // Starting from a string makes a getter that leaves the value untouched fail the IsReal check
    // instead of passing with a stale real.
    RValue out = RValue::String("unset");
    EXPECT_TRUE(table_.BuiltinGet(instance_, Id(name), index, out)) << name;
    EXPECT_TRUE(out.IsReal()) << name;
    return out.real;
  }
  bool Set(std::string_view name, std::int32_t index, const RValue& value) const {
    return table_.BuiltinSet(instance_, Id(name), index, value);
  }

  CBuiltinVariableTable table_ = [] {
    CBuiltinVariableTable table;
    for (const BuiltinVariableInfo& info : BuiltinVariableInfos())
      table.AddBuiltinVariable(info);
    return table;
  }();
  TestGame game_;
  // The lists take the tables of game_, which is declared above and therefore built first.
  CInstanceLists lists_{game_.tables};
  std::int32_t lastId_ = 100000;
  CInstance* instance_ = nullptr;
};

// One write followed by one read, possibly of another variable, to check what the setter changed
// besides the stored value.
struct WriteCase {
  const char* variable;
  std::int32_t index;
  RValue value;
  const char* readBack;  // the variable read afterwards
  std::int32_t readIndex;
  double expected;
};

// The expectations show the setters' rules: direction wraps into [0, 360), so -90 reads 270;
// visible 0.5 reads 0 but 0.6 reads 1; image_blend 2.5 gives 2 and 3.5 gives 4; alarm indices 12
// and -1 land on alarm[0]; path_position 1.5 is clamped to 1; hspeed and vspeed recompute speed
// and direction.
TEST_F(InstanceVariablesTest, WritesConvertAndTheSpecialSettersApply) {
  const std::vector<WriteCase> cases = {
      {"x", 0, RValue::Real(12.5), "x", 0, 12.5},
      {"x", 3, RValue::Real(7), "x", 0, 7},  // the index is ignored
      {"x", 0, RValue::String("abc"), "x", 0, 0},
      {"y", 0, RValue::Real(4), "bbox_top", 0, 5},
      {"direction", 0, RValue::Real(-90), "direction", 0, 270},
      {"direction", 0, RValue::Real(720), "direction", 0, 0},
      {"hspeed", 0, RValue::Real(3), "speed", 0, 3},
      {"vspeed", 0, RValue::Real(-4), "direction", 0, 90},
      {"visible", 0, RValue::Real(0.5), "visible", 0, 0},
      {"visible", 0, RValue::Real(0.6), "visible", 0, 1},
      {"solid", 0, RValue::Real(1.5), "solid", 0, 1},
      {"timeline_loop", 0, RValue::Real(0.5), "timeline_loop", 0, 0},
      {"image_blend", 0, RValue::Real(2.5), "image_blend", 0, 2},
      {"image_blend", 0, RValue::Real(3.5), "image_blend", 0, 4},
      {"path_endaction", 0, RValue::Real(-1.5), "path_endaction", 0, -2},
      {"alarm", 3, RValue::Real(10), "alarm", 3, 10},
      {"alarm", 12, RValue::Real(5), "alarm", 0, 5},
      {"alarm", -1, RValue::Real(6), "alarm", 0, 6},
      {"alarm", 11, RValue::Real(7.4), "alarm", 11, 7},
      {"path_position", 0, RValue::Real(1.5), "path_position", 0, 1},
      {"path_positionprevious", 0, RValue::Real(-0.5), "path_positionprevious", 0, 0},
      {"path_speed", 0, RValue::Real(-3), "path_speed", 0, -3},
      {"image_single", 0, RValue::Real(2), "image_index", 0, 2},
      {"image_single", 0, RValue::Real(2), "image_speed", 0, 0},
      {"image_single", 0, RValue::Real(-1), "image_speed", 0, 1},
      {"sprite_index", 0, RValue::Real(kSquare), "image_number", 0, 1},
      {"sprite_index", 0, RValue::Real(-1), "sprite_width", 0, 0},
      {"mask_index", 0, RValue::Real(kSquare), "bbox_left", 0, 84},
      {"image_xscale", 0, RValue::Real(2), "sprite_width", 0, 16},
      {"image_yscale", 0, RValue::Real(-1), "sprite_yoffset", 0, 0},
      {"image_angle", 0, RValue::Real(90), "image_angle", 0, 90},
      {"depth", 0, RValue::Real(-3.5), "depth", 0, -3.5},
      {"gravity_direction", 0, RValue::Real(180), "gravity_direction", 0, 180},
  };
  for (const WriteCase& c : cases) {
    // A new instance per case keeps one case's writes out of the next; each Add takes a new id
    // from lastId_.
    instance_ = lists_.Add(kGrandchild, 100, 100, lastId_);
    EXPECT_TRUE(Set(c.variable, c.index, c.value)) << c.variable;
    EXPECT_EQ(Get(c.readBack, c.readIndex), c.expected) << c.variable << " -> " << c.readBack;
  }
}

// The SetUp instance is animating, so image_single reads -1; once image_speed is 0 it reads
// image_index.
TEST_F(InstanceVariablesTest, ImageSingleReadsMinusOneWhileAnimating) {
  EXPECT_EQ(Get("image_single"), -1);
  instance_->image_speed = 0;
  instance_->image_index = 3;
  EXPECT_EQ(Get("image_single"), 3);
}

TEST_F(InstanceVariablesTest, ReadOnlyVariablesRefuseWrites) {
  for (const char* name :
       {"object_index", "id", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "image_number",
        "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset", "path_index",
        "instance_count", "instance_id"}) {
    const double before = Get(name);
    // The refused write must also leave the value unchanged, which the read before and after
    // checks.
    EXPECT_FALSE(Set(name, 0, RValue::Real(3))) << name;
    EXPECT_EQ(Get(name), before) << name;
  }
  // The SetUp instance was the first added after lastId_ 100000, so its id is 100001.
  EXPECT_EQ(Get("id"), 100001);
  EXPECT_EQ(Get("object_index"), kGrandchild);
  EXPECT_EQ(Get("path_index"), -1);
}

// Checks that each instance-scope variable has a getter and has a setter exactly when it is marked
// settable.
TEST_F(InstanceVariablesTest, EveryInstanceVariableHasItsRoutines) {
  for (const BuiltinVariableInfo& info : BuiltinVariableInfos()) {
    if (info.scope != BuiltinScope::Instance) continue;
    const BuiltinVariable* entry = table_.Entry(Id(info.name));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->getter, nullptr) << info.name;
    EXPECT_EQ(entry->setter != nullptr, info.settable) << info.name;
    // Without an instance a routine reads 0 and refuses the write.
    RValue out;
    EXPECT_TRUE(table_.BuiltinGet(nullptr, Id(info.name), 0, out));
    EXPECT_EQ(out.real, 0) << info.name;
    EXPECT_FALSE(table_.BuiltinSet(nullptr, Id(info.name), 0, RValue::Real(1))) << info.name;
  }
}

TEST_F(InstanceVariablesTest, InstanceCountAndIdReadTheInstanceList) {
  // With no lists set, instance_count reads 0 and any instance_id index reads -4.
  EXPECT_EQ(Get("instance_count"), 0);  // no lists set
  EXPECT_EQ(Get("instance_id", 0), -4);
  lists_.Add(kBase, 0, 0, lastId_);
  // At(0) is the SetUp instance (id 100001); being marked destroyed does not remove it from the
  // count, so two instances are counted.
  lists_.At(0)->destroyed = true;  // still counted until the purge
  SetVariableInstanceLists(&lists_);
  EXPECT_EQ(Get("instance_count"), 2);
  EXPECT_EQ(Get("instance_id", 0), 100001);
  EXPECT_EQ(Get("instance_id", 1), 100002);
  // Indices past the end (2) or below zero (-1) read -4, the same as with no lists.
  EXPECT_EQ(Get("instance_id", 2), -4);
  EXPECT_EQ(Get("instance_id", -1), -4);
}

}  // namespace
}  // namespace vrun
