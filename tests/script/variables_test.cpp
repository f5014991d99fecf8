// Variable lists: flat indices, arrays that grow exactly as written, the name table, and the
// saved form with damaged data.
#include "script/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "runner/stream.h"
#include "script/variable_names.h"

namespace vrun {
namespace {

// The first two ids given to user names, as the name-table tests show; ids below them serve as
// built-ins.
constexpr std::int32_t kA = 100000;
constexpr std::int32_t kB = 100001;

// Reads holds only when the element exists and equals expected; Missing holds when GetValue
// reports no element.
bool Reads(const CVariableList& list, std::int32_t id, std::int32_t flat, RValue expected) {
  RValue value;
  return list.GetValue(id, flat, value) && value == expected;
}
bool Missing(const CVariableList& list, std::int32_t id, std::int32_t flat) {
  RValue value;
  return !list.GetValue(id, flat, value);
}

// FlatIndex(0, 0) is 0, so a, a[0] and a[0,0] are one element, and writing it creates no rows.
TEST(VariableList, PlainValueIsElementZero) {
  CVariableList list;
  EXPECT_TRUE(Missing(list, kA, 0));
  list.SetValue(kA, 0, RValue::Real(1));
  list.SetValue(kA, FlatIndex(0, 0), RValue::Real(7));  // a[0] and a[0,0] are a
  EXPECT_TRUE(Reads(list, kA, 0, RValue::Real(7)));
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_TRUE(list.FindVariable(kA)->rows.empty());
}

// A variable's id lives in the padding behind its value: writing the value in any way the
// runtime does must leave it alone.
TEST(VariableList, WritingAVariablesValueKeepsItsId) {
  // The id uses a distinct byte pattern, so overwriting any part of it would show. The value is
  // then replaced by copy, by a real, by move and by std::swap.
  RVariable variable;
  variable.id = 0x7ABCDEF1;
  RValue text = RValue::String(RString("characters"));
  variable.value = text;
  variable.value = RValue::Real(-2.5);
  variable.value = std::move(text);
  RValue other = RValue::Real(4);
  std::swap(variable.value, other);
  EXPECT_EQ(variable.id, 0x7ABCDEF1);
  EXPECT_EQ(variable.value, RValue::Real(4));
  EXPECT_EQ(other, RValue::String(RString("characters")));
}

// Writing a[3] gives row 0 a length of exactly 4: a[1] reads as real 0 and a[4] is missing.
// FlatIndex(0, 3) equals 3, so a one-dimensional index is an index into row 0.
TEST(VariableList, OneDimensionalArrayGrowsToTheWrittenIndex) {
  CVariableList list;
  list.SetValue(kA, 0, RValue::Real(1));
  list.SetValue(kA, 3, RValue::Real(5));
  EXPECT_TRUE(Reads(list, kA, 1, RValue::Real(0)));  // inside the row, never written
  EXPECT_TRUE(Reads(list, kA, 3, RValue::Real(5)));
  EXPECT_TRUE(Missing(list, kA, 4));
  EXPECT_TRUE(Reads(list, kA, FlatIndex(0, 3), RValue::Real(5)));  // a[3] is a[0,3]
  EXPECT_TRUE(Reads(list, kA, 0, RValue::Real(1)));
  ASSERT_EQ(list.FindVariable(kA)->rows.size(), 1u);
  EXPECT_EQ(list.FindVariable(kA)->rows[0].size(), 4u);
}

// Writing [2,3] creates rows 0 to 2, and only row 2 gets elements (4 of them). [0,0] still reads 0
// because it is the plain value, while [1,0] is missing.
TEST(VariableList, TwoDimensionalArrayMakesRowsUpToTheWrittenOne) {
  CVariableList list;
  list.SetValue(kA, FlatIndex(2, 3), RValue::String("x"));
  const RVariable* a = list.FindVariable(kA);
  ASSERT_EQ(a->rows.size(), 3u);
  EXPECT_TRUE(a->rows[0].empty());
  EXPECT_TRUE(a->rows[1].empty());
  EXPECT_EQ(a->rows[2].size(), 4u);
  EXPECT_TRUE(Missing(list, kA, FlatIndex(1, 0)));  // row 1 has no elements
  EXPECT_TRUE(Reads(list, kA, FlatIndex(0, 0), RValue::Real(0)));
  EXPECT_TRUE(Reads(list, kA, FlatIndex(2, 0), RValue::Real(0)));
  EXPECT_TRUE(Reads(list, kA, FlatIndex(2, 3), RValue::String("x")));
  EXPECT_TRUE(Missing(list, kA, FlatIndex(2, 4)));
  EXPECT_TRUE(Missing(list, kA, FlatIndex(3, 0)));

  // Arrays never shrink: a shorter write leaves the longer rows alone.
  list.SetValue(kA, FlatIndex(0, 1), RValue::Real(2));
  // The write to [0,1] grows row 0 only, and the longer row 2 keeps its length.
  EXPECT_EQ(list.FindVariable(kA)->rows.size(), 3u);
  EXPECT_EQ(list.FindVariable(kA)->rows[2].size(), 4u);
}

// FlatIndex(31999, 31999) is the last valid element. kFlatIndexLimit, negatives and the int32
// extremes are refused: SetValue returns false and the read finds nothing.
TEST(VariableList, LargestIndicesWorkAndFlatIndicesBeyondAreRefused) {
  CVariableList list;
  const std::int32_t last = FlatIndex(31999, 31999);
  EXPECT_TRUE(list.SetValue(kA, last, RValue::Real(9)));
  EXPECT_TRUE(Reads(list, kA, last, RValue::Real(9)));
  for (std::int32_t flat : {kFlatIndexLimit, -1, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_FALSE(list.SetValue(kB, flat, RValue::Real(1))) << flat;
    EXPECT_TRUE(Missing(list, kA, flat)) << flat;
  }
  EXPECT_EQ(list.FindVariable(kB), nullptr);  // a refused write makes nothing
}

TEST(VariableList, ArrayIndexValuesAreRoundedAndChecked) {
  struct Case {
    RValue index;
    ArrayIndexError error;
    std::int32_t expected;
  } cases[] = {
      {RValue::Real(2.5), ArrayIndexError::None, 2},
      {RValue::Real(3.5), ArrayIndexError::None, 4},
      {RValue::Real(-0.4), ArrayIndexError::None, 0},
      {RValue::Real(31999.4), ArrayIndexError::None, 31999},
      {RValue::Real(31999.5), ArrayIndexError::TooLarge, 0},
      {RValue::Real(-0.6), ArrayIndexError::Negative, 0},
      {RValue::Real(1e300), ArrayIndexError::TooLarge, 0},
      {RValue::Real(-1e300), ArrayIndexError::Negative, 0},
      {RValue::Real(std::nan("")), ArrayIndexError::None, 0},
      {RValue::String("1"), ArrayIndexError::WrongType, 0},
  };
  for (const auto& c : cases) {
    // The index is only checked when no error is expected; on an error its value is not part of
    // the contract.
    std::int32_t index = -99;
    EXPECT_EQ(ToArrayIndex(c.index, index), c.error) << c.index.real;
    if (c.error == ArrayIndexError::None) {
      EXPECT_EQ(index, c.expected) << c.index.real;
    }
  }
  EXPECT_STREQ(ArrayIndexErrorMessage(ArrayIndexError::WrongType), "Wrong type of array index");
  EXPECT_STREQ(ArrayIndexErrorMessage(ArrayIndexError::Negative), "Negative array index");
  EXPECT_STREQ(ArrayIndexErrorMessage(ArrayIndexError::TooLarge), "Array index >= 32000");
}

TEST(VariableList, DeclareClearAndAssign) {
  CVariableList list;
  list.SetValue(kA, 0, RValue::Real(3));
  // Declare keeps an existing value, and for a new name (kB) it creates the real 0.
  list.Declare(kA);
  list.Declare(kB);
  EXPECT_TRUE(Reads(list, kA, 0, RValue::Real(3)));
  EXPECT_TRUE(Reads(list, kB, 0, RValue::Real(0)));

  list.SetValue(kA, FlatIndex(1, 2), RValue::String("s"));
  CVariableList copy;
  copy.SetValue(12345 + kA, 0, RValue::Real(1));
  // Assign drops the copy's own variable (the count ends at 2) and copies deeply: the later write
  // into list leaves "s" in the copy.
  copy.Assign(list);
  list.SetValue(kA, FlatIndex(1, 2), RValue::Real(0));
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_TRUE(Reads(copy, kA, FlatIndex(1, 2), RValue::String("s")));

  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_TRUE(Missing(list, kA, 0));
}

// The sample holds a string plain value, a one-dimensional element, a two-dimensional element and
// a built-in id, 7, below the user range.
CVariableList SampleList() {
  CVariableList list;
  list.SetValue(kA, 0, RValue::String("plain"));
  list.SetValue(kA, 2, RValue::Real(2.5));
  list.SetValue(kA, FlatIndex(3, 1), RValue::String("\xE9\x00z"));
  list.SetValue(kB, 0, RValue::Real(-1e300));
  list.SetValue(7, 0, RValue::Real(1));
  return list;
}

// The lists are compared position by position, so a load must also keep the variable order, and
// rows are compared element by element.
void ExpectSameLists(const CVariableList& a, const CVariableList& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (std::size_t i = 0; i < a.Count(); ++i) {
    const RVariable& x = a.Variables()[i];
    const RVariable& y = b.Variables()[i];
    EXPECT_EQ(x.id, y.id);
    EXPECT_EQ(x.value, y.value);
    EXPECT_EQ(x.rows, y.rows);
  }
}

TEST(VariableListStream, RoundTripKeepsOrderValuesAndRows) {
  CVariableList list = SampleList();
  CStream stream;
  list.SaveToStream(stream);
  stream.Seek(0);
  CVariableList loaded;
  // The load replaces this variable. Remaining() reaching 0 shows that the load reads exactly the
  // bytes the save wrote.
  loaded.SetValue(kB + 5, 0, RValue::Real(1));  // replaced by the load
  ASSERT_TRUE(loaded.LoadFromStream(stream));
  EXPECT_EQ(stream.Remaining(), 0u);
  ExpectSameLists(list, loaded);
}

// The layout is the marker 440, the variable count 1, then id, kind 0, real and string for the
// plain value. Then come the row count 1 and the row length 2, then kind, real and string for each
// element: 0/0/"" and 1/0/"q". Both fields are written whatever the kind.
TEST(VariableListStream, LayoutOfOneVariable) {
  CVariableList list;
  list.SetValue(kA, 1, RValue::String("q"));
  CStream stream;
  list.SaveToStream(stream);
  CStream expected;
  for (std::int32_t word : {440, 1, kA, 0})
    expected.WriteInteger(word);
  expected.WriteReal(0);
  expected.WriteString("");
  for (std::int32_t word : {1, 2, 0})
    expected.WriteInteger(word);
  expected.WriteReal(0);
  expected.WriteString("");
  expected.WriteInteger(1);
  expected.WriteReal(0);
  expected.WriteString("q");
  EXPECT_EQ(stream.Content(), expected.Content());
}

// Texts equal to the text at the same place of a list alike share its characters; any other
// text, a text past the end of that list or at another place, is a copy of its own.
TEST(VariableListStream, EqualTextsAtTheSamePlaceAreShared) {
  // The loaded text at index 0 equals alike's and shares its characters. Index 1 differs in
  // content, index 2 matches a text elsewhere in alike, and index 3 lies past alike's end, so each
  // of those three gets its own copy.
  CVariableList alike;
  alike.SetValue(kA, 0, RValue::String("same"));
  alike.SetValue(kB, 0, RValue::String("other"));
  alike.SetValue(7, 0, RValue::String("short"));
  CVariableList saved;
  saved.SetValue(kA, 0, RValue::String("same"));
  saved.SetValue(kB, 0, RValue::String("othe!"));  // same length, other characters
  saved.SetValue(7, 0, RValue::String("same"));    // equal to a text at another place
  saved.SetValue(8, 0, RValue::String("short"));   // past the end of the list alike
  CStream stream;
  saved.SaveToStream(stream);
  stream.Seek(0);
  CVariableList loaded;
  ASSERT_TRUE(loaded.LoadFromStream(stream, nullptr, &alike));
  ExpectSameLists(saved, loaded);
  const auto characters = [](const CVariableList& list, std::size_t at) {
    return list.Variables()[at].value.text.Data();
  };
  EXPECT_EQ(characters(loaded, 0), characters(alike, 0));
  for (std::size_t at : {1u, 2u})
    EXPECT_NE(characters(loaded, at), characters(alike, at)) << "variable " << at;
  EXPECT_NE(characters(loaded, 3), characters(alike, 2));

  // Changing or dropping the list alike leaves the loaded texts as they were.
  alike.SetValue(kA, 0, RValue::String("changed"));
  alike.Clear();
  // The loaded text keeps its characters after alike changes and is cleared.
  EXPECT_TRUE(Reads(loaded, kA, 0, RValue::String("same")));

  // A list loaded with itself as the list alike shares with its own former texts.
  stream.Seek(0);
  const char* before = characters(loaded, 0);
  // The list is its own alike here, so it must read its old texts while it replaces them; the
  // shared pointer stays the same.
  ASSERT_TRUE(loaded.LoadFromStream(stream, nullptr, &loaded));
  ExpectSameLists(saved, loaded);
  EXPECT_EQ(characters(loaded, 0), before);
}

// A marker other than 440 makes LoadFromStream return false and empty the list, whereas damaged
// data throws and keeps the list.
TEST(VariableListStream, WrongMarkerEmptiesTheList) {
  CStream stream;
  stream.WriteInteger(441);
  stream.Seek(0);
  CVariableList list = SampleList();
  EXPECT_FALSE(list.LoadFromStream(stream));
  EXPECT_EQ(list.Count(), 0u);
}

// Each damaged form throws and leaves the list as it was.
TEST(VariableListStream, DamagedDataIsRejectedWithoutChangingTheList) {
  CStream good;
  SampleList().SaveToStream(good);

  std::vector<Bytes> damaged;
  // These cut the saved form after 4, 8 and 20 bytes, and one byte before its end.
  for (std::size_t cut : {4ul, 8ul, 20ul, good.Size() - 1}) {
    damaged.emplace_back(good.Content().begin(), good.Content().begin() + cut);
  }
  // This builds one variable with the given kind and row sizes, followed by 1 MiB of zeros, so the
  // refusal comes from the checks and not from running out of bytes.
  auto variableWith = [](std::int32_t kind, std::int32_t rowCount, std::int32_t rowLength) {
    CStream s;
    for (std::int32_t word : {440, 1, kA, kind})
      s.WriteInteger(word);
    s.WriteReal(0);
    s.WriteString("");
    s.WriteInteger(rowCount);
    if (rowCount > 0) s.WriteInteger(rowLength);
    s.WriteBuffer(std::vector<std::uint8_t>(1 << 20).data(), 1 << 20);  // plenty of bytes
    return s.TakeContent();
  };
  damaged.push_back(variableWith(2, 0, 0));           // unknown kind
  damaged.push_back(variableWith(-1, 0, 0));          // unknown kind
  // 32001 rows and a 32001-long row exceed the 32000 that indices can reach.
  damaged.push_back(variableWith(0, 32001, 0));       // more rows than indices reach
  damaged.push_back(variableWith(0, 1, 32001));       // longer row than indices reach
  damaged.push_back(variableWith(0, 0x7FFFFFFF, 0));  // count beyond the data
  {
    CStream s;
    for (std::int32_t word : {440, 0x7FFFFFFF})
      s.WriteInteger(word);
    // A variable count of 0x7FFFFFFF is far more than the data holds.
    damaged.push_back(s.TakeContent());
  }

  // Each form must throw StreamError even after part of it has been read, and the variable set
  // beforehand must keep its value of 42.
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    CStream stream(damaged[i]);
    CVariableList list;
    list.SetValue(kA, 0, RValue::Real(42));
    EXPECT_THROW(list.LoadFromStream(stream), StreamError) << "case " << i;
    EXPECT_EQ(list.Count(), 1u) << "case " << i;
    EXPECT_TRUE(Reads(list, kA, 0, RValue::Real(42))) << "case " << i;
  }
}

// Given the ids the name table knows, a list naming another id is damaged.
TEST(VariableListStream, IdsOutsideTheKnownOnesAreDamaged) {
  CVariableList list;
  list.SetValue(3, 0, RValue::Real(1));
  list.SetValue(kA, 2, RValue::String("t"));
  CStream saved;
  list.SaveToStream(saved);
  struct Case {
    RKnownVariableIds known;
    bool loads;
  };
  // The first bound must exceed the highest built-in id (3 needs 4) and the second must exceed the
  // highest user id (kA needs kA + 1); failing either bound makes the list damaged.
  const Case cases[] = {
      {{4, kA + 1}, true},   // both known
      {{3, kA + 1}, false},  // built-in 3 not registered
      {{4, kA}, false},      // no user name met yet
  };
  for (const Case& c : cases) {
    CStream stream(saved.Content());
    CVariableList loaded;
    loaded.SetValue(kB, 0, RValue::Real(42));
    if (c.loads) {
      ASSERT_TRUE(loaded.LoadFromStream(stream, &c.known));
      ExpectSameLists(list, loaded);
    } else {
      EXPECT_THROW(loaded.LoadFromStream(stream, &c.known), StreamError);
      EXPECT_TRUE(Reads(loaded, kB, 0, RValue::Real(42)));
      EXPECT_EQ(loaded.Count(), 1u);
    }
  }
}

// A full 32000 × 32000 array must pass the load's size checks.
TEST(VariableListStream, LargestStoredArraysLoad) {
  CVariableList list;
  list.SetValue(kA, FlatIndex(31999, 31999), RValue::Real(1));
  CStream stream;
  list.SaveToStream(stream);
  stream.Seek(0);
  CVariableList loaded;
  ASSERT_TRUE(loaded.LoadFromStream(stream));
  ExpectSameLists(list, loaded);
}

// Built-ins are numbered from 0 in registration order. IdOf gives each new name the next user id
// from 100000 and returns the same id on repeat. Find returns -1 without registering, and
// FindBuiltin ignores user names.
TEST(VariableNames, BuiltinIdsComeFirstThenUserIdsFrom100000) {
  CVariableNameTable table;
  EXPECT_EQ(table.RegisterBuiltin("x"), 0);
  EXPECT_EQ(table.RegisterBuiltin("y"), 1);
  EXPECT_EQ(table.IdOf("x"), 0);
  EXPECT_EQ(table.IdOf("speed"), 100000);
  EXPECT_EQ(table.IdOf("hp"), 100001);
  EXPECT_EQ(table.IdOf("speed"), 100000);
  EXPECT_EQ(table.IdOf("Speed"), 100002);  // names are case-sensitive
  EXPECT_EQ(table.Find("never"), -1);
  EXPECT_EQ(table.IdOf("never"), 100003);
  EXPECT_EQ(table.FindBuiltin("speed"), -1);
  EXPECT_EQ(table.FindBuiltin("y"), 1);
}

// Unknown ids below 10000, negatives included, name a built-in placeholder, and those from 10000
// up name a user placeholder.
TEST(VariableNames, NamesOfIdsAndUnknownIds) {
  CVariableNameTable table;
  table.RegisterBuiltin("x");
  table.IdOf("score_extra");
  struct Case {
    std::int32_t id;
    const char* name;
  } cases[] = {
      {0, "x"},
      {1, "<unknown built-in variable>"},
      {-1, "<unknown built-in variable>"},
      {9999, "<unknown built-in variable>"},
      {10000, "<unknown variable>"},
      {99999, "<unknown variable>"},
      {100000, "score_extra"},
      {100001, "<unknown variable>"},
      {std::numeric_limits<std::int32_t>::max(), "<unknown variable>"},
      {std::numeric_limits<std::int32_t>::min(), "<unknown built-in variable>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(table.NameOf(c.id), c.name) << c.id;
}

// A repeated built-in name still gets its own id, but lookup finds the first. Registering past
// kMaxBuiltinVariables returns -1 and leaves the count at the maximum. The refused name can still
// become a user variable, taking kFirstUserVariableId because no user name exists yet.
TEST(VariableNames, AtMost500BuiltinsAndTheFirstOfTwinsWins) {
  CVariableNameTable table;
  EXPECT_EQ(table.RegisterBuiltin("twin"), 0);
  EXPECT_EQ(table.RegisterBuiltin("twin"), 1);
  EXPECT_EQ(table.FindBuiltin("twin"), 0);
  for (int i = 2; i < kMaxBuiltinVariables; ++i) {
    EXPECT_EQ(table.RegisterBuiltin("b" + std::to_string(i)), i);
  }
  EXPECT_EQ(table.RegisterBuiltin("one_too_many"), -1);
  EXPECT_EQ(table.BuiltinCount(), kMaxBuiltinVariables);
  EXPECT_EQ(table.IdOf("one_too_many"), kFirstUserVariableId);
}

}  // namespace
}  // namespace vrun
