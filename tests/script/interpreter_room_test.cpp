// The interpreter over a room of several instances: with over lists, self and other inside
// with bodies, reads from the first live instance and writes to every one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter_test_support.h"
#include "script/instance_access.h"
#include "script/interpreter.h"

namespace vrun {
namespace {

using interpreter_testing::InterpreterTest;
using interpreter_testing::RunOutcome;
using interpreter_testing::ValueText;

// A room of a few instances for the selectors that reach more than one: instance i has id
// 100000 + i and the key i; families are just the object itself.
class FakeRoom final : public InstanceAccess {
 public:
  // One room slot. Destroyed instances stay in the vector, so positions, and with them keys and
  // ids, never shift.
  struct Instance {
    std::int32_t object = 0;
    bool destroyed = false;
    CVariableList variables;
  };

  // The returned reference's key is the instance's position in the room.
  InstanceRef Add(std::int32_t object) {
    instances_.push_back(Instance{object, false, {}});
    return Ref(instances_.size() - 1);
  }
  Instance& At(std::size_t i) { return instances_[i]; }

  InstanceRef FindById(std::int32_t id) override {
    // Ids map to positions by subtracting kFirstInstanceId. The subtraction runs in 64 bits so ids
    // near the int32 limits cannot overflow it, and anything outside the room or destroyed gives
    // an empty reference.
    const std::int64_t position = std::int64_t{id} - kFirstInstanceId;
    if (position < 0 || position >= static_cast<std::int64_t>(instances_.size())) return {};
    return Live(static_cast<std::size_t>(position));
  }
  // The length ignores the selector and InstanceAt does the filtering, so callers walk every
  // position and skip empty references instead of stopping at the first.
  std::size_t ListLength(std::int32_t) override { return instances_.size(); }
  InstanceRef InstanceAt(std::int32_t selector, std::size_t position) override {
    if (position >= instances_.size()) return {};
    // Any selector other than the all-instances one is taken as an object id, since families here
    // are just the object itself.
    if (selector != kAllInstancesSelector && instances_[position].object != selector) return {};
    return Live(position);
  }
  bool ReadVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                    RValue& out) override {
    return Of(instance).variables.GetValue(id, flatIndex, out);
  }
  bool WriteVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                     const RValue& value) override {
    return Of(instance).variables.SetValue(id, flatIndex, value);
  }

 private:
  static InstanceRef Ref(std::size_t position) {
    return InstanceRef{nullptr, static_cast<std::int32_t>(position)};
  }
  InstanceRef Live(std::size_t position) {
    return instances_[position].destroyed ? InstanceRef{} : Ref(position);
  }
  // at() throws on a key outside the room rather than reading past it.
  Instance& Of(InstanceRef instance) {
    return instances_.at(static_cast<std::size_t>(instance.key));
  }

  std::vector<Instance> instances_;
};

class InterpreterRoomTest : public InterpreterTest {
 protected:
  void SetUp() override {
    // Room: objects 0, 3, 0, 3, with instance 1 destroyed and x set to 0, 10, 20, 30 by position,
    // the destroyed one included.
    InterpreterTest::SetUp();
    for (const std::int32_t object : {0, 3, 0, 3})
      room_.Add(object);
    room_.At(1).destroyed = true;
    for (std::size_t i = 0; i < 4; ++i)
      SetVar(i, "x", static_cast<double>(i) * 10);
  }

  // Keys are positions, so self and other default to instances 0 and 2.
  RunOutcome RunIn(std::string_view text, std::size_t self = 0, std::size_t other = 2) {
    const CCode& code = Compile(text);
    RunOutcome outcome;
    outcome.ok = interpreter_.RunCode(InstanceRef{nullptr, static_cast<std::int32_t>(self)},
                                      InstanceRef{nullptr, static_cast<std::int32_t>(other)}, code,
                                      outcome.result);
    // The pending message is taken whether or not the run failed.
    outcome.error = interpreter_.Pending().message;
    return outcome;
  }
  void SetVar(std::size_t instance, std::string_view name, double value) {
    // Writes straight into the instance's list at flat index 0, bypassing the interpreter.
    room_.At(instance).variables.SetValue(vrun::VariableIdOf(name), 0, RValue::Real(value));
  }
  std::string VarOf(std::size_t instance, std::string_view name) {
    RValue value;
    if (!room_.At(instance).variables.GetValue(vrun::VariableIdOf(name), 0, value)) {
      return "missing";
    }
    return ValueText(value);
  }

