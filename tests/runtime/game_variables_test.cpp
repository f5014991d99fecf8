// The game-wide built-in variables through the built-in variable table, on a small running
// game: conversions, clamped layer and view indices, the write rules of the input variables,
// read-only refusals, the refused room speed, room changes, and No More Lives / No More Health.
#include "runtime/game_variables.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "resources/event_names.h"
#include "runtime/game_runtime.h"
#include "script/builtin_variables.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

// Builds one small game, makes its runtime the running game, and then reads and writes built-in
// variables only through the shared variable table, always with a null instance. The fixture gives
// each table-driven case a fresh game through StartGame, because writes change the game's state
// and the later cases expect the starting values. Every event the runtime performs is recorded as
// type * 100 + number, and Raised counts these records. ShownErrors swaps in its own show-error
// handler for its lifetime so that the room speed message can be checked, while runtimeErrors_
// collects runtime errors for the whole test.
constexpr std::int32_t kWatcher = 0;  // has empty No More Lives and No More Health events
constexpr std::int32_t kBackground = 0;
constexpr std::int32_t kBackgroundWidth = 20;
constexpr std::int32_t kBackgroundHeight = 10;

// Three rooms; the room order is 0, 2. Room 0 holds two watchers, layer 1 shows the background
// and layer 2 names one that does not exist.
class GameVariablesTest : public ::testing::Test {
 protected:
  // The ASSERT stops the test before any game starts if the game variables cannot be registered on
  // the table.
  void SetUp() override {
    ASSERT_TRUE(RegisterGameVariables(table_));
    StartGame();
  }
  // The runtime is destroyed first, so no game is running when the last reported error is put back
  // to the value saved when the fixture was built.
  void TearDown() override {
    runtime_.reset();
    LastReportedError() = savedLastError_;
  }

  // A fresh game in its first room; the table-driven tests start one for every case.
  void StartGame() {
    // The old runtime is destroyed before game_, loop_ and input_ are replaced, because it works
    // on these members directly: the tests change loop_ and input_ and then read the change back
    // through the table.
    runtime_.reset();
    game_ = GameData();
    loop_ = CLoopState();
    input_ = CInputState();
    events_.clear();
    errors_.clear();
    CObject watcher;
    // An event without actions counts as absent; unprepared actions run nothing.
    watcher.EventSlot(kEventOther, kOtherNoMoreLives)->AddCodeAction("");
    watcher.EventSlot(kEventOther, kOtherNoMoreHealth)->AddCodeAction("");
    game_.objects.Add("obj", watcher);
    // The 20 x 10 bitmap is what background_width and background_height read on layer 1, whose
    // background index kBackground points at this single entry.
    game_.backgrounds.Add("bg",
                          CBackground(*TBitmap32::Create(kBackgroundWidth, kBackgroundHeight)));
    CRoom first;
    first.width = 800;
    first.height = 600;
    first.caption = "First";
    first.backgrounds[1].backgroundIndex = kBackground;
    // Only one background exists, so index 7 names nothing, and background_height on layer 2 reads
    // 0.
    first.backgrounds[2].backgroundIndex = 7;
    first.views[0].xview = 11;
    // There are two instances of the watcher object, so each raised event is recorded twice and
    // the end-event tests expect 2 * raised.
    first.instances = {{10, 20, kWatcher, 100001, ""}, {30, 40, kWatcher, 100002, ""}};
    game_.rooms.Add("room", first);
    game_.rooms.Add("room", CRoom{});
    game_.rooms.Add("room", CRoom{});
    // With the order 0, 2, room_first reads 0 and room_last reads 2, although room 1 also exists.
    game_.roomOrder = {0, 2};
    game_.gameId = 4242;
    game_.debugMode = true;
    runtime_ = std::make_unique<CGameRuntime>(game_, loop_, input_);
    // The code type * 100 + number stays unique only while event numbers are below 100.
    runtime_->onEvent = [this](std::int32_t type, std::int32_t number, const CInstance&) {
      events_.push_back(type * 100 + number);
    };
    runtime_->RoomStart(0, true);
    // Room start clears the input; these give the ignored writes something to keep.
    input_.mouseButton = 2;
    input_.mouseLastButton = 3;
    input_.keyboardKey = 65;
    input_.keyboardLastKey = 66;
    input_.keyboardLastChar = "q";
  }

