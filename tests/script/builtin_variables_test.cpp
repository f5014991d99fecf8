// Built-in variables: ids in registration order, access and index rules, the script
// arguments, the table's limit and the setters' value conversions.
#include "script/builtin_variables.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "script/variable_names.h"
#include "script/variables.h"

namespace vrun {
namespace {

// Each test gets a fresh variable table registered into a fresh name table, with the table's
// messages collected in messages_. The script argument slots live outside both tables, so the
// constructor and destructor zero them; without that, a value one test writes would show up in
// another test's reads.
class BuiltinVariablesTest : public ::testing::Test {
 protected:
  BuiltinVariablesTest() {
    // The sink is installed before registration so that anything registration reports is caught
    // too.
    table_.SetMessageSink([this](std::string_view m) { messages_.emplace_back(m); });
    registered_ = RegisterBuiltinVariables(table_, names_);
    ScriptArguments().fill(RValue::Real(0));
  }
  ~BuiltinVariablesTest() override { ScriptArguments().fill(RValue::Real(0)); }

  // Unknown or differently cased names give -1, which the accessors then treat as a bad id.
  std::int32_t Id(std::string_view name) const { return table_.FindBuiltinVariable(name); }
  // The output starts as a string, so a getter that succeeds without writing fails the equality
  // checks that follow. The read itself must succeed, with no instance given.
  RValue Get(std::string_view name, std::int32_t index = 0) const {
    RValue out = RValue::String("unset");
    EXPECT_TRUE(table_.BuiltinGet(nullptr, Id(name), index, out)) << name;
    return out;
  }
  // Unlike Get, the result comes back unchecked so that tests can assert a write was refused.
  bool Set(std::string_view name, std::int32_t index, const RValue& value) const {
    return table_.BuiltinSet(nullptr, Id(name), index, value);
  }

