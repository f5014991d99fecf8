// Script code run on real instances through the interpreter: built-in and own variables of
// self, other, an object, all and an id; with over families; lists that grow and instances
// destroyed while code walks them. Every case runs in the lowered form and the tree walker.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "instance_fixtures.h"
#include "runtime/instance_lists.h"
#include "runtime/instance_variables.h"
#include "runtime/room_instance_access.h"
#include "script/globals.h"
#include "script/interpreter.h"
#include "script/interpreter_test_support.h"
#include "script/variable_names.h"

namespace vrun {
namespace {

using namespace instance_testing;

// The lists the test functions act on.
CInstanceLists* gLists = nullptr;
std::int32_t gLastId = 100000;

// make(x, y, obj): adds an instance, as instance_create will.
void Make(const BuiltinCall& call, RValue& result) {
  CInstance* made = gLists->Add(static_cast<std::int32_t>(call.arguments[2].real),
                                call.arguments[0].real, call.arguments[1].real, gLastId);
  result = RValue::Real(made->id());
}
// destroy(): marks self destroyed, as instance_destroy will (without the event).
void Destroy(const BuiltinCall& call, RValue& /*result*/) {
  if (call.self != nullptr) call.self->destroyed = true;
}

class ObjectNames : public interpreter_testing::TestNames {
 public:
  using TestNames::TestNames;
  std::optional<RValue> FindConstant(std::string_view name) override {
    const std::vector<std::pair<std::string_view, double>> objects = {
        {"obj_base", kBase},
        {"obj_child", kChild},
        {"obj_grandchild", kGrandchild},
        {"obj_plain", kPlain}};
    for (const auto& [known, value] : objects) {
      if (known == name) return RValue::Real(value);
    }
    return TestNames::FindConstant(name);
  }
};

class InstanceCodeTest : public ::testing::TestWithParam<ExecutionForm> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterGameInstanceVariables());
    ResetGlobals();
    gLists = &lists_;
    gLastId = 100000;
    SetVariableInstanceLists(&lists_);
    functions_.Register("make", Make, 3);
    functions_.Register("destroy", Destroy, 0);
    interpreter_.SetExecutionForm(GetParam());
    // 100001 base, 100002 child, 100003 grandchild, 100004 plain
    for (const std::int32_t object : {kBase, kChild, kGrandchild, kPlain})
      gLists->Add(object, 10, 20, gLastId);
  }
  void TearDown() override {
    SetVariableInstanceLists(nullptr);
    gLists = nullptr;
    ResetGlobals();
  }

  CInstance* Instance(std::int32_t id) { return lists_.FindById(id); }

  // Runs code with self and other; the pending error's message, empty on success.
  std::string Run(std::string_view text, std::int32_t self = 100001, std::int32_t other = 100002) {
    codes_.push_back(std::make_unique<CCode>(text, false));
    CompileError error;
    EXPECT_TRUE(codes_.back()->Compile(names_, names_, error)) << text << ": " << error.message;
    RValue result;
    interpreter_.RunCode(RoomInstanceAccess::RefOf(Instance(self)),
                         RoomInstanceAccess::RefOf(Instance(other)), *codes_.back(), result);
    return interpreter_.Pending().pending ? interpreter_.Pending().message : "";
  }

  // An instance's own variable, or nullopt when it has none.
  std::optional<double> Own(std::int32_t id, std::string_view name) {
    RValue value;
    if (!Instance(id)->locals.GetValue(VariableIdOf(name), 0, value)) return std::nullopt;
    return value.real;
  }

  TestGame game_;
  CInstanceLists lists_{game_.tables};
  RoomInstanceAccess access_{lists_};
  FunctionTable functions_;
  ObjectNames names_{functions_};
  Interpreter interpreter_{access_, functions_};
  std::vector<std::unique_ptr<CCode>> codes_;
};

TEST_P(InstanceCodeTest, BuiltinVariablesOfSelf) {
  EXPECT_EQ(Run("x = 5; y = x + 1; hspeed = 3; vspeed = -3; a = speed; direction = -90;"
                "alarm[3] = 10; alarm[12] = 5; b = alarm[3] + alarm[0]; x[3] = x + 1;"),
            "");
  CInstance* self = Instance(100001);
  EXPECT_EQ(self->x(), 6);
  EXPECT_EQ(self->y(), 6);
  EXPECT_EQ(self->bbox_left(), 6 - 16);
  EXPECT_NEAR(*Own(100001, "a"), 4.2426, 1e-4);
  EXPECT_EQ(self->direction(), 270);
  EXPECT_EQ(self->alarm[3], 10);
  EXPECT_EQ(self->alarm[0], 5);
  EXPECT_EQ(*Own(100001, "b"), 15);
}