  // An unknown name records a failure but still returns the negative id, so the later table call
  // fails as well.
  std::int32_t Id(std::string_view name) const {
    const std::int32_t id = table_.FindBuiltinVariable(name);
    EXPECT_GE(id, 0) << name;
    return id;
  }
  // The output starts as the string "unset", so a getter that returns true without writing
  // anything shows up in Get as a value that is not real.
  RValue Read(std::string_view name, std::int32_t index = 0) const {
    RValue out = RValue::String("unset");
    EXPECT_TRUE(table_.BuiltinGet(nullptr, Id(name), index, out)) << name;
    return out;
  }
  // After a failed IsReal check this still returns out.real, so a single bad case does not stop
  // the loop that called it.
  double Get(std::string_view name, std::int32_t index = 0) const {
    const RValue out = Read(name, index);
    EXPECT_TRUE(out.IsReal()) << name;
    return out.real;
  }
  std::string Text(std::string_view name) const {
    const RValue out = Read(name);
    EXPECT_TRUE(out.IsString()) << name;
    return out.text.Str();
  }
  // This returns the table's answer, which is false when a write is refused, for example for a
  // read-only name or when no game is running.
  bool Set(std::string_view name, std::int32_t index, const RValue& value) const {
    return table_.BuiltinSet(nullptr, Id(name), index, value);
  }
  int Raised(std::int32_t otherEvent) const {
    return static_cast<int>(
        std::count(events_.begin(), events_.end(), kEventOther * 100 + otherEvent));
  }

  // The table is filled with every built-in variable description when the fixture is constructed,
  // which is before SetUp adds the game variables to it.
  CBuiltinVariableTable table_ = [] {
    CBuiltinVariableTable table;
    for (const BuiltinVariableInfo& info : BuiltinVariableInfos())
      table.AddBuiltinVariable(info);
    return table;
  }();
  CLastError savedLastError_ = LastReportedError();
  std::vector<std::string> errors_;
  // The flag passed to the handler is ignored, so errors_ holds only the message text.
  ScopedRuntimeErrorHandler runtimeErrors_{
      [this](std::string_view message, bool) { errors_.emplace_back(message); }};
  GameData game_;
  CLoopState loop_;
  CInputState input_;
  std::unique_ptr<CGameRuntime> runtime_;
  std::vector<std::int32_t> events_;
};

// Shown errors (the room speed message) go to `shown` while the object lives.
class ShownErrors {
 public:
  // SetShowErrorHandler returns the handler it replaces. That handler is kept in previous_ and put
  // back by the destructor, which is why copying is deleted: a copy would restore the handler a
  // second time.
  ShownErrors()
      : previous_(SetShowErrorHandler([this](std::string_view message, bool fatal) {
          // A fatal message gets " (fatal)" appended, so a test that expects the plain message
          // also checks that the error was not fatal.
          shown.push_back(std::string(message) + (fatal ? " (fatal)" : ""));
        })) {}
  ~ShownErrors() { SetShowErrorHandler(std::move(previous_)); }
  ShownErrors(const ShownErrors&) = delete;
  ShownErrors& operator=(const ShownErrors&) = delete;
  std::vector<std::string> shown;

 private:
  RuntimeErrorHandler previous_;
};

struct ReadCase {
  const char* variable;
  std::int32_t index;
  double expected;
};

TEST_F(GameVariablesTest, ReadsTheRunningGame) {
  // The four context fields are read back, in this order, as event_type, event_number,
  // event_object and event_action.
  runtime_->Context() = CEventContext{7, 4, kWatcher, 3};
  runtime_->argumentRelative = true;
  runtime_->viewCurrent = 5;
  loop_.fps = 29;
  loop_.cursorSprite = 3;
  // Writing index 9 to background_width falls back to layer 0, which has no background, so it
  // reads 0. Writing index 9 to view_xview falls back to view 0, which reads the 11 that StartGame
  // set.
  const std::vector<ReadCase> cases = {
      {"room", 0, 0},
      {"room_first", 0, 0},
      {"room_last", 0, 2},
      {"game_id", 0, 4242},
      {"debug_mode", 0, 1},
      {"secure_mode", 0, 0},
      {"room_width", 0, 800},
      {"room_height", 0, 600},
      {"room_speed", 0, 30},
      {"lives", 0, -1},
      {"health", 0, 100},
      {"background_width", 1, kBackgroundWidth},
      {"background_height", 1, kBackgroundHeight},
      {"background_width", 0, 0},   // no background
      {"background_height", 2, 0},  // a background that does not exist
      {"background_width", 9, 0},   // clamped to layer 0
      {"view_xview", 0, 11},
      {"view_xview", 9, 11},  // clamped to view 0
      {"view_current", 0, 5},
      {"event_type", 0, 7},
      {"event_number", 0, 4},
      {"event_object", 0, kWatcher},
      {"event_action", 0, 3},
      {"argument_relative", 0, 1},
      {"fps", 0, 29},
      {"cursor_sprite", 0, 3},
      {"show_score", 0, 1},
      {"show_lives", 0, 0},
      {"mouse_button", 0, 2},
      {"vantor_version", 0, 800},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Get(c.variable, c.index), c.expected) << c.variable << "[" << c.index << "]";
  }
  EXPECT_EQ(Text("room_caption"), "First");
  EXPECT_EQ(Text("caption_score"), "Score: ");
  EXPECT_EQ(Text("caption_lives"), "Lives: ");
  EXPECT_EQ(Text("caption_health"), "Health: ");
  EXPECT_EQ(Text("keyboard_lastchar"), "q");
  // The directories depend on the machine, so the test only checks that they are not empty.
  EXPECT_FALSE(Text("working_directory").empty());
  EXPECT_FALSE(Text("program_directory").empty());
}

