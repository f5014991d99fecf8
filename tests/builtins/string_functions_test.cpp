// The conversion and string functions: 1-based positions, out-of-range and non-finite
// indices, number formatting and parsing, and the size limit on built strings.
#include <limits>

#include "builtins/arguments.h"
#include "builtins/builtin_harness.h"

namespace vrun {
namespace {

using testing::BuiltinHarness;

// Non-finite arguments are used to check how index, count and number conversions treat NaN and
// infinity.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Positions are 1-based. For string_copy and string_char_at, indices below 1 act as 1.
// string_delete with index 0 deletes nothing. string_insert at any position below 1, or at NaN,
// puts the text in front.
TEST(StringFunctions, Positions) {
  BuiltinHarness h;
  struct Case {
    const char* description;
    std::string actual;
    const char* expected;
  };
  // Every call runs while the array is built, before any check, so h.errors at the end covers all
  // of them.
  const Case cases[] = {
      {"copy middle", h.Text("string_copy", {"hello", 2, 3}), "ell"},
      {"copy from 0", h.Text("string_copy", {"hello", 0, 2}), "he"},
      {"copy negative count", h.Text("string_copy", {"hello", 2, -1}), ""},
      {"copy past end", h.Text("string_copy", {"hello", 6, 1}), ""},
      {"copy clipped", h.Text("string_copy", {"hello", 4, 100}), "lo"},
      {"copy rounded", h.Text("string_copy", {"hello", 1.5, 2.5}), "el"},
      {"copy nan index", h.Text("string_copy", {"hello", kNan, 2}), "he"},
      {"copy huge", h.Text("string_copy", {"hello", -1e300, 1e300}), "hello"},
      {"copy inf index", h.Text("string_copy", {"hello", kInf, 1}), ""},
      {"char at", h.Text("string_char_at", {"hello", 5}), "o"},
      {"char at past end", h.Text("string_char_at", {"hello", 9}), ""},
      {"char at below 1", h.Text("string_char_at", {"hello", -3}), "h"},
      {"delete clipped", h.Text("string_delete", {"hello", 2, 100}), "h"},
      {"delete middle", h.Text("string_delete", {"hello", 2, 2}), "hlo"},
      {"delete index 0", h.Text("string_delete", {"hello", 0, 2}), "hello"},
      {"delete past end", h.Text("string_delete", {"hello", 6, 2}), "hello"},
      {"delete count 0", h.Text("string_delete", {"hello", 1, 0}), "hello"},
      {"delete huge count", h.Text("string_delete", {"hello", 1, kInf}), ""},
      {"delete nan", h.Text("string_delete", {"hello", kNan, kNan}), "hello"},
      {"insert appends", h.Text("string_insert", {"X", "abc", 10}), "abcX"},
      {"insert one past end", h.Text("string_insert", {"X", "abc", 4}), "abcX"},
      {"insert at start", h.Text("string_insert", {"X", "abc", -5}), "Xabc"},
      {"insert before 2", h.Text("string_insert", {"X", "abc", 2}), "aXbc"},
      {"insert nan", h.Text("string_insert", {"X", "abc", kNan}), "Xabc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.description;
  EXPECT_TRUE(h.errors.empty());
}

// string_pos gives the 1-based position of the first match, or 0 for no match or an empty needle.
// string_count counts matches that do not overlap: "aaaa" holds two "aa", "aaa" one.
// string_replace_all does not rescan inserted text, so replacing a with aa in "aaa" ends at six
// a's. An empty search string leaves the text unchanged.
TEST(StringFunctions, SearchCountAndReplace) {
  BuiltinHarness h;
  EXPECT_EQ(h.Real("string_pos", {"", "abc"}), 0.0);
  EXPECT_EQ(h.Real("string_pos", {"c", "abcabc"}), 3.0);
  EXPECT_EQ(h.Real("string_pos", {"x", "abc"}), 0.0);
  EXPECT_EQ(h.Real("string_pos", {"abcd", "abc"}), 0.0);
  EXPECT_EQ(h.Real("string_count", {"aa", "aaaa"}), 2.0);
  EXPECT_EQ(h.Real("string_count", {"aa", "aaa"}), 1.0);
  EXPECT_EQ(h.Real("string_count", {"", "aaa"}), 0.0);
  EXPECT_EQ(h.Text("string_replace_all", {"aaa", "a", "aa"}), "aaaaaa");
  EXPECT_EQ(h.Text("string_replace_all", {"a-b-c", "-", ""}), "abc");
  EXPECT_EQ(h.Text("string_replace_all", {"aaaa", "aa", "b"}), "bb");
  EXPECT_EQ(h.Text("string_replace_all", {"abc", "", "x"}), "abc");
  EXPECT_EQ(h.Text("string_replace", {"a-b-c", "-", "+"}), "a+b-c");
  EXPECT_EQ(h.Text("string_replace", {"Abc", "a", "x"}), "Abc");  // case-sensitive
  EXPECT_EQ(h.Text("string_replace", {"abc", "", "x"}), "abc");
}

TEST(StringFunctions, CharactersAndCase) {
  BuiltinHarness h;
  // Only the low 8 bits of the code are kept: 321 = 256 + 65, and -191 + 256 = 65.
  EXPECT_EQ(h.Text("chr", {321}), "A");
  EXPECT_EQ(h.Text("chr", {-191}), "A");  // low 8 bits of the two's complement
  EXPECT_EQ(h.Text("chr", {64.5}), "@");  // rounded half to even: 64
  EXPECT_EQ(h.Text("chr", {65.5}), "B");  // and 66
  EXPECT_EQ(h.Text("chr", {0}), std::string(1, '\0'));
  EXPECT_EQ(h.Text("chr", {kNan}), std::string(1, '\0'));
  // ord reads the first byte as unsigned, so a byte above 127 gives a value above 127 rather than
  // a negative one.
  EXPECT_EQ(h.Real("ord", {"\xE9t\xE9"}), 233.0);
  EXPECT_EQ(h.Real("ord", {""}), 0.0);
  EXPECT_EQ(h.Real("ord", {65}), 0.0);  // a real counts as the empty string
  // Lengths count bytes. A real argument counts as the empty string and gives 0.
  EXPECT_EQ(h.Real("string_length", {"h\xE9llo"}), 5.0);
  EXPECT_EQ(h.Real("string_length", {12}), 0.0);
  // Only A-Z and a-z change case or count as letters; accented letters stay as they are.
  EXPECT_EQ(h.Text("string_upper", {"ab\xE9z1!"}), "AB\xE9Z1!");
  EXPECT_EQ(h.Text("string_lower", {"AB\xC9Z1!"}), "ab\xC9z1!");
  EXPECT_EQ(h.Text("string_letters", {"a1-B2\xE9_c"}), "aBc");
  EXPECT_EQ(h.Text("string_digits", {"a1-B2\xE9_c3"}), "123");
  EXPECT_EQ(h.Text("string_lettersdigits", {"a1-B2\xE9_c"}), "a1B2c");
}

// A count of 2.5 gives two copies. Negative and NaN counts give the empty string. An empty string
// repeated 1e300 times is still empty and reports no error.
TEST(StringFunctions, RepeatAndItsLimit) {
  BuiltinHarness h;
  EXPECT_EQ(h.Text("string_repeat", {"ab", 3}), "ababab");
  EXPECT_EQ(h.Text("string_repeat", {"ab", 2.5}), "abab");
  EXPECT_EQ(h.Text("string_repeat", {"ab", -1}), "");
  EXPECT_EQ(h.Text("string_repeat", {"ab", kNan}), "");
  EXPECT_EQ(h.Text("string_repeat", {"", 1e300}), "");
  EXPECT_TRUE(h.errors.empty());

  const std::string expected =
      "Error in function string_repeat(): the result would be longer than 268435456 characters.";
  // 134217729 copies of two characters is 268435458 characters, two over the 268435456 limit. Each
  // count gets a fresh harness, so exactly one error is expected per count. A refused call returns
  // the real 0.
  for (const double count : {1e300, kInf, 134217729.0}) {
    BuiltinHarness big;
    const RValue result = big.Call("string_repeat", {"ab", count});
    EXPECT_TRUE(result.IsReal() && result.real == 0.0) << count;
    ASSERT_EQ(big.errors.size(), 1u) << count;
    EXPECT_EQ(big.errors[0], expected);
  }
}

// Each of the 20000 a's would become 20000 b's, giving 400000000 characters. That is over the
// 268435456 limit string_repeat reports, so a real result and one error naming the function are
// expected.
TEST(StringFunctions, ReplaceAllRefusesAnOversizedResult) {
  BuiltinHarness h;
  const std::string text(20000, 'a');
  const std::string replacement(20000, 'b');  // 20000 x 20000 characters would be 400 MB
  const RValue result = h.Call("string_replace_all", {text, "a", replacement});
  EXPECT_TRUE(result.IsReal());
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_NE(h.errors[0].find("string_replace_all()"), std::string::npos);
}

// Surrounding whitespace, a leading sign, a bare leading or trailing dot and an exponent are all
// accepted. An underflow such as 1e-400 gives 0 silently, while an overflow such as 1e400 is an
// error. A real argument passes through unchanged.
TEST(StringFunctions, RealFromText) {
  BuiltinHarness h;
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"12.5", 12.5}, {"1e3", 1000}, {"", 0},   {"  ", 0},      {"\t\r\n", 0}, {" -4 ", -4},
      {"+2.5", 2.5},  {".5", 0.5},   {"5.", 5}, {"1E-2", 0.01}, {"-0", 0},     {"1e-400", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(h.Real("real", {c.text}), c.expected) << c.text;
  EXPECT_EQ(h.Real("real", {7}), 7.0);
  EXPECT_TRUE(h.errors.empty());

  // Each bad text gets its own harness, so the single error can be matched to that text.
  for (const char* bad : {"abc", "1,5", "0x10", "inf", "nan", "1e", "--1", "1 2", ".", "1e400"}) {
    BuiltinHarness failing;
    EXPECT_EQ(failing.Real("real", {bad}), 0.0) << bad;
    ASSERT_EQ(failing.errors.size(), 1u) << bad;
    EXPECT_EQ(failing.errors[0], "Error in function real().");
  }
}

// Whole values print with no decimals, even 1e20. Other values are rounded to 10 significant
// digits first, then to two decimals with halves away from zero. A negative value that rounds to
// zero loses its sign ("0.00"). The non-whole 12345678901.5 comes out in E form.
TEST(StringFunctions, StringOfReals) {
  BuiltinHarness h;
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {3, "3"},
      {-0.0, "0"},
      {-12, "-12"},
      {1e15, "1000000000000000"},
      {1.0 / 3.0, "0.33"},
      {2.5, "2.50"},
      {0.1 + 0.2, "0.30"},
      {-0.001, "0.00"},
      {-1.5, "-1.50"},
      {0.125, "0.13"},  // decimal halves round away from zero
      {1.005, "1.01"},  // 10 significant digits first: 1.005000000
      {99.999, "100.00"},
      {123456.789, "123456.79"},
      {12345678901.5, "1.23456789E10"},
      {-12345678901.5, "-1.23456789E10"},
      {1e20, "100000000000000000000"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {kNan, "nan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(h.Text("string", {c.value}), c.expected) << c.value;
  EXPECT_EQ(h.Text("string", {"as is"}), "as is");
}

// string_format(value, width, decimals) pads on the left to the width and never cuts a longer
// result. Negative decimals act as 0. With 0 decimals, 2.5 rounds away from zero to 3. Twenty
// decimals show the double's exact digits. Text arguments come back unchanged.
TEST(StringFunctions, StringFormat) {
  BuiltinHarness h;
  EXPECT_EQ(h.Text("string_format", {3.14159, 8, 3}), "   3.142");
  EXPECT_EQ(h.Text("string_format", {3.14159, 0, 0}), "3");
  EXPECT_EQ(h.Text("string_format", {-2.5, 6, 1}), "  -2.5");
  EXPECT_EQ(h.Text("string_format", {2.5, 0, 0}), "3");
  EXPECT_EQ(h.Text("string_format", {12345, 2, 2}), "12345.00");
  EXPECT_EQ(h.Text("string_format", {1.0 / 3.0, 0, 20}), "0.33333333333333331500");
  EXPECT_EQ(h.Text("string_format", {7, 3, -4}), "  7");
  EXPECT_EQ(h.Text("string_format", {"text", 10, 2}), "text");
  EXPECT_EQ(h.Text("string_format", {1e20, 0, 1}), "100000000000000000000.0");
  EXPECT_EQ(h.Text("string_format", {kNan, 4, 2}), " nan");
  EXPECT_TRUE(h.errors.empty());

  // A width of 1e12 is refused with one error and a real result rather than building the padding.
  const RValue huge = h.Call("string_format", {1, 1e12, 0});
  EXPECT_TRUE(huge.IsReal());
  EXPECT_EQ(h.errors.size(), 1u);
}

}  // namespace
}  // namespace vrun
