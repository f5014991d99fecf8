// Constants: the built-in table's values and order, newest-first look-up, resources before
// constants, and the checked definition with its messages.
#include "script/constants.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "resources/extension_package.h"
#include "resources/game_data.h"

namespace vrun {
namespace {

// The list has 289 entries, starting at self and ending at ef_snow, with no name listed twice; a
// table filled from it has the same count.
TEST(Constants, BuiltinTableHoldsEveryConstantInOrderWithItsValue) {
  const auto builtins = BuiltinConstants();
  ASSERT_EQ(builtins.size(), 289u);
  EXPECT_EQ(builtins.front().name, "self");
  EXPECT_EQ(builtins.back().name, "ef_snow");

  std::set<std::string_view> names;
  for (const BuiltinConstant& constant : builtins) {
    // insert's second member is false when the name is already in the set, which catches a
    // duplicate.
    EXPECT_TRUE(names.insert(constant.name).second) << "listed twice: " << constant.name;
  }

  CConstantTable table;
  table.AddBuiltinConstants();
  EXPECT_EQ(table.Count(), 289u);
  // Several names share a value and each is its own entry: c_silver and c_ltgray, vk_enter and
  // vk_return, cr_arrow and cr_arrrow. The comparison is by equality, so pi must equal
  // std::numbers::pi exactly.
  struct Case {
    const char* name;
    double value;
  } cases[] = {
      {"self", -1},
      {"other", -2},
      {"all", -3},
      {"noone", -4},
      {"global", -5},
      {"local", -7},
      {"true", 1},
      {"false", 0},
      {"pi", std::numbers::pi},
      {"pr_trianglefan", 6},
      {"c_aqua", 16776960},
      {"c_orange", 4235519},
      {"c_silver", 12632256},
      {"c_ltgray", 12632256},
      {"bm_subtract", 3},
      {"bm_src_alpha_sat", 11},
      {"se_equalizer", 64},
      {"fa_center", 1},
      {"fa_bottom", 2},
      {"mb_any", -1},
      {"vk_enter", 13},
      {"vk_return", 13},
      {"vk_f1", 112},
      {"vk_f12", 123},
      {"vk_numpad0", 96},
      {"vk_numpad9", 105},
      {"vk_ralt", 165},
      {"ev_step", 3},
      {"ev_alarm", 2},
      {"ev_trigger", 11},
      {"ev_joystick1_button1", 21},
      {"ev_joystick1_button8", 28},
      {"ev_joystick2_button8", 43},
      {"ev_mouse_wheel_down", 61},
      {"ev_user0", 10},
      {"ev_user15", 25},
      {"ev_close_button", 30},
      {"ev_step_end", 2},
      {"dll_stdcall", 1},
      {"fa_archive", 32},
      {"cr_arrow", -2},
      {"cr_arrrow", -2},
      {"cr_size_nesw", -6},
      {"cr_size_all", -22},
      {"pt_shape_snow", 13},
      {"ps_change_motion", 2},
      {"ef_smokeup", 5},
      {"ef_snow", 11},
  };
  for (const Case& c : cases) {
    // Every listed name must be found, and its value must be a real.
    std::optional<RValue> value = table.FindConstant(c.name);
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(*value, RValue::Real(c.value)) << c.name;
  }
}

TEST(Constants, LookUpIsExactAndFindsTheLatestDefinition) {
  CConstantTable table;
  table.AddBuiltinConstants();
  // Look-up matches whole names exactly: a different case, a prefix and the empty name all miss.
  EXPECT_FALSE(table.FindConstant("C_RED").has_value());
  EXPECT_FALSE(table.FindConstant("c_re").has_value());
  EXPECT_FALSE(table.FindConstant("").has_value());

  table.AddConstant("c_red", RValue::Real(65280));
  EXPECT_EQ(*table.FindConstant("c_red"), RValue::Real(65280));
  // A second definition of the same name adds an entry rather than replacing one, so the count
  // goes from 289 to 291, and look-up returns the newest.
  table.AddConstant("c_red", RValue::String("later"));
  EXPECT_EQ(*table.FindConstant("c_red"), RValue::String("later"));
  EXPECT_EQ(table.Count(), 291u);

  // Clear drops the built-ins too, not only the added constants.
  table.Clear();
  EXPECT_FALSE(table.FindConstant("c_red").has_value());
  EXPECT_FALSE(table.FindConstant("self").has_value());
}

// FindNamedValue asks the resource look-up first, so a resource name wins over a constant:
// spr_player gives its resource index 4 rather than the constant 99, and c_red gives 0. Names the
// look-up misses fall back to the constant table, and a null look-up skips resources altogether.
TEST(Constants, ResourceNamesHideConstants) {
  CConstantTable table;
  table.AddBuiltinConstants();
  table.AddConstant("spr_player", RValue::Real(99));
  ResourceNameLookup resources = [](std::string_view name) -> std::optional<std::int32_t> {
    if (name == "spr_player") return 4;
    if (name == "c_red") return 0;
    return std::nullopt;
  };
  EXPECT_EQ(*FindNamedValue("spr_player", resources, table), RValue::Real(4));
  EXPECT_EQ(*FindNamedValue("c_red", resources, table), RValue::Real(0));
  EXPECT_EQ(*FindNamedValue("c_blue", resources, table), RValue::Real(16711680));
  EXPECT_EQ(*FindNamedValue("spr_player", nullptr, table), RValue::Real(99));
  // A name known to neither source gives an empty optional.
  EXPECT_FALSE(FindNamedValue("nothing", resources, table).has_value());
}

// Stands in for compiling and running a value text: a number, a quoted string, a constant's
// name, "<name> / <number>", or anything else fails.
class ConstantDefinitionTest : public ::testing::Test {
 protected:
  ConstantDefinitionTest() { table_.AddBuiltinConstants(); }