TEST_F(GameVariablesTest, MousePositionIsTheRoomPositionRoundedHalvesToEven) {
  // The replacement moves x by +0.5 and y by -0.5, so both positions land on exact halves and the
  // test can show that halves round to even.
  runtime_->windowToRoom = [](std::int32_t wx, std::int32_t wy, double& x, double& y) {
    x = wx + 0.5;
    y = wy - 0.5;
  };
  input_.mouseWindowX = 10;  // 10.5 -> 10
  input_.mouseWindowY = 12;  // 11.5 -> 12
  // The conversion happens in UpdateMousePosition, so it is called before mouse_x and mouse_y are
  // read.
  runtime_->UpdateMousePosition();
  EXPECT_EQ(Get("mouse_x"), 10);
  EXPECT_EQ(Get("mouse_y"), 12);
}

TEST_F(GameVariablesTest, DateAndTimeAreLocalAndCurrent) {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // The tolerance of 1 allows the year to turn over between time() and the read.
  EXPECT_NEAR(Get("current_year"), local.tm_year + 1900, 1);
  EXPECT_GE(Get("current_month"), 1);
  EXPECT_LE(Get("current_month"), 12);
  EXPECT_GE(Get("current_weekday"), 1);
  EXPECT_LE(Get("current_weekday"), 7);
  EXPECT_LE(Get("current_hour"), 23);
  EXPECT_LE(Get("current_second"), 60);
  // Milliseconds since the machine started, on the same clock as the kernel's boot time.
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  // Only whole seconds of the boot clock are counted, so this lower bound sits at or below the
  // later read of current_time.
  const double bootMillis = static_cast<double>(boot.tv_sec) * 1000.0;
  EXPECT_GE(Get("current_time"), bootMillis);
  // current_time must hold whole milliseconds.
  EXPECT_EQ(Get("current_time"), std::floor(Get("current_time")));
}

TEST_F(GameVariablesTest, HeadlessDateAndTimeFollowTheVirtualClock) {
  CVirtualClock clock;
  runtime_->clock = &clock;
  // Noon on Saturday 1 January 2000, an hour after the virtual computer started.
  EXPECT_EQ(Get("current_time"), 3600000);
  EXPECT_EQ(Get("current_year"), 2000);
  EXPECT_EQ(Get("current_month"), 1);
  EXPECT_EQ(Get("current_day"), 1);
  EXPECT_EQ(Get("current_weekday"), 7);
  EXPECT_EQ(Get("current_hour"), 12);
  EXPECT_EQ(Get("current_minute"), 0);
  // Time moves only as the clock does: 36 hours, 2 minutes and 3.4567 seconds later.
  clock.Advance((36 * 3600 + 2 * 60 + 3) * 1000000LL + 456700);
  EXPECT_EQ(Get("current_time"), 3600000 + (36 * 3600 + 2 * 60 + 3) * 1000.0 + 456);
  EXPECT_EQ(Get("current_day"), 3);
  EXPECT_EQ(Get("current_weekday"), 2);
  EXPECT_EQ(Get("current_hour"), 0);
  EXPECT_EQ(Get("current_minute"), 2);
  EXPECT_EQ(Get("current_second"), 3);
  // The pointer is cleared so that the runtime does not keep the address of the local clock after
  // it goes out of scope.
  runtime_->clock = nullptr;
}