  CBuiltinVariableTable table_;
  CVariableNameTable names_;
  std::vector<std::string> messages_;
  bool registered_ = false;
};

// Both tables hand out ids 0 to 154 in the same order. Ids 0 to 50 are per-instance and ids from
// 51 on are global; argument0 to argument15 take the 16 ids from 53 to 68.
TEST_F(BuiltinVariablesTest, IdsFollowTheRegistrationOrderInBothTables) {
  EXPECT_TRUE(registered_);
  EXPECT_EQ(table_.Count(), 155);
  EXPECT_EQ(names_.BuiltinCount(), 155);
  struct Case {
    const char* name;
    std::int32_t id;
  } cases[] = {
      {"x", 0},
      {"y", 1},
      {"direction", 8},
      {"alarm", 15},
      {"sprite_index", 24},
      {"timeline_loop", 50},  // last per-instance variable
      {"argument_relative", 51},
      {"argument", 52},
      {"argument0", 53},
      {"argument15", 68},
      {"room", 69},
      {"instance_id", 82},
      {"background_blend", 104},
      {"view_object", 120},
      {"error_last", 153},
      {"vantor_version", 154},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Id(c.name), c.id) << c.name;
    EXPECT_EQ(names_.FindBuiltin(c.name), c.id) << c.name;
    EXPECT_EQ(names_.NameOf(c.id), c.name);
  }
  // Beyond the sampled cases, every id names the same variable in both tables.
  for (std::int32_t id = 0; id < table_.Count(); ++id) {
    EXPECT_EQ(names_.NameOf(id), table_.Entry(id)->name);
  }
  EXPECT_EQ(table_.Entry(0)->scope, BuiltinScope::Instance);
  EXPECT_EQ(table_.Entry(50)->scope, BuiltinScope::Instance);
  EXPECT_EQ(table_.Entry(51)->scope, BuiltinScope::Global);
  // Look-up is case-sensitive, and global is not one of the variables.
  EXPECT_EQ(Id("X"), -1);
  EXPECT_EQ(Id("global"), -1);
}

// One built-in name is already registered, so the name table's ids would run one ahead of the
// variable table's, and registration returns false.
TEST_F(BuiltinVariablesTest, RegisteringAfterOtherBuiltinNamesReportsMismatchedIds) {
  CBuiltinVariableTable table;
  CVariableNameTable names;
  names.RegisterBuiltin("something_else");
  EXPECT_FALSE(RegisterBuiltinVariables(table, names));
}

TEST_F(BuiltinVariablesTest, ReadOnlyVariablesRefuseWritesEvenWithASetter) {
  struct Case {
    const char* name;
    bool settable;
  } cases[] = {
      {"x", true},
      {"object_index", false},
      {"id", false},
      {"alarm", true},
      {"bbox_bottom", false},
      {"image_number", false},
      {"sprite_width", false},
      {"path_index", false},
      {"path_position", true},
      {"argument_relative", false},
      {"argument7", true},
      {"room", true},
      {"room_first", false},
      {"game_id", false},
      {"working_directory", false},
      {"instance_count", false},
      {"instance_id", false},
      {"room_speed", true},
      {"background_width", false},
      {"view_current", false},
      {"view_angle", true},
      {"mouse_x", false},
      {"mouse_button", true},
      {"fps", false},
      {"current_second", false},
      {"event_action", false},
      {"debug_mode", false},
      {"error_occurred", true},
      {"vantor_version", false},
  };
  // The setter accepts everything, so any refused write below comes from the entry's settable flag
  // alone.
  auto store = [](CInstance*, std::int32_t, const RValue&) { return true; };
  for (const Case& c : cases) {
    const std::int32_t id = Id(c.name);
    ASSERT_GE(id, 0) << c.name;
    EXPECT_EQ(table_.Entry(id)->settable, c.settable) << c.name;
    // argument7 is left out here because the argument slots already work without routines, so its
    // write would succeed.
    if (c.name != std::string_view("argument7")) {
      // Before the runtime fills the slots, reads give 0 and writes fail.
      EXPECT_EQ(Get(c.name), RValue::Real(0)) << c.name;
      EXPECT_FALSE(Set(c.name, 0, RValue::Real(1))) << c.name;
    }
    ASSERT_TRUE(table_.SetRoutines(c.name, nullptr, store));
    // Read-only entries refuse the write even though a setter is now installed.
    EXPECT_EQ(Set(c.name, 0, RValue::Real(1)), c.settable) << c.name;
  }
  EXPECT_FALSE(table_.SetRoutines("no_such_variable", nullptr, store));
  // 155 is one past the last id.
  EXPECT_FALSE(table_.SetRoutines(155, nullptr, store));
}

TEST_F(BuiltinVariablesTest, ArgumentsShareTheGameWideSlots) {
  // argument[3] and argument3 name the same slot in ScriptArguments().
  EXPECT_TRUE(Set("argument", 3, RValue::String("three")));
  EXPECT_EQ(Get("argument3"), RValue::String("three"));
  EXPECT_EQ(ScriptArguments()[3], RValue::String("three"));

  EXPECT_TRUE(Set("argument15", 0, RValue::Real(15)));
  EXPECT_EQ(Get("argument", 15), RValue::Real(15));

  // argument[16] and 2-dimensional indices are out of range and mean argument0.
  EXPECT_TRUE(Set("argument", 16, RValue::Real(7)));
  EXPECT_EQ(Get("argument0"), RValue::Real(7));
  // FlatIndex(1, 2) is a 2-dimensional index, so it reads argument0, which the write above set to
  // 7.
  EXPECT_EQ(Get("argument", FlatIndex(1, 2)), RValue::Real(7));
  EXPECT_EQ(Get("argument", -1), RValue::Real(7));

  // argumentN ignores its index.
  EXPECT_TRUE(Set("argument5", 9, RValue::Real(5)));
  EXPECT_EQ(ScriptArguments()[5], RValue::Real(5));
  // Slot 9 stays 0 because argument5 dropped its index of 9.
  EXPECT_EQ(ScriptArguments()[9], RValue::Real(0));
  EXPECT_EQ(Get("argument5", 3), RValue::Real(5));
}

// The index each kind of entry hands its routines.
std::int32_t seenIndex = -100;
// The getter writes the index it was handed both to seenIndex and to the result, so a test can see
// what the entry passed on.
bool RecordIndex(CInstance*, std::int32_t index, RValue& out) {
  seenIndex = index;
  out = RValue::Real(index);
  return true;
}

// Array entries pass in-range indices and replace out-of-range ones with 0: alarm passes 11 but
// not 12 or -3, view_xview passes 7 but not 9, and background_alpha passes 2 but not 8. Plain
// entries such as x and score pass 0 whatever they are given, and instance_id passes any index, -1
// included.
TEST_F(BuiltinVariablesTest, IndicesAreClampedIgnoredOrPassedAsTheEntrySays) {
  struct Case {
    const char* name;
    std::int32_t index;
    std::int32_t seen;
  } cases[] = {
      {"alarm", 11, 11},          {"alarm", 12, 0},
      {"alarm", -3, 0},           {"view_xview", 7, 7},
      {"view_xview", 9, 0},       {"background_alpha", 8, 0},
      {"background_alpha", 2, 2}, {"x", 3, 0},
      {"score", 32001, 0},        {"instance_id", 500, 500},
      {"instance_id", -1, -1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(table_.SetRoutines(c.name, &RecordIndex, nullptr));
    // The sentinel shows whether the getter was called at all.
    seenIndex = -100;
    EXPECT_EQ(Get(c.name, c.index), RValue::Real(c.seen)) << c.name << "[" << c.index << "]";
    EXPECT_EQ(seenIndex, c.seen);
  }
}

// The limit is 500 entries whatever their names, and going past it is reported through the sink.
TEST_F(BuiltinVariablesTest, TheTableHoldsAtMostFiveHundredEntries) {
  CBuiltinVariableTable table;
  std::vector<std::string> messages;
  table.SetMessageSink([&](std::string_view m) { messages.emplace_back(m); });
  for (std::int32_t i = 0; i < 500; ++i) {
    // Duplicate names are accepted, and each takes the next id.
    EXPECT_EQ(table.AddBuiltinVariable({"v"}), i);
  }
  EXPECT_TRUE(messages.empty());
  // The 501st add returns -1, leaves the count at 500 and sends exactly one message.
  EXPECT_EQ(table.AddBuiltinVariable({"one_too_many"}), -1);
  EXPECT_EQ(table.Count(), 500);
  EXPECT_EQ(messages, std::vector<std::string>{"INTERNAL ERROR: Adding too many variables"});
  EXPECT_EQ(table.FindBuiltinVariable("one_too_many"), -1);
  EXPECT_EQ(table.FindBuiltinVariable("v"), 0);  // the first of equal names

  RValue out;
  // Ids 500 and -1 lie outside the table, so both accessors fail.
  EXPECT_FALSE(table.BuiltinGet(nullptr, 500, 0, out));
  EXPECT_FALSE(table.BuiltinGet(nullptr, -1, 0, out));
  EXPECT_FALSE(table.BuiltinSet(nullptr, 500, 0, out));
}

// As the cases show, the integer conversion rounds halves to even (0.5 to 0, 1.5 and 2.5 to 2,
// -3.5 to -4) and clamps 1e300 to the int32 maximum. The boolean is false at 0.5 but true at 0.6,
// while error_occurred's conversion is already true at 0.5 and false at 0.49. All four conversions
// read a string as 0 without checking its kind.
TEST(BuiltinVariableValues, SettersConvertWithoutCheckingTheKind) {
  struct Case {
    RValue value;
    double real;
    std::int32_t integer;
    bool boolean;
    bool errorOccurred;
  } cases[] = {
      {RValue::Real(0.5), 0.5, 0, false, true},
      {RValue::Real(0.6), 0.6, 1, true, true},
      {RValue::Real(0.49), 0.49, 0, false, false},
      {RValue::Real(1.5), 1.5, 2, true, true},
      {RValue::Real(2.5), 2.5, 2, true, true},
      {RValue::Real(-3.5), -3.5, -4, false, false},
      {RValue::Real(1e300), 1e300, std::numeric_limits<std::int32_t>::max(), true, true},
      {RValue::String("abc"), 0, 0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuiltinRealOf(c.value), c.real);
    EXPECT_EQ(BuiltinIntegerOf(c.value), c.integer) << c.real;
    EXPECT_EQ(BuiltinBooleanOf(c.value), c.boolean) << c.real;
    EXPECT_EQ(ErrorOccurredOf(c.value), c.errorOccurred) << c.real;
  }
}

}  // namespace
}  // namespace vrun