  // Evaluation tries quoted text first, then a split at the first " / " with both sides evaluated
  // recursively, then a number, and last a constant from table_. Because the last step reads
  // table_, a value can use constants defined before it: "MAX / 2" gives 10 / 2 = 5. Empty text
  // reaches FindConstant("") and fails.
  std::optional<RValue> Evaluate(std::string_view text) {
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing quote.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      return RValue::String(text.substr(1, text.size() - 2));
    }
    const std::size_t slash = text.find(" / ");
    if (slash != std::string_view::npos) {
      std::optional<RValue> left = Evaluate(text.substr(0, slash));
      std::optional<RValue> right = Evaluate(text.substr(slash + 3));
      if (!left || !right) return std::nullopt;
      return RValue::Real(left->real / right->real);
    }
    // Only the first character is checked, and std::stod reads what follows it.
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
      return RValue::Real(std::stod(std::string(text)));
    }
    return table_.FindConstant(text);
  }

  // Each definition goes through the table's checks with this fixture's evaluator and message
  // collector.
  bool Define(std::string_view name, std::string_view value) {
    return table_.DefineConstant(name, value, evaluate_, show_);
  }

  CConstantTable table_;
  std::vector<std::string> messages_;
  // Both callables capture this, so they can only be used while the fixture is alive.
  ConstantEvaluator evaluate_ = [this](std::string_view text) { return Evaluate(text); };
  ConstantMessageSink show_ = [this](std::string_view m) { messages_.emplace_back(m); };
};

