// The error reporting path: the settings' effect on the window, fatality and the game's end;
// the log file; the last error; the "ERROR in" texts; and the route from a failing run of code
// through the installed reporter.
#include "script/error_reporting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runner/scratch_folder.h"
#include "script/interpreter_test_support.h"

namespace vrun {
namespace {

using testing_support::CurrentFolderGuard;
using testing_support::ReadTextFile;
using testing_support::ScratchFolder;
using testing_support::WriteTextFile;

// One call to the window, holding the text and whether an Ignore choice was offered.
struct ShownError {
  std::string message;
  bool allowIgnore = false;
};

// Records what it was asked and gives the answer the test chose.
class FakeErrorWindow final : public IErrorWindow {
 public:
  // The window keeps a reference to the caller's vector, which must outlive it.
  FakeErrorWindow(std::vector<ShownError>& shown, ErrorAnswer answer)
      : shown_(shown), answer_(answer) {}
  ErrorAnswer Show(std::string_view message, bool allowIgnore) override {
    shown_.push_back({std::string(message), allowIgnore});
    return answer_;
  }

 private:
  std::vector<ShownError>& shown_;
  ErrorAnswer answer_;
};

// A reporter over a fake window, counting the calls of its hooks.
struct ReporterFixture {
  // Members are destroyed in reverse order, so reporter and the window it owns go before the
  // vector and counters that their callbacks write to.
  explicit ReporterFixture(CErrorSettings settings, ErrorAnswer answer = ErrorAnswer::Ignore)
      : reporter(settings, std::make_unique<FakeErrorWindow>(shown, answer)) {
    // Counts how often the reporter asks for input to be cleared; the fatal hook counts game ends.
    reporter.SetClearInput([this] { ++inputClears; });
    reporter.SetFatalHook([this] { ++fatalEnds; });
  }