// Each case writes one variable and index, then reads back readBack[readIndex]. This can be
// another variable, or the index the write was clamped to.
struct WriteCase {
  const char* variable;
  std::int32_t index;
  RValue value;
  const char* readBack;
  std::int32_t readIndex;
  double expected;
};

TEST_F(GameVariablesTest, WritesConvertClampAndFollowTheirRules) {
  // Examples: 2.5 rounds to 2 and 3.5 to 4, so halves go to even. Layer and view indices 0..7 are
  // kept, and any other index, such as 8, 9 or -1, goes to 0. transition_steps is at least 1.
  // error_occurred takes 0.5 as 1, while room_persistent and show_health take 0.5 as 0. The mouse
  // and keyboard writes outside their ranges keep the values StartGame set.
  const std::vector<WriteCase> cases = {
      {"score", 0, RValue::Real(2.5), "score", 0, 2},
      {"score", 0, RValue::Real(3.5), "score", 0, 4},
      {"score", 0, RValue::String("12"), "score", 0, 0},  // a string counts as 0
      {"health", 0, RValue::Real(50.5), "health", 0, 50.5},
      {"transition_kind", 0, RValue::Real(3), "transition_kind", 0, 3},
      {"transition_steps", 0, RValue::Real(0), "transition_steps", 0, 1},
      {"transition_steps", 0, RValue::Real(-7), "transition_steps", 0, 1},
      {"transition_steps", 0, RValue::Real(12.5), "transition_steps", 0, 12},
      {"cursor_sprite", 0, RValue::Real(-1), "cursor_sprite", 0, -1},
      {"room_speed", 0, RValue::Real(60.4), "room_speed", 0, 60},
      {"room_persistent", 0, RValue::Real(0.5), "room_persistent", 0, 0},
      {"room_persistent", 0, RValue::Real(0.6), "room_persistent", 0, 1},
      {"background_color", 0, RValue::Real(255), "background_color", 0, 255},
      {"background_showcolor", 0, RValue::Real(0), "background_showcolor", 0, 0},
      {"background_x", 2, RValue::Real(7.5), "background_x", 2, 7.5},
      {"background_x", 8, RValue::Real(4), "background_x", 0, 4},
      {"background_visible", -1, RValue::Real(1), "background_visible", 0, 1},
      {"background_index", 3, RValue::Real(2.5), "background_index", 3, 2},
      {"background_index", 1, RValue::Real(-1), "background_width", 1, 0},
      {"background_alpha", 7, RValue::Real(0.25), "background_alpha", 7, 0.25},
      {"background_blend", 4, RValue::Real(1.5), "background_blend", 4, 2},
      {"view_enabled", 0, RValue::Real(1), "view_enabled", 0, 1},
      {"view_xview", 9, RValue::Real(12), "view_xview", 0, 12},
      {"view_wport", 7, RValue::Real(99.6), "view_wport", 7, 100},
      {"view_object", 3, RValue::Real(-4), "view_object", 3, -4},
      {"view_angle", 1, RValue::Real(45.5), "view_angle", 1, 45.5},
      {"view_visible", 8, RValue::Real(0.6), "view_visible", 0, 1},
      {"mouse_button", 0, RValue::Real(1), "mouse_button", 0, 1},
      {"mouse_button", 0, RValue::Real(0), "mouse_button", 0, 2},  // outside 1..3: ignored
      {"mouse_button", 0, RValue::Real(4), "mouse_button", 0, 2},
      {"mouse_lastbutton", 0, RValue::Real(3.4), "mouse_lastbutton", 0, 3},
      {"mouse_lastbutton", 0, RValue::Real(0.4), "mouse_lastbutton", 0, 3},
      {"keyboard_key", 0, RValue::Real(0), "keyboard_key", 0, 0},
      {"keyboard_key", 0, RValue::Real(255), "keyboard_key", 0, 255},
      {"keyboard_key", 0, RValue::Real(256), "keyboard_key", 0, 65},  // outside 0..255: ignored
      {"keyboard_lastkey", 0, RValue::Real(-1), "keyboard_lastkey", 0, 66},
      {"show_lives", 0, RValue::Real(1), "show_lives", 0, 1},
      {"show_health", 0, RValue::Real(0.5), "show_health", 0, 0},
      {"show_score", 0, RValue::Real(0), "show_score", 0, 0},
      {"error_occurred", 0, RValue::Real(0.5), "error_occurred", 0, 1},
      {"error_occurred", 0, RValue::Real(0.4), "error_occurred", 0, 0},
  };
  for (const WriteCase& c : cases) {
    // A fresh game for every case keeps an earlier write from changing what a later case reads.
    StartGame();
    EXPECT_TRUE(Set(c.variable, c.index, c.value)) << c.variable << "[" << c.index << "]";
    EXPECT_EQ(Get(c.readBack, c.readIndex), c.expected)
        << c.variable << "[" << c.index << "] then " << c.readBack << "[" << c.readIndex << "]";
  }
}

