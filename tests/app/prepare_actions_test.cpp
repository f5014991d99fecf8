// Preparing actions: variable and code actions become code, arguments become constants or
// compiled expressions, functions are looked up by name, and a compile failure is reported at
// the action's place with the exact layout of the fatal error.
#include "app/prepare_actions.h"

#include <gtest/gtest.h>

#include "app/prepare_actions_game.h"
#include "script/fake_code_names.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

using testing::FakeCodeNames;

// The message a compile of `text` fails with, as the compiler formats it.
std::string CompilerMessage(const std::string& text, bool asExpression) {
  // The compile is expected to fail. The test compares against the compiler's own formatting
  // instead of writing the text out by hand.
  FakeCodeNames names;
  CCode code(text, asExpression);
  CompileError error;
  EXPECT_FALSE(code.Compile(names, names, error)) << text;
  return code.FormatError(error);
}

// The action is taken by value, prepared with the fake names, and expected to succeed. The failure
// text is printed if it does not.
CAction Prepared(CAction action) {
  FakeCodeNames names;
  std::string failure;
  EXPECT_TRUE(PrepareAction(action, names, names, failure)) << failure;
  return action;
}

TEST(PrepareActions, VariableAndCodeActionsBecomeCode) {
  const struct {
    std::int32_t kind;
    bool relative;
    const char* firstText;
    const char* expectedProgram;
  } cases[] = {
      {kActionVariable, true, "x", "x += 5"},
      {kActionVariable, false, "x", "x = 5"},
      {kActionCode, true, "y = x", "y = x"},
  };
  for (const auto& c : cases) {
    CAction action;
    action.kind = c.kind;
    action.executionType = kExecuteCode;
    action.relative = c.relative;
    action.argumentCount = 2;
    action.argumentTexts[0] = c.firstText;
    action.argumentTexts[1] = "5";
    const CAction prepared = Prepared(action);
    // After preparation the action is an ordinary code action with no arguments or text left. The
    // program carries the generated code: "+=" when relative and "=" otherwise.
    EXPECT_EQ(prepared.kind, kActionNormal);
    EXPECT_EQ(prepared.argumentCount, 0);
    EXPECT_EQ(prepared.codeText, "");
    EXPECT_EQ(prepared.executionType, kExecuteCode);
    ASSERT_NE(ActionCodeOf(prepared), nullptr);
    ASSERT_NE(ActionCodeOf(prepared)->program, nullptr);
    EXPECT_EQ(ActionCodeOf(prepared)->program->GetText(), c.expectedProgram);
  }
}

// A quoted or concatenated string, or a bare word, becomes a string constant. A string kind keeps
// its text literally. An expression that needs no variables is folded to a number. Kind 5 turns a
// lone name into the constant the fake names give it, and anything else into an expression.
TEST(PrepareActions, ArgumentsBecomeConstantsOrCompiledExpressions) {
  const struct {
    std::int32_t kind;
    const char* text;
    std::int32_t preparedKind;
    RValue constant;  // for constant arguments
  } cases[] = {
      {kArgumentStringOrExpression, "'abc'", kArgumentConstant, RValue::String("abc")},
      {kArgumentStringOrExpression, "\"a\" + \"b\"", kArgumentConstant, RValue::String("ab")},
      {kArgumentStringOrExpression, "abc", kArgumentConstant, RValue::String("abc")},
      {kArgumentString, "1 + 2", kArgumentConstant, RValue::String("1 + 2")},
      {kArgumentStringConstant, "x", kArgumentConstant, RValue::String("x")},
      {kArgumentExpression, "1 + 2", kArgumentConstant, RValue::Real(3)},
      {kArgumentExpression, "x + 1", kArgumentExpression, {}},
      {5, "obj_ball", kArgumentConstant, RValue::Real(3)},
      {5, "speed * 2", kArgumentExpression, {}},
  };
  CAction action;
  action.executionType = kExecuteFunction;
  action.functionName = "f";
  for (const auto& c : cases) {
    action.argumentCount = 1;
    action.argumentKinds[0] = c.kind;
    action.argumentTexts[0] = c.text;
    action.code = nullptr;
    const CAction prepared = Prepared(action);
    const CActionCode* code = ActionCodeOf(prepared);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(prepared.argumentKinds[0], c.preparedKind) << c.text;
    EXPECT_EQ(prepared.argumentTexts[0], "") << c.text;
    // An action that only calls a function has argument codes but no program.
    EXPECT_EQ(code->program, nullptr);
    if (c.preparedKind == kArgumentConstant) {
      EXPECT_EQ(code->argumentConstants[0], c.constant) << c.text;
      EXPECT_EQ(code->argumentCodes[0], nullptr) << c.text;
    } else {
      ASSERT_NE(code->argumentCodes[0], nullptr) << c.text;
      EXPECT_EQ(code->argumentCodes[0]->GetText(), c.text);
    }
  }
}