  std::vector<ShownError> shown;
  int inputClears = 0;
  int fatalEnds = 0;
  CErrorReporter reporter;
};

// The cases below show the meaning of the fields: the first shows the window, the second writes
// the log file, and the third makes every error fatal.
constexpr CErrorSettings kShow{true, false, false};
constexpr CErrorSettings kShowAbortAll{true, false, true};
constexpr CErrorSettings kSilent{false, false, false};
constexpr CErrorSettings kSilentAbortAll{false, false, true};

// Ignore is offered only when neither the caller nor the settings make the error fatal. The error
// is fatal when the player aborts, when the caller passes true, or when the settings abort on
// every error, and the last two hold even when no window is shown. Input is cleared once per
// report in every case.
TEST(ErrorReporting, SettingsAndAnswerDecideWhatIsShownAndWhatEndsTheGame) {
  struct Case {
    const char* name;
    CErrorSettings settings;
    bool callerFatal;
    ErrorAnswer answer;
    bool expectShown;
    bool expectIgnoreOffered;
    bool expectFatal;
  };
  const Case cases[] = {
      {"ignored", kShow, false, ErrorAnswer::Ignore, true, true, false},
      {"aborted by the player", kShow, false, ErrorAnswer::Abort, true, true, true},
      {"fatal from the caller", kShow, true, ErrorAnswer::Abort, true, false, true},
      {"abort on errors", kShowAbortAll, false, ErrorAnswer::Ignore, true, false, true},
      {"not shown", kSilent, false, ErrorAnswer::Abort, false, false, false},
      {"not shown, fatal", kSilent, true, ErrorAnswer::Ignore, false, false, true},
      {"not shown, abort on errors", kSilentAbortAll, false, ErrorAnswer::Ignore, false, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReporterFixture fixture(c.settings, c.answer);
    fixture.reporter.ShowError("Something failed.", c.callerFatal);

    ASSERT_EQ(fixture.shown.size(), c.expectShown ? 1u : 0u);
    if (c.expectShown) {
      EXPECT_EQ(fixture.shown[0].message, "Something failed.");
      EXPECT_EQ(fixture.shown[0].allowIgnore, c.expectIgnoreOffered);
    }
    EXPECT_EQ(fixture.inputClears, 1);
    // The last error is recorded whether or not anything was displayed.
    EXPECT_TRUE(fixture.reporter.LastError().occurred);
    EXPECT_EQ(fixture.reporter.LastError().text, "Something failed.");
    EXPECT_EQ(fixture.reporter.Aborting(), c.expectFatal);
    EXPECT_EQ(fixture.fatalEnds, c.expectFatal ? 1 : 0);
  }
}

// Once a report is fatal, later ShowError and ReportRuntimeError calls change nothing: no window,
// no new last error, no further input clear or fatal hook.
TEST(ErrorReporting, ReportsAfterAFatalOneAreDropped) {
  ReporterFixture fixture(kShow);
  fixture.reporter.ShowError("first", true);
  fixture.reporter.ShowError("second", false);
  fixture.reporter.ReportRuntimeError("third", false);

  ASSERT_EQ(fixture.shown.size(), 1u);
  EXPECT_EQ(fixture.reporter.LastError().text, "first");
  EXPECT_EQ(fixture.inputClears, 1);
  EXPECT_EQ(fixture.fatalEnds, 1);
}

// The action index counts from 0 but is printed from 1. A step event names its event and object,
// while a time line moment names its time step and time line. Without a context the message goes
// out as given, and the FATAL prefix is added only inside a context.
TEST(ErrorReporting, RuntimeErrorsAreWrappedInTheRunningAction) {
  CActionErrorContext step;
  step.eventType = 3;
  step.eventNumber = 0;
  step.actionIndex = 1;
  step.objectName = "obj_player";
  step.eventName = "Step Event";
  CActionErrorContext moment;
  moment.eventType = kTimeLineEventType;
  moment.eventNumber = 40;
  moment.actionIndex = 0;
  moment.objectName = "obj_player";
  moment.timeLineName = "tl_intro";

  struct Case {
    std::optional<CActionErrorContext> context;
    bool fatal;
    std::string expected;
  };
  const Case cases[] = {
      {step, false,
       "ERROR in\r\naction number 2\r\nof Step Event\r\nfor object obj_player:\r\n\r\nOops."},
      {step, true,
       "FATAL ERROR in\r\naction number 2\r\nof Step Event\r\nfor object obj_player:\r\n\r\n"
       "Oops."},
      {moment, false,
       "ERROR in\r\naction number 1\r\nat time step 40\r\nof time line tl_intro:\r\n\r\nOops."},
      {std::nullopt, false, "Oops."},
      {std::nullopt, true, "Oops."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ReporterFixture fixture(kShow);
    // The source is asked during the report and c outlives that call, so capturing by reference
    // holds.
    fixture.reporter.SetContextSource([&c] { return c.context; });
    fixture.reporter.ReportRuntimeError("Oops.", c.fatal);
    ASSERT_EQ(fixture.shown.size(), 1u);
    EXPECT_EQ(fixture.shown[0].message, c.expected);
    EXPECT_EQ(fixture.reporter.LastError().text, c.expected);
  }
}

// The printed number is the index plus one, 2147483648, which needs more than 32 bits; the check
// shows the count does not wrap.
TEST(ErrorReporting, TheLargestActionIndexStillCountsUp) {
  CActionErrorContext context;
  context.actionIndex = INT32_MAX;
  context.eventName = "Create Event";
  context.objectName = "obj";
  EXPECT_NE(FormatActionError(context, "m", false).find("action number 2147483648\r\n"),
            std::string::npos);
}

constexpr CErrorSettings kLogOnly{false, true, false};

// Each log entry ends with three CR LF pairs, and a CR inside the text is written unchanged. A
// reporter's first write replaces any file left from before, its later writes append, and a
// reporter whose settings don't log leaves the file alone.
TEST(ErrorReporting, TheFirstReportOfARunReplacesTheLogAndLaterOnesAppend) {
  ScratchFolder folder;
  CurrentFolderGuard inFolder(folder.Path());
  WriteTextFile(kErrorLogFileName, "left over from an earlier run\r\n");

  ReporterFixture run(kLogOnly);
  run.reporter.ShowError("first", false);
  run.reporter.ShowError("second\rline two", false);
  EXPECT_TRUE(run.shown.empty());
  // The first entry emptied the stale file and the second appended to it.
  EXPECT_EQ(ReadTextFile(kErrorLogFileName), "first\r\n\r\n\r\nsecond\rline two\r\n\r\n\r\n");

  ReporterFixture nextRun(kLogOnly);
  nextRun.reporter.ShowError("third", false);
  // A new reporter starts a new run, so both earlier entries are gone.
  EXPECT_EQ(ReadTextFile(kErrorLogFileName), "third\r\n\r\n\r\n");

  ReporterFixture notLogging(kSilent);
  notLogging.reporter.ShowError("fourth", false);
  EXPECT_EQ(ReadTextFile(kErrorLogFileName), "third\r\n\r\n\r\n");
}

// A failed log write does not stop the report: the last error is still recorded, and the reporter
// still counts its first write as done.
TEST(ErrorReporting, ALogThatCannotBeWrittenIsIgnoredAndStillCountsAsWritten) {
  ScratchFolder folder;
  CurrentFolderGuard inFolder(folder.Path());
  // A folder in the log's place makes opening it fail, whatever the user's rights.
  std::filesystem::create_directory(kErrorLogFileName);

  ReporterFixture run(kLogOnly);
  run.reporter.ShowError("lost", false);
  EXPECT_EQ(run.reporter.LastError().text, "lost");

  // The failed first write used up the emptying: the next one appends.
  std::filesystem::remove(kErrorLogFileName);
  WriteTextFile(kErrorLogFileName, "kept\r\n");
  run.reporter.ShowError("appended", false);
  // The text the test wrote is kept and the new entry follows it.
  EXPECT_EQ(ReadTextFile(kErrorLogFileName), "kept\r\nappended\r\n\r\n\r\n");
}

// While a ScopedErrorReporter lives, the free functions ReportRuntimeError, ShowError and
// LastReportedError go to that reporter. Afterwards LastReportedError refers to the same object it
// did before.
TEST(ErrorReporting, AnInstalledReporterReceivesTheEntryPointsAndOwnsTheLastError) {
  ReporterFixture fixture(kShow);
  // Held by reference so that the last check can compare addresses.
  CLastError& before = LastReportedError();
  {
    ScopedErrorReporter installed(fixture.reporter);
    fixture.reporter.SetContextSource([] {
      CActionErrorContext context;
      context.eventName = "Draw Event";
      context.objectName = "obj_hud";
      return std::optional<CActionErrorContext>(context);
    });
    // A runtime error is wrapped in the action from the context source, while ShowError's text is
    // shown unchanged.
    ReportRuntimeError("Trying to draw non-existing sprite.", false);
    ShowError("COMPILATION ERROR in Script: scr_a", false);
    ASSERT_EQ(fixture.shown.size(), 2u);
    EXPECT_EQ(fixture.shown[0].message,
              "ERROR in\r\naction number 1\r\nof Draw Event\r\nfor object obj_hud:\r\n\r\n"
              "Trying to draw non-existing sprite.");
    // ShowError's callers give their own context.
    EXPECT_EQ(fixture.shown[1].message, "COMPILATION ERROR in Script: scr_a");

    EXPECT_EQ(&LastReportedError(), &fixture.reporter.LastError());
    // Game code may write both values.
    LastReportedError() = CLastError{"", false};
    EXPECT_FALSE(fixture.reporter.LastError().occurred);

    // A handler installed inside takes over, as tests of built-in functions do.
    std::vector<std::string> captured;
    {
      // While the handler lives, runtime errors go to it and not to the window, so the count of
      // shown messages stays at 2.
      const ScopedRuntimeErrorHandler capture(
          [&](std::string_view message, bool) { captured.emplace_back(message); });
      ReportRuntimeError("captured", false);
    }
    EXPECT_EQ(captured, std::vector<std::string>{"captured"});
    EXPECT_EQ(fixture.shown.size(), 2u);
  }
  EXPECT_EQ(&LastReportedError(), &before);
}

// The interpreter fixture supplies Run, Compile, interpreter_ and access_.
class ErrorReportingRun : public interpreter_testing::InterpreterTest {};

TEST_F(ErrorReportingRun, AFailingActionArgumentIsReportedInItsEventContext) {
  // x is a variable set at run time, so 1/x cannot be folded at compile time and fails only when
  // executed.
  ASSERT_TRUE(Run("x = 0").ok);
  const CCode& argument = Compile("1/x", true);

  ReporterFixture fixture(kShow);
  fixture.reporter.SetContextSource([] {
    CActionErrorContext context;
    context.eventName = "Create Event";
    context.objectName = "obj_temp";
    context.actionIndex = 2;
    return std::optional<CActionErrorContext>(context);
  });
  // Installed after Run and Compile, so only the failing execution reports to this fixture.
  ScopedErrorReporter installed(fixture.reporter);
  RValue result;
  // ExecuteCode returns false on the division by 0, and the error goes through the installed
  // reporter.
  EXPECT_FALSE(interpreter_.ExecuteCode(access_.Instance(), access_.Instance(), argument, result));

  // The column inside the code's own message belongs to the code's formatting; here what
  // matters is that the whole of it arrives inside the action's context.
  ASSERT_EQ(fixture.shown.size(), 1u);
  const std::string& message = fixture.shown[0].message;
  const std::string wrapped =
      "ERROR in\r\naction number 3\r\nof Create Event\r\nfor object obj_temp:\r\n\r\n"
      "Error in expression:1/x\r position ";
  // Action index 2 appears as action number 3, and the code's own expression message follows the
  // blank line unchanged.
  EXPECT_EQ(message.substr(0, wrapped.size()), wrapped);
  EXPECT_TRUE(message.ends_with(": Division by 0.")) << message;
  EXPECT_EQ(fixture.reporter.LastError().text, message);
  // A non-fatal runtime error, answered with Ignore, does not start aborting.
  EXPECT_FALSE(fixture.reporter.Aborting());
}

}  // namespace
}  // namespace vrun