struct TextCase {
  const char* variable;
  RValue value;
  const char* expected;
};

TEST_F(GameVariablesTest, TextVariablesTakeTheValuesText) {
  // A real number written to room_caption gives an empty caption. keyboard_lastchar keeps only the
  // first character of the text.
  const std::vector<TextCase> cases = {
      {"room_caption", RValue::String("Level 2"), "Level 2"},
      {"room_caption", RValue::Real(5), ""},
      {"keyboard_string", RValue::String("typed"), "typed"},
      {"keyboard_lastchar", RValue::String("xyz"), "x"},
      {"keyboard_lastchar", RValue::String(""), "q"},  // an empty text changes nothing
      {"caption_score", RValue::String("Points: "), "Points: "},
      {"caption_lives", RValue::String("Ships "), "Ships "},
      {"caption_health", RValue::String(""), ""},
      {"error_last", RValue::String("it broke"), "it broke"},
  };
  for (const TextCase& c : cases) {
    StartGame();
    EXPECT_TRUE(Set(c.variable, 0, c.value)) << c.variable;
    EXPECT_EQ(Text(c.variable), c.expected) << c.variable;
  }
}

TEST_F(GameVariablesTest, ShowScoreAlsoShowsAScoreOfZero) {
  // scoreShownAtZero is checked before the write, so the test shows that writing show_score is
  // what sets it.
  EXPECT_FALSE(runtime_->caption.scoreShownAtZero);
  ASSERT_TRUE(Set("show_score", 0, RValue::Real(1)));
  EXPECT_TRUE(runtime_->caption.showScore);
  EXPECT_TRUE(runtime_->caption.scoreShownAtZero);
}

TEST_F(GameVariablesTest, ReadOnlyVariablesRefuseWrites) {
  const char* const readOnly[] = {
      "room_first",
      "room_last",
      "game_id",
      "room_width",
      "room_height",
      "background_width",
      "background_height",
      "view_current",
      "mouse_x",
      "mouse_y",
      "fps",
      "current_time",
      "current_year",
      "current_weekday",
      "event_type",
      "event_number",
      "event_object",
      "event_action",
      "secure_mode",
      "debug_mode",
      "vantor_version",
      "argument_relative",
      "working_directory",
      "temp_directory",
      "program_directory",
  };
  for (const char* name : readOnly) {
    // Index 1 makes the layer and view variables read layer 1 and view 1. Values are compared
    // before and after the refused write, except for the clock variables, which move on by
    // themselves.
    const RValue before = Read(name, 1);
    EXPECT_FALSE(Set(name, 1, RValue::Real(3))) << name;
    const RValue after = Read(name, 1);
    if (std::string_view(name).starts_with("current_")) continue;  // the clock moves on
    EXPECT_EQ(after.kind, before.kind) << name;
    EXPECT_EQ(after.real, before.real) << name;
    EXPECT_EQ(after.text.View(), before.text.View()) << name;
  }
}