TEST_P(InstanceCodeTest, ReadOnlyWritesFail) {
  EXPECT_EQ(Run("id = 5"), "Cannot assign to the variable");
  EXPECT_EQ(Run("self.bbox_left = 1"), "Cannot assign to the variable");
  EXPECT_EQ(Run("other.image_number = 1"), "Cannot assign to the variable");
  EXPECT_EQ(Run("x = 'abc'"), "");  // setters do not check the kind
  EXPECT_EQ(Instance(100001)->x(), 0);
  EXPECT_EQ(Instance(100001)->id(), 100001);
}

TEST_P(InstanceCodeTest, SelectorsReachTheRightInstances) {
  EXPECT_EQ(Run("v = other.x + other.id; obj_child.speed = 2; (100004).depth = 9;"
                "w = obj_child.id; n = instance_count; k = instance_id[n]; f = instance_id[3]"),
            "");
  EXPECT_EQ(*Own(100001, "v"), 10 + 100002);
  EXPECT_EQ(Instance(100001)->speed(), 0);
  EXPECT_EQ(Instance(100002)->speed(), 2);
  EXPECT_EQ(Instance(100003)->speed(), 2);  // the grandchild is in the child's family
  EXPECT_EQ(Instance(100004)->depth, 9);
  EXPECT_EQ(*Own(100001, "w"), 100002);
  EXPECT_EQ(*Own(100001, "n"), 4);
  EXPECT_EQ(*Own(100001, "k"), -4);
  EXPECT_EQ(*Own(100001, "f"), 100004);

  EXPECT_EQ(Run("all.visible = 0.5; all.hp = 3"), "");
  for (std::int32_t id = 100001; id <= 100004; ++id) {
    EXPECT_FALSE(Instance(id)->visible);
    EXPECT_EQ(*Own(id, "hp"), 3);
  }
}

TEST_P(InstanceCodeTest, WithRunsOverTheFamily) {
  EXPECT_EQ(Run("with (obj_base) { tag = id; from = other.id }", 100004, 100001), "");
  for (std::int32_t id : {100001, 100002, 100003}) {
    EXPECT_EQ(*Own(id, "tag"), id);
    EXPECT_EQ(*Own(id, "from"), 100004);
  }
  EXPECT_FALSE(Own(100004, "tag").has_value());
  EXPECT_EQ(Run("with (100003) image_xscale = -1"), "");
  EXPECT_EQ(Instance(100003)->image_xscale(), -1);
}

TEST_P(InstanceCodeTest, InstancesMadeAndDestroyedDuringWith) {
  // Each visited instance makes another and destroys itself; the walk stays within the list
  // and the destroyed ones stay readable until the purge.
  EXPECT_EQ(Run("with (obj_base) { made = make(0, 0, obj_child); destroy(); seen = id }"), "");
  EXPECT_EQ(lists_.Count(), 4u + 3u);
  for (std::int32_t id : {100001, 100002, 100003}) {
    CInstance* instance = nullptr;
    for (std::size_t i = 0; i < lists_.Count(); ++i) {
      if (lists_.At(i)->id() == id) instance = lists_.At(i);
    }
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->destroyed);
  }
  EXPECT_EQ(Run("global.visits = 0; with (obj_base) { global.visits += 1; hits = 1 }"
                "c = instance_count; v = global.visits",
                100004, 100004),
            "");
  lists_.Purge();
  EXPECT_EQ(lists_.Count(), 4u);
  // Each instance made during the walk is visited at most once and the destroyed ones not at
  // all by later lookups.
  for (std::size_t i = 0; i < lists_.Count(); ++i) {
    CInstance* instance = lists_.At(i);
    if (instance->object_index() == kChild) {
      RValue hits;
      ASSERT_TRUE(instance->locals.GetValue(VariableIdOf("hits"), 0, hits));
      EXPECT_EQ(hits.real, 1);
    }
  }
  EXPECT_EQ(*Own(100004, "c"), 7);
  EXPECT_EQ(*Own(100004, "v"), 3);
  EXPECT_EQ(Run("q = (100001).x", 100004, 100004), "Unknown variable x");
}

INSTANTIATE_TEST_SUITE_P(BothForms, InstanceCodeTest,
                         ::testing::Values(ExecutionForm::Lowered, ExecutionForm::TreeWalker));

}  // namespace
}  // namespace vrun