  FakeRoom room_;
  Interpreter interpreter_{room_, functions_};
};

TEST_F(InterpreterRoomTest, WithVisitsLiveInstancesAndSetsSelfAndOther) {
  // Instance 1 is destroyed; instance 0 runs the code, instance 2 is its other.
  EXPECT_TRUE(RunIn("n = 0; with (all) { n = other.n + 1; tag = other.x }").ok);
  // Every body sees instance 0 as other, which the first body (instance 0 itself) set to 1.
  EXPECT_EQ(VarOf(0, "n"), "1");
  EXPECT_EQ(VarOf(2, "n"), "2");
  EXPECT_EQ(VarOf(3, "n"), "2");
  // The destroyed instance was never visited, so no n was written to it.
  EXPECT_EQ(VarOf(1, "n"), "missing");
  EXPECT_EQ(VarOf(2, "tag"), "0");  // other inside the with is the instance that ran it

  // Trace: the body runs on instance 0 (x 0, condition false), passes destroyed 1, then runs on 2,
  // where x 20 exceeds 10. There c = 20 lands on the runner, instance 0, and break ends the with
  // before instance 3.
  EXPECT_TRUE(RunIn("c = 0; with (all) if (x > 10) { other.c = x; break; }").ok);
  EXPECT_EQ(VarOf(0, "c"), "20");

  EXPECT_TRUE(RunIn("with (other) seen = other.x").ok);
  // with (other) runs on instance 2, and inside it other is the runner, instance 0, whose x is 0.
  EXPECT_EQ(VarOf(2, "seen"), "0");
  // Object 3 reaches only instance 3 because 1 is destroyed, and id 100003 is also instance 3. Id
  // 100001 names the destroyed instance, so its body is skipped without an error.
  EXPECT_TRUE(RunIn("with (3) k = 1; with (100003) m = 1; with (100001) m = 5").ok);
  EXPECT_EQ(VarOf(3, "k"), "1");
  EXPECT_EQ(VarOf(3, "m"), "1");
  EXPECT_EQ(VarOf(1, "m"), "missing");
}

TEST_F(InterpreterRoomTest, SelectorsReadTheFirstLiveInstanceAndWriteToEvery) {
  // Self is 2 and other is 0. Reads take the first live match: all gives instance 0 (x 0), object
  // 3 gives instance 3 since 1 is destroyed (30), and id 100002 gives 20.
  EXPECT_TRUE(RunIn("a = all.x; b = (3).x; c = (100002).x; d = other.x", 2, 0).ok);
  EXPECT_EQ(VarOf(2, "a"), "0");
  EXPECT_EQ(VarOf(2, "b"), "30");
  EXPECT_EQ(VarOf(2, "c"), "20");
  EXPECT_EQ(VarOf(2, "d"), "0");

  // Writes reach every live match and quietly skip both the destroyed instance 1 and the absent id
  // 100009.
  EXPECT_TRUE(RunIn("all.y = 1; (3).z = 2; (100001).w = 3; (100009).w = 4").ok);
  for (std::size_t i : {0u, 2u, 3u})
    EXPECT_EQ(VarOf(i, "y"), "1") << i;
  EXPECT_EQ(VarOf(1, "y"), "missing");
  EXPECT_EQ(VarOf(3, "z"), "2");
  EXPECT_EQ(VarOf(2, "z"), "missing");
  EXPECT_EQ(VarOf(1, "w"), "missing");

  const RunOutcome outcome = RunIn("v = (100001).x");
  // Reading through a destroyed instance's id fails, unlike the write above, which was quietly
  // skipped.
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "Unknown variable x");
}

}  // namespace
}  // namespace vrun
