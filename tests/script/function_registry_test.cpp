// The built-in function table: registration checks, lookup by name, argument counts, calls,
// and the family order of function indices.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtins/register_all.h"
#include "script/function_registry.h"

namespace vrun {
namespace {

// Always yields real 7 whatever the arguments, so a result of 7 shows which entry a call reached.
void ReturnsSeven(const BuiltinCall&, RValue& result) {
  result = RValue::Real(7);
}
// Echoes the argument count it was handed, so a test can see the count that reached the routine.
void ReturnsCount(const BuiltinCall& call, RValue& result) {
  result = RValue::Real(call.argumentCount);
}
// Writes nothing, which lets the call test show what the result holds before a routine runs.
void LeavesResult(const BuiltinCall&, RValue&) {}

// Each refusal has its own outcome. The name limit is 64 characters, so 65 is refused. Fixed
// counts run from 0 to 16, so 17 and -2 are refused. A null routine is refused too.
TEST(FunctionRegistry, RegistrationChecksEveryEntry) {
  FunctionTable table;
  EXPECT_EQ(table.Register("seven", ReturnsSeven, 0), RegisterOutcome::Registered);
  EXPECT_EQ(table.Register("count", ReturnsCount, kAnyArgumentCount), RegisterOutcome::Registered);
  EXPECT_EQ(table.Register("sixteen", ReturnsCount, 16), RegisterOutcome::Registered);

  // A second entry under a used name is refused even with another routine and count; the name
  // alone decides.
  EXPECT_EQ(table.Register("seven", ReturnsCount, 1), RegisterOutcome::DuplicateName);
  EXPECT_EQ(table.Register("", ReturnsSeven, 0), RegisterOutcome::EmptyName);
  EXPECT_EQ(table.Register(std::string(65, 'f'), ReturnsSeven, 0), RegisterOutcome::NameTooLong);
  EXPECT_EQ(table.Register(std::string(64, 'f'), ReturnsSeven, 0), RegisterOutcome::Registered);
  EXPECT_EQ(table.Register("none", nullptr, 0), RegisterOutcome::NoRoutine);
  EXPECT_EQ(table.Register("many", ReturnsSeven, 17), RegisterOutcome::BadArgumentCount);
  EXPECT_EQ(table.Register("minus", ReturnsSeven, -2), RegisterOutcome::BadArgumentCount);
  // Four were accepted: seven, count, sixteen and the 64-character name.
  EXPECT_EQ(table.Size(), 4);  // refused entries take no index
}

TEST(FunctionRegistry, LookupAndArgumentCounts) {
  FunctionTable table;
  table.Register("seven", ReturnsSeven, 0);
  table.Register("count", ReturnsCount, kAnyArgumentCount);
  table.Register("leaves", LeavesResult, 2);

  // Indices follow registration order from 0.
  EXPECT_EQ(table.Find("seven"), 0);
  EXPECT_EQ(table.Find("count"), 1);
  EXPECT_EQ(table.Find("leaves"), 2);
  EXPECT_EQ(table.Find("Seven"), -1);  // names match exactly
  EXPECT_EQ(table.Find("seve"), -1);
  EXPECT_EQ(table.Find(""), -1);

  EXPECT_EQ(table.ArgumentCount(0), 0);
  EXPECT_EQ(table.ArgumentCount(1), kAnyArgumentCount);
  EXPECT_EQ(table.ArgumentCount(2), 2);
  // Indices outside the table, the script and extension bases included, report kNoArgumentCount
  // instead of failing.
  for (const int outside : {-1, 3, kScriptIndexBase, kExtensionIndexBase}) {
    EXPECT_EQ(table.ArgumentCount(outside), kNoArgumentCount) << outside;
  }
}

TEST(FunctionRegistry, CallsStartFromRealZero) {
  FunctionTable table;
  table.Register("seven", ReturnsSeven, 0);
  table.Register("count", ReturnsCount, kAnyArgumentCount);
  table.Register("leaves", LeavesResult, 0);
  // The slots are sized for the largest call; the count field, not the array, tells a routine how
  // many are in use.
  RValue slots[kMaxCallArguments];
  EXPECT_EQ(table.Call(0, BuiltinCall{nullptr, nullptr, 0, slots}), RValue::Real(7));
  EXPECT_EQ(table.Call(1, BuiltinCall{nullptr, nullptr, 3, slots}), RValue::Real(3));
  // The result starts as real 0, so a routine that writes nothing yields 0.
  EXPECT_EQ(table.Call(2, BuiltinCall{nullptr, nullptr, 0, slots}), RValue::Real(0));
  // An index with no entry also yields real 0 rather than failing.
  EXPECT_EQ(table.Call(99, BuiltinCall{nullptr, nullptr, 0, slots}), RValue::Real(0));
}

TEST(FunctionRegistry, FamiliesRegisterInTheirFixedOrder) {
  const BuiltinFunctionDef math[] = {{"round", ReturnsSeven, 1}, {"sqrt", ReturnsSeven, 1}};
  const BuiltinFunctionDef strings[] = {{"string_length", ReturnsSeven, 1}};
  const BuiltinFunctionDef actions[] = {{"action_move", ReturnsSeven, 2}};
  const BuiltinFunctionDef sound[] = {{"sound_play", ReturnsSeven, 1}, {"round", ReturnsSeven, 1}};
  // Listed out of order on purpose: the family number decides, tables of one family keep
  // the order given.
  const FamilyTable families[] = {
      {FunctionFamily::Sound, sound},
      {FunctionFamily::MathAndStrings, math},
      {FunctionFamily::Actions, actions},
      {FunctionFamily::MathAndStrings, strings},
  };
  // Expected order: Actions first, then both MathAndStrings tables in the order listed (math
  // before strings), then Sound, whatever order the array gives.
  FunctionTable table;
  const std::vector<std::string> problems = RegisterFamilies(table, families);
  EXPECT_EQ(table.Find("action_move"), 0);
  EXPECT_EQ(table.Find("round"), 1);
  EXPECT_EQ(table.Find("sqrt"), 2);
  EXPECT_EQ(table.Find("string_length"), 3);
  // The Sound table's duplicate round is refused without taking an index, so sound_play comes
  // straight after string_length at 4.
  EXPECT_EQ(table.Find("sound_play"), 4);
  ASSERT_EQ(problems.size(), 1u);
  // A refused entry becomes one problem text naming the function, and registration carries on past
  // it.
  EXPECT_EQ(problems[0], "round: name registered twice");
}

TEST(FunctionRegistry, AllBuiltinsRegisterCleanly) {
  FunctionTable table;
  // Every problem becomes a test failure, so the real tables must register without a single
  // refusal.
  const std::vector<std::string> problems = RegisterAllBuiltins(table);
  for (const std::string& problem : problems)
    ADD_FAILURE() << problem;

  // The mathematics and strings family, in its own order, with its counts.
  const struct {
    const char* name;
    int count;
  } expected[] = {
      {"is_real", 1},
      {"random", 1},
      {"irandom_range", 2},
      {"random_get_seed", 0},
      {"randomize", 0},
      {"arctan2", 2},
      {"logn", 2},
      {"min", -1},
      {"min3", 3},
      {"choose", -1},
      {"string_format", 3},
      {"string_copy", 3},
      {"string_insert", 3},
      {"string_count", 2},
      {"point_direction", 4},
      {"lengthdir_y", 2},
  };
  // Starting at -1 lets the first name sit at any index; after that each index must be strictly
  // larger than the one before, which checks order but not adjacency.
  int previous = -1;
  for (const auto& function : expected) {
    const int index = table.Find(function.name);
    ASSERT_GE(index, 0) << function.name;
    EXPECT_GT(index, previous) << function.name << " is out of order";
    EXPECT_EQ(table.ArgumentCount(index), function.count) << function.name;
    previous = index;
  }
  // The gap of 62 pins the family's span at 63 entries from is_real to lengthdir_y inclusive, so
  // adding or removing one between them fails here.
  EXPECT_EQ(table.Find("lengthdir_y") - table.Find("is_real"), 62);

  std::set<std::string> names;
  // Walks every index below Size: each entry needs a unique name and a non-null routine.
  for (int i = 0; i < table.Size(); ++i) {
    const BuiltinFunctionEntry* entry = table.Entry(i);
    EXPECT_TRUE(names.insert(entry->name).second) << entry->name;
    EXPECT_NE(entry->routine, nullptr);
  }
}

}  // namespace
}  // namespace vrun