// Names are trimmed of surrounding whitespace before they are stored, and a built-in such as c_red
// can be redefined.
TEST_F(ConstantDefinitionTest, DefinesFromEvaluatedValuesSeeingEarlierConstants) {
  EXPECT_TRUE(Define("MAX", "10"));
  EXPECT_TRUE(Define("HALF", "MAX / 2"));
  EXPECT_TRUE(Define("c_red", "65280"));
  EXPECT_TRUE(Define("greeting", "\"abcd\""));
  EXPECT_TRUE(Define(" \tpadded\r\n", "1"));
  EXPECT_TRUE(Define("_a1", "2"));
  EXPECT_TRUE(messages_.empty());

  EXPECT_EQ(*table_.FindConstant("HALF"), RValue::Real(5));
  EXPECT_EQ(*table_.FindConstant("c_red"), RValue::Real(65280));
  EXPECT_EQ(*table_.FindConstant("greeting"), RValue::String("abcd"));
  EXPECT_EQ(*table_.FindConstant("padded"), RValue::Real(1));
  EXPECT_FALSE(table_.FindConstant(" \tpadded\r\n").has_value());
}

// Each message puts the trimmed name between "Constant name " or "Value for constant " and "  is
// not valid.", so an all-blank name leaves three spaces. A name fails when it starts with a digit,
// contains a hyphen, a space or a byte above 127, or is empty after trimming. A value fails when
// the evaluator returns nothing.
TEST_F(ConstantDefinitionTest, RejectsBadNamesAndValuesWithTheirMessages) {
  struct Case {
    const char* name;
    const char* value;
    const char* message;
  } cases[] = {
      {"2x", "1", "Constant name 2x  is not valid."},
      {"a-b", "1", "Constant name a-b  is not valid."},
      {"a b", "1", "Constant name a b  is not valid."},
      {"", "1", "Constant name   is not valid."},
      {"  \t", "1", "Constant name   is not valid."},
      {"caf\xe9", "1", "Constant name caf\xe9  is not valid."},
      {" bad ", "unknown_name", "Value for constant bad  is not valid."},
      {"empty", "", "Value for constant empty  is not valid."},
  };
  const std::size_t before = table_.Count();
  for (const Case& c : cases) {
    messages_.clear();
    EXPECT_FALSE(Define(c.name, c.value)) << c.name;
    // Each failure reports exactly one message.
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_EQ(messages_[0], c.message);
  }
  // Failed definitions leave the table's size unchanged.
  EXPECT_EQ(table_.Count(), before);
}

// User constants stop at B, so C is never defined and only B's message appears. Extension
// constants go on past 9bad, through files and packages in order. E2 in the second file sees E1 =
// 1 and becomes 0.5, and the second package's E1 = 7 is then the newest.
TEST_F(ConstantDefinitionTest, UserConstantsStopAtTheFirstFailureExtensionsGoOn) {
  std::vector<CConstantDef> user = {{"A", "1"}, {"B", "nope"}, {"C", "3"}};
  EXPECT_FALSE(table_.DefineUserConstants(user, evaluate_, show_));
  EXPECT_TRUE(table_.FindConstant("A").has_value());
  EXPECT_FALSE(table_.FindConstant("C").has_value());
  EXPECT_EQ(messages_, std::vector<std::string>{"Value for constant B  is not valid."});

  messages_.clear();
  CExtensionPackage first;
  first.files.resize(2);
  first.files[0].constants = {{"E1", "1"}, {"9bad", "2"}};
  first.files[1].constants = {{"E2", "E1 / 2"}};
  CExtensionPackage second;
  second.files.resize(1);
  second.files[0].constants = {{"E1", "7"}};
  table_.DefineExtensionConstants({first, second}, evaluate_, show_);
  EXPECT_EQ(messages_, std::vector<std::string>{"Constant name 9bad  is not valid."});
  EXPECT_EQ(*table_.FindConstant("E2"), RValue::Real(0.5));
  EXPECT_EQ(*table_.FindConstant("E1"), RValue::Real(7));

  messages_.clear();
  // A successful user definition returns true and, being the newest, hides the extension's E1.
  EXPECT_TRUE(table_.DefineUserConstants({{"E1", "8"}}, evaluate_, show_));
  EXPECT_EQ(*table_.FindConstant("E1"), RValue::Real(8));
}

}  // namespace
}  // namespace vrun
