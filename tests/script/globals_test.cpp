// The global store: marks that grow instead of overflowing, reset, and the saved form.
#include "script/globals.h"

#include <gtest/gtest.h>

#include <limits>

#include "runner/stream.h"

namespace vrun {
namespace {

// Marks start at 10000, covering ids 100000 to 109999. Marking past the end grows the array to id
// - 99000 entries, leaving 1000 spare beyond the new mark. For example, 110000 gives 11000 and
// 250000 gives 151000, after which 120000 fits without growth.
TEST(GlobalStore, MarksGrowPastTheEndAndAreNeverReadOutOfRange) {
  CGlobalStore store;
  EXPECT_EQ(store.MarkCount(), 10000u);
  struct Case {
    std::int32_t id;
    std::size_t marksAfter;
  } cases[] = {
      {100000, 10000},   // first entry
      {109999, 10000},   // last entry
      {110000, 11000},   // one past the end: id - 99000 entries
      {250000, 151000},  // far past the end
      {120000, 151000},  // inside again
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(store.IsGlobalVar(c.id)) << c.id;
    store.MarkGlobalVar(c.id);
    EXPECT_TRUE(store.IsGlobalVar(c.id)) << c.id;
    EXPECT_EQ(store.MarkCount(), c.marksAfter) << c.id;
  }
  // 110001 lies inside the grown array but was never marked; ids past the end read false without
  // growing it, as the unchanged count below shows.
  EXPECT_FALSE(store.IsGlobalVar(110001));
  EXPECT_FALSE(store.IsGlobalVar(10'000'000));
  EXPECT_FALSE(store.IsGlobalVar(std::numeric_limits<std::int32_t>::max()));

  // Built-in and other non-user ids are never marked.
  for (std::int32_t id : {0, 499, 10000, 99999, -1, std::numeric_limits<std::int32_t>::min()}) {
    // Ids below 100000, negatives and the int32 minimum included, are ignored by MarkGlobalVar and
    // never read as marked.
    store.MarkGlobalVar(id);
    EXPECT_FALSE(store.IsGlobalVar(id)) << id;
  }
  EXPECT_EQ(store.MarkCount(), 151000u);
}

TEST(GlobalStore, ResetEmptiesTheListAndTheMarks) {
  CGlobalStore store;
  CVariableList& variables = store.Variables();
  variables.SetValue(100003, 0, RValue::Real(5));
  store.MarkGlobalVar(100003);
  store.MarkGlobalVar(200000);
  // Reset clears the list in place, so the reference taken above still names the live list. It
  // also drops the grown marks back to 10000.
  store.Reset();
  EXPECT_EQ(&store.Variables(), &variables);  // references stay valid
  EXPECT_EQ(variables.Count(), 0u);
  EXPECT_FALSE(store.IsGlobalVar(100003));
  EXPECT_EQ(store.MarkCount(), 10000u);
}

TEST(GlobalStore, SaveAndLoadRoundTrip) {
  CGlobalStore store;
  store.Variables().SetValue(100001, 0, RValue::String("g"));
  store.Variables().SetValue(100001, 5, RValue::Real(3));
  store.MarkGlobalVar(100001);
  store.MarkGlobalVar(115000);
  CStream stream;
  // The marks block holds 16000 entries because marking 115000 grew the array to 115000 - 99000;
  // the list has a row of 6 because index 5 was set.
  store.Save(stream);
  // marker, list (marker, count, id, value "g", row count, row length, 6 elements), marks
  EXPECT_EQ(stream.Size(), 4 + (4 + 4 + 4 + 17 + 4 + 4 + 6 * 16) + 4 + 16000 * 4u);

  CGlobalStore loaded;
  // A variable and a mark of its own, which Load must discard rather than merge with the saved
  // ones.
  loaded.Variables().SetValue(100009, 0, RValue::Real(1));
  loaded.MarkGlobalVar(100009);
  stream.Seek(0);
  ASSERT_TRUE(loaded.Load(stream));
  // Load reads exactly what Save wrote, with nothing left over.
  EXPECT_EQ(stream.Remaining(), 0u);
  EXPECT_EQ(loaded.MarkCount(), 16000u);
  EXPECT_TRUE(loaded.IsGlobalVar(100001));
  EXPECT_TRUE(loaded.IsGlobalVar(115000));
  EXPECT_FALSE(loaded.IsGlobalVar(100009));
  EXPECT_EQ(loaded.Variables().Count(), 1u);
  RValue value;
  ASSERT_TRUE(loaded.Variables().GetValue(100001, 5, value));
  EXPECT_EQ(value, RValue::Real(3));
}

TEST(GlobalStore, LoadingFewerMarksKeepsReadsInRange) {
  CStream stream;
  // Hand-built save: store marker 700, an empty list, a mark count of 2 and two booleans for ids
  // 100000 and 100001.
  stream.WriteInteger(700);
  CVariableList().SaveToStream(stream);
  stream.WriteInteger(2);
  stream.WriteBoolean(false);
  stream.WriteBoolean(true);
  stream.Seek(0);
  CGlobalStore store;
  ASSERT_TRUE(store.Load(stream));
  // The mark count comes from the stream; it is not raised back to 10000.
  EXPECT_EQ(store.MarkCount(), 2u);
  EXPECT_TRUE(store.IsGlobalVar(100001));
  EXPECT_FALSE(store.IsGlobalVar(100002));
  store.MarkGlobalVar(100005);  // grows again from the short array
  // Growth from the short array follows the same rule: 100005 - 99000 gives 1005.
  EXPECT_EQ(store.MarkCount(), 1005u);
  EXPECT_TRUE(store.IsGlobalVar(100005));
}

// Each damaged input must leave the store exactly as it was. Its own variable and mark stay, the
// original's never appear and the count stays 10000, so Load must read and check everything before
// replacing any state.
TEST(GlobalStore, WrongMarkerOrDamageLeavesTheStoreAlone) {
  CGlobalStore original;
  original.Variables().SetValue(100002, 0, RValue::Real(8));
  original.MarkGlobalVar(100002);
  CStream good;
  original.Save(good);

  std::vector<Bytes> inputs;
  {
    CStream s;
    s.WriteInteger(701);
    inputs.push_back(s.TakeContent());
  }
  // Dropping the last byte leaves the final mark incomplete.
  inputs.emplace_back(good.Content().begin(), good.Content().end() - 1);  // a mark cut short
  {
    CStream s;  // marks counted beyond the data
    s.WriteInteger(700);
    CVariableList().SaveToStream(s);
    s.WriteInteger(1000);
    inputs.push_back(s.TakeContent());
  }
  {
    CStream s;  // the list without its marker
    s.WriteInteger(700);
    // The store marker is right, but what follows is not the list's own marker.
    s.WriteInteger(439);
    s.WriteInteger(0);
    inputs.push_back(s.TakeContent());
  }

  for (std::size_t i = 0; i < inputs.size(); ++i) {
    CGlobalStore store;
    store.Variables().SetValue(100007, 0, RValue::Real(7));
    store.MarkGlobalVar(100007);
    CStream stream(inputs[i]);
    // Only a wrong store marker gives a plain false; every other damaged input throws StreamError.
    if (i == 0) {
      EXPECT_FALSE(store.Load(stream));
    } else {
      EXPECT_THROW(store.Load(stream), StreamError) << "case " << i;
    }
    EXPECT_TRUE(store.IsGlobalVar(100007)) << "case " << i;
    EXPECT_FALSE(store.IsGlobalVar(100002)) << "case " << i;
    EXPECT_EQ(store.MarkCount(), 10000u) << "case " << i;
    RValue value;
    EXPECT_TRUE(store.Variables().GetValue(100007, 0, value)) << "case " << i;
    EXPECT_EQ(store.Variables().Count(), 1u) << "case " << i;
  }
}

TEST(GlobalStore, GameWideStoreThroughTheFreeFunctions) {
  // The free functions share one game-wide store, so the test resets it at the start and at the
  // end to keep its state out of other tests.
  ResetGlobals();
  GlobalVariables().SetValue(100004, 0, RValue::Real(2));
  MarkGlobalVar(100004);
  EXPECT_TRUE(IsGlobalVar(100004));
  CStream stream;
  SaveGlobals(stream);
  ResetGlobals();
  EXPECT_FALSE(IsGlobalVar(100004));
  EXPECT_EQ(GlobalVariables().Count(), 0u);
  stream.Seek(0);
  ASSERT_TRUE(LoadGlobals(stream));
  EXPECT_TRUE(IsGlobalVar(100004));
  EXPECT_EQ(GlobalVariables().Count(), 1u);
  ResetGlobals();
}

}  // namespace
}  // namespace vrun