// Slots beyond argumentCount are left untouched, so their broken text causes no failure. Preparing
// an already prepared action gives an equal result.
TEST(PrepareActions, OnlyUsedArgumentSlotsArePreparedAndPreparingTwiceChangesNothing) {
  CAction action;
  action.argumentCount = 1;
  action.argumentKinds = {0, 0};
  action.argumentTexts[0] = "x";
  action.argumentTexts[1] = "1 +";  // unused: never compiled
  CAction prepared = Prepared(action);
  EXPECT_EQ(prepared.argumentTexts[1], "1 +");
  const CAction again = Prepared(prepared);
  EXPECT_EQ(again, prepared);
}

TEST(PrepareActions, FunctionsAreResolvedByNameAndMissingOnesReported) {
  const struct {
    const char* name;
    std::int32_t executionType;
    std::int32_t index;
    bool reported;
  } cases[] = {
      {"two", kExecuteFunction, 2, false}, {"no_such_function", kExecuteFunction, -1, true},
      {"", kExecuteFunction, -1, true},    {"no_such_function", kExecuteCode, -1, false},
      {"", kExecuteNothing, -1, false},
  };
  FakeCodeNames names;
  for (const auto& c : cases) {
    CAction action;
    action.functionName = c.name;
    action.executionType = c.executionType;
    // The index starts at 77 to show that it is always overwritten. It becomes -1 whenever the
    // name is not found, but a report is made only when the action executes a function.
    action.functionIndex = 77;
    bool reported = false;
    ResolveActionFunction(action, names, [&](const CAction& missing) {
      reported = true;
      EXPECT_EQ(UnresolvedFunctionMessage(missing.functionName),
                std::string("Failed to locate action function ") + c.name);
    });
    EXPECT_EQ(action.functionIndex, c.index) << c.name;
    EXPECT_EQ(reported, c.reported) << c.name;
  }
}

TEST(PrepareActions, CompileFailuresNameTheCodeActionOrTheArgument) {
  FakeCodeNames names;
  std::string failure;
  CAction code = MakeCodeAction("x = ;");
  EXPECT_FALSE(PrepareAction(code, names, names, failure));
  // The layout is the prefix, a carriage return, then the compiler's message.
  EXPECT_EQ(failure, "COMPILATION ERROR in code action\r" + CompilerMessage("x = ;", false));
  EXPECT_EQ(failure.substr(0, 56), "COMPILATION ERROR in code action\rError in code at line 1");

  CAction argument;
  argument.argumentCount = 2;
  argument.argumentKinds = {0, 0};
  argument.argumentTexts = {"1", "1 +"};
  EXPECT_FALSE(PrepareAction(argument, names, names, failure));
  // Argument numbers count from 0, so the second argument's failure is reported as argument 1. A
  // failed argument leaves the action without any code.
  EXPECT_EQ(failure, "COMPILATION ERROR in argument 1\r" + CompilerMessage("1 +", true));
  EXPECT_EQ(failure.substr(0, 52), "COMPILATION ERROR in argument 1\rError in expression:");
  EXPECT_EQ(argument.code, nullptr);
}