TEST_F(GameVariablesTest, RoomSpeedOfZeroOrLessIsRefusedWithItsMessage) {
  // 0.5 and 0.4 both round to 0, so they are refused like 0 and -5, while 0.6 rounds to 1 and is
  // accepted. The message goes to the show-error handler, and a new ShownErrors for every value
  // keeps the checks apart.
  for (const double value : {0.0, -5.0, 0.5, 0.4}) {
    ShownErrors shown;
    EXPECT_FALSE(Set("room_speed", 0, RValue::Real(value))) << value;
    EXPECT_EQ(Get("room_speed"), 30) << value;
    EXPECT_EQ(shown.shown,
              std::vector<std::string>{"Trying to set the room speed to a value <= 0."})
        << value;
  }
  ShownErrors shown;
  EXPECT_TRUE(Set("room_speed", 0, RValue::Real(0.6)));
  EXPECT_EQ(Get("room_speed"), 1);
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(GameVariablesTest, WritingRoomRequestsItWithTheCurrentTransition) {
  // The transition kind written here is copied into loop_.transitionKind when the room is
  // requested.
  ASSERT_TRUE(Set("transition_kind", 0, RValue::Real(4)));
  EXPECT_TRUE(Set("room", 0, RValue::Real(1.5)));  // rounds to 2
  EXPECT_EQ(loop_.pendingCode, 2);
  EXPECT_EQ(loop_.transitionKind, 4);
  EXPECT_EQ(Get("room"), 0);  // the change happens between steps
  EXPECT_TRUE(errors_.empty());

  // pendingCode is reset so that the next check sees only what the write of room 9 sets. Only
  // rooms 0..2 exist, so 9 gives a runtime error and a fatal pending code.
  loop_.pendingCode = kPendingNone;
  Set("room", 0, RValue::Real(9));
  EXPECT_EQ(errors_, std::vector<std::string>{"Unexisting room number: 9"});
  EXPECT_EQ(loop_.pendingCode, kPendingFatalError);
}

struct EndCase {
  double before;
  double after;
  // This counts performances per watcher instance.
  int raised;  // times the event is performed on each of the two watchers
};

TEST_F(GameVariablesTest, LivesGoingFromAboveZeroToBelowOneRaisesNoMoreLives) {
  // The event is raised when lives was above 0 and the rounded new value is below 1. For example,
  // 1 to 0.6 rounds to 1 and raises nothing, while 2 to 0.4 rounds to 0 and raises it.
  const std::vector<EndCase> cases = {
      {1, 0, 1},  {3, 0, 1},  {1, -5, 1}, {2, 0.4, 1},  // 0.4 rounds to 0
      {0, -1, 0}, {-1, 0, 0}, {0, 0, 0},  {2, 1, 0},   {0, 3, 0}, {1, 0.6, 0},
  };
  for (const EndCase& c : cases) {
    StartGame();
    // The cast matters because loop_.lives holds whole numbers, and every before value here is
    // whole.
    loop_.lives = static_cast<std::int32_t>(c.before);
    events_.clear();
    EXPECT_TRUE(Set("lives", 0, RValue::Real(c.after)));
    EXPECT_EQ(Raised(kOtherNoMoreLives), 2 * c.raised) << c.before << " -> " << c.after;
    EXPECT_EQ(Raised(kOtherNoMoreHealth), 0);
  }
}

TEST_F(GameVariablesTest, HealthGoingFromAboveZeroToZeroOrLessRaisesNoMoreHealth) {
  // Health is not rounded, so 0.5 to -0.5 raises the event, while 100 to 0.5 does not.
  const std::vector<EndCase> cases = {
      {100, 0, 1}, {0.5, -0.5, 1}, {100, 0.5, 0}, {0, -10, 0}, {-1, 0, 0}, {0, 5, 0},
  };
  for (const EndCase& c : cases) {
    StartGame();
    loop_.health = c.before;
    events_.clear();
    EXPECT_TRUE(Set("health", 0, RValue::Real(c.after)));
    // The value written is stored unrounded.
    EXPECT_EQ(Get("health"), c.after);
    EXPECT_EQ(Raised(kOtherNoMoreHealth), 2 * c.raised) << c.before << " -> " << c.after;
    EXPECT_EQ(Raised(kOtherNoMoreLives), 0);
  }
}

TEST_F(GameVariablesTest, WithoutARunningGameGameValuesReadZeroAndRefuseWrites) {
  // After the runtime is destroyed, RunningGame returns null, and the game variables read 0 or an
  // empty text and refuse writes.
  runtime_.reset();
  ASSERT_EQ(RunningGame(), nullptr);
  for (const char* name : {"score", "room", "room_speed", "view_xview", "mouse_button"}) {
    EXPECT_EQ(Get(name), 0) << name;
    EXPECT_FALSE(Set(name, 0, RValue::Real(1))) << name;
  }
  EXPECT_EQ(Text("room_caption"), "");
  EXPECT_FALSE(Set("room_caption", 0, RValue::String("x")));
  // What does not belong to a game still answers.
  EXPECT_EQ(Get("vantor_version"), 800);
  EXPECT_TRUE(Set("error_last", 0, RValue::String("still kept")));
  EXPECT_EQ(Text("error_last"), "still kept");
}

}  // namespace
}  // namespace vrun