// Collects the errors shown while it lives.
class ShownErrors {
 public:
  // The collector installs its own handler and keeps the previous one to restore on destruction.
  // Fatal errors are marked with a suffix so the tests can check the flag.
  ShownErrors()
      : previous_(SetShowErrorHandler([this](std::string_view message, bool fatal) {
          shown_.push_back(std::string(message) + (fatal ? " [fatal]" : ""));
        })) {}
  ~ShownErrors() { SetShowErrorHandler(std::move(previous_)); }
  const std::vector<std::string>& Shown() const { return shown_; }

 private:
  RuntimeErrorHandler previous_;
  std::vector<std::string> shown_;
};

TEST(PrepareActions, ObjectStepReportsThePlaceOfTheFirstFailureAndStops) {
  ObjectTable objects;
  CObject player;
  player.EventSlot(kEventCreate, 0)->AddCodeAction("x = 1");
  CEvent& left = *player.EventSlot(kEventKeyboard, 37);
  left.AddCodeAction("x -= 4");
  left.AddCodeAction("x = ;");
  player.EventSlot(kEventDraw, 0)->AddCodeAction("also = ;");  // after the first failure
  // Slot 0 is empty, so the player is object 1.
  objects.slots = {std::nullopt, ObjectTable::Slot{"obj_player", player}};
  TriggerTable triggers;

  FakeCodeNames names;
  ShownErrors errors;
  EXPECT_FALSE(CompileObjectActions(objects, triggers, names, names));
  ASSERT_EQ(errors.Shown().size(), 1u);
  // Action numbers count from 1, and key 37 is shown as <Left>. Lines in the place are joined with
  // "\r\n", and the compile failure follows after a blank line.
  EXPECT_EQ(errors.Shown()[0],
            "FATAL ERROR in\r\naction number 2\r\nof Keyboard Event for <Left> Key\r\n"
            "for object obj_player:\r\n\r\nCOMPILATION ERROR in code action\r" +
                CompilerMessage("x = ;", false) + " [fatal]");
  const CObject& prepared = *objects.Get(1);
  EXPECT_NE(ActionCodeOf(prepared.OwnEvent(kEventCreate, 0)->actions[0]), nullptr);
  EXPECT_NE(ActionCodeOf(prepared.OwnEvent(kEventKeyboard, 37)->actions[0]), nullptr);
  // The Create and Keyboard actions before the failure were compiled. Preparation stopped at the
  // failure, so the Draw event's action was never compiled.
  EXPECT_EQ(ActionCodeOf(prepared.OwnEvent(kEventDraw, 0)->actions[0]), nullptr);
}

TEST(PrepareActions, TimeLineStepReportsTheMomentsStep) {
  TimeLineTable timeLines;
  CTimeLine intro;
  intro.AddMoment(0).event.AddCodeAction("x = 1");
  CAction bad;
  bad.executionType = kExecuteFunction;
  bad.functionName = "f";
  bad.argumentCount = 1;
  bad.argumentTexts[0] = "(";
  intro.AddMoment(30).event.actions = {bad};
  timeLines.slots = {TimeLineTable::Slot{"tl_intro", intro}};

  FakeCodeNames names;
  ShownErrors errors;
  EXPECT_FALSE(CompileTimeLineActions(timeLines, names, names));
  ASSERT_EQ(errors.Shown().size(), 1u);
  // The place gives the moment's time step, 30, rather than its position in the list. The argument
  // is counted from 0 while the action is counted from 1.
  EXPECT_EQ(errors.Shown()[0],
            "FATAL ERROR in\r\naction number 1\r\nat time step 30\r\nof time line tl_intro:"
            "\r\n\r\nCOMPILATION ERROR in argument 0\r" +
                CompilerMessage("(", true) + " [fatal]");

  // Moment index 1 is the one at step 30. Correcting its argument lets the whole time line compile
  // with no new error, and "f" then resolves to index 0 under the fake names.
  timeLines.Get(0)->moments[1].event.actions[0].argumentTexts[0] = "x";
  EXPECT_TRUE(CompileTimeLineActions(timeLines, names, names));
  EXPECT_EQ(errors.Shown().size(), 1u);
  EXPECT_EQ(timeLines.Get(0)->moments[1].event.actions[0].functionIndex, 0);
}

}  // namespace
}  // namespace vrun
