// Routines of the game-wide built-in variables outside the room: the room number and order,
// transitions, score, lives and health, the input state with its write rules, the cursor and
// the caption items, the current event, and the values that describe the run (frame rate,
// clock and date, folders, secure and debug mode, the last error, the version).
#include "runtime/game_variables.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/paths.h"
#include "runtime/game_variable_routines.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

using namespace game_variables;

// The value vantor_version reports through GetVersion; it is returned as a real and needs no
// running game.
constexpr double kVersion = 800;
// Inclusive bounds that SetInputCode applies to writes of mouse_button and mouse_lastbutton.
// Writing 0 or 4 leaves the stored button as it was, yet the write still reports success.
constexpr std::int32_t kFirstMouseButton = 1;
constexpr std::int32_t kLastMouseButton = 3;
// Upper bound for writes to keyboard_key and keyboard_lastkey. With the lower bound 0, writing 256
// or -1 is dropped without a refusal.
constexpr std::int32_t kLastKeyCode = 255;

// --- Rooms and transitions ---

std::int32_t FirstRoom(CGameRuntime& game) {
  // An empty room order makes room_first read -1. With no running game, Get yields 0 instead, so
  // the two cases read differently.
  const auto& order = game.Game().roomOrder;
  return order.empty() ? -1 : order.front();
}

// Works like FirstRoom but takes the last entry of the order. With a single room in the order,
// room_first and room_last read the same index.
std::int32_t LastRoom(CGameRuntime& game) {
  const auto& order = game.Game().roomOrder;
  return order.empty() ? -1 : order.back();
}

// The room change is a request carried out after the step; an unknown room has already been
// reported (fatally) by the request, so the write itself is not refused a second time.
void GoToRoom(CGameRuntime& game, std::int32_t index) {
  // The boolean from RequestRoom is discarded, so once a game runs the room setter always returns
  // true. This overload passes the loop's current transition_kind along with the request.
  game.RequestRoom(index);
}

// --- Input ---

// Writes outside the range are ignored, not refused.
template <std::int32_t CInputState::*Member, std::int32_t Low, std::int32_t High>
bool SetInputCode(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return false;
  const std::int32_t code = BuiltinIntegerOf(value);
  // The written value is first converted with BuiltinIntegerOf and then checked against the
  // template bounds. For example, writing 2.0 to mouse_button stores 2, while writing 5 stores
  // nothing.
  if (code >= Low && code <= High) game->Input().*Member = code;
  return true;
}

// Keeps the first character; an empty text changes nothing.
bool SetLastChar(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return false;
  const std::string_view text = value.text.View();
  // Only the first byte of the text is stored, so writing "abc" leaves keyboard_lastchar as "a".
  if (!text.empty()) game->Input().keyboardLastChar = std::string(1, text.front());
  return true;
}

// --- Time ---

// The run's clock answers for the computer's time; without one (tests), the system's.
IClock& TimeSource() {
  // A function-local static, constructed on the first call and shared by every later one. It is
  // used only when no game runs or the running game has no clock set.
  static CRealClock systemClock;
  CGameRuntime* game = RunningGame();
  return game != nullptr && game->clock != nullptr ? *game->clock : systemClock;
}

tm LocalNow() {
  // Each GetNow read calls this again, so reading current_hour and then current_minute takes two
  // separate readings of the time source.
  return TimeSource().LocalTime();
}

// Field maps the local time to the reported number. For example, tm_mon 0 reads as current_month
// 1, and tm_wday 0 reads as current_weekday 1.
template <auto Field>
bool GetNow(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  out = RValue::Real(static_cast<double>(Field(LocalNow())));
  return true;
}

bool GetCurrentTime(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  // Needs no running game; it falls back to the system clock through TimeSource.
  out = RValue::Real(TimeSource().MillisecondsSinceStartUp());
  return true;
}

// --- The run ---

template <auto Folder>
bool GetFolder(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  // Folder() is called on every read, and nothing is cached here.
  out = RValue::String(RString(Folder()));
  return true;
}

// Reads the empty string both when no game runs and when the program set no temporary folder.
bool GetTempDirectory(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  CGameRuntime* game = RunningGame();
  out = RValue::String(game != nullptr ? RString(game->tempDirectory) : RString());
  return true;
}

// The error getters and setters use the last-error record from LastReportedError, not the running
// game. They therefore check for no game and never refuse a write.
bool GetErrorOccurred(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  out = RValue::Real(LastReportedError().occurred ? 1 : 0);
  return true;
}

bool SetErrorOccurred(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  // ErrorOccurredOf turns the written value into the stored flag.
  LastReportedError().occurred = ErrorOccurredOf(value);
  return true;
}

bool GetErrorLast(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  out = RValue::String(RString(LastReportedError().text));
  return true;
}

bool SetErrorLast(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  // The written text is stored as given, replacing the previous one.
  LastReportedError().text = std::string(value.text.View());
  return true;
}

bool GetVersion(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  out = RValue::Real(kVersion);
  return true;
}

using G = CGameRuntime;

// clang-format off
const Routines kGameRoutines[] = {
    {"argument_relative", Get<[](G& g) { return g.argumentRelative; }>},
    {"room", Get<[](G& g) { return g.CurrentRoomIndex(); }>, SetInteger<GoToRoom>},
    {"room_first", Get<FirstRoom>},
    {"room_last", Get<LastRoom>},
    {"transition_kind", Get<[](G& g) { return g.Loop().transitionKind; }>,
     SetInteger<[](G& g, std::int32_t v) { g.Loop().transitionKind = v; }>},
    {"transition_steps", Get<[](G& g) { return g.transitionSteps; }>,
     SetInteger<[](G& g, std::int32_t v) { g.transitionSteps = std::max(v, 1); }>},
    {"score", Get<[](G& g) { return g.Loop().score; }>,
     SetInteger<[](G& g, std::int32_t v) { g.Loop().score = v; }>},
    {"lives", Get<[](G& g) { return g.Loop().lives; }>,
     SetInteger<[](G& g, std::int32_t v) { g.SetLives(v); }>},
    {"health", Get<[](G& g) { return g.Loop().health; }>,
     SetReal<[](G& g, double v) { g.SetHealth(v); }>},
    {"game_id", Get<[](G& g) { return g.Game().gameId; }>},
    {"working_directory", GetFolder<CurrentFolder>},
    {"temp_directory", GetTempDirectory},
    {"program_directory", GetFolder<ExecutableFolder>},
    {"mouse_x", Get<[](G& g) { return RoundToInt(g.MouseX()); }>},
    {"mouse_y", Get<[](G& g) { return RoundToInt(g.MouseY()); }>},
    {"mouse_button", Get<[](G& g) { return g.Input().mouseButton; }>,
     SetInputCode<&CInputState::mouseButton, kFirstMouseButton, kLastMouseButton>},
    {"mouse_lastbutton", Get<[](G& g) { return g.Input().mouseLastButton; }>,
     SetInputCode<&CInputState::mouseLastButton, kFirstMouseButton, kLastMouseButton>},
    {"keyboard_key", Get<[](G& g) { return g.Input().keyboardKey; }>,
     SetInputCode<&CInputState::keyboardKey, 0, kLastKeyCode>},
    {"keyboard_lastkey", Get<[](G& g) { return g.Input().keyboardLastKey; }>,
     SetInputCode<&CInputState::keyboardLastKey, 0, kLastKeyCode>},
    {"keyboard_lastchar", GetText<[](G& g) { return g.Input().keyboardLastChar; }>, SetLastChar},
    {"keyboard_string", GetText<[](G& g) { return g.Input().keyboardString; }>,
     SetText<[](G& g, std::string v) { g.Input().keyboardString = std::move(v); }>},
    {"cursor_sprite", Get<[](G& g) { return g.Loop().cursorSprite; }>,
     SetInteger<[](G& g, std::int32_t v) { g.Loop().cursorSprite = v; }>},
    {"show_score", Get<[](G& g) { return g.caption.showScore; }>,
     SetBoolean<[](G& g, bool v) {
       // Any write to show_score also sets scoreShownAtZero to true, even a write of false.
       g.caption.showScore = v;
       g.caption.scoreShownAtZero = true;
     }>},
    {"show_lives", Get<[](G& g) { return g.caption.showLives; }>,
     SetBoolean<[](G& g, bool v) { g.caption.showLives = v; }>},
    {"show_health", Get<[](G& g) { return g.caption.showHealth; }>,
     SetBoolean<[](G& g, bool v) { g.caption.showHealth = v; }>},
    {"caption_score", GetText<[](G& g) { return g.caption.scoreCaption; }>,
     SetText<[](G& g, std::string v) { g.caption.scoreCaption = std::move(v); }>},
    {"caption_lives", GetText<[](G& g) { return g.caption.livesCaption; }>,
     SetText<[](G& g, std::string v) { g.caption.livesCaption = std::move(v); }>},
    {"caption_health", GetText<[](G& g) { return g.caption.healthCaption; }>,
     SetText<[](G& g, std::string v) { g.caption.healthCaption = std::move(v); }>},
    {"fps", Get<[](G& g) { return g.Loop().fps; }>},
    {"current_time", GetCurrentTime},
    {"current_year", GetNow<[](const tm& t) { return t.tm_year + 1900; }>},
    {"current_month", GetNow<[](const tm& t) { return t.tm_mon + 1; }>},
    {"current_day", GetNow<[](const tm& t) { return t.tm_mday; }>},
    {"current_weekday", GetNow<[](const tm& t) { return t.tm_wday + 1; }>},
    {"current_hour", GetNow<[](const tm& t) { return t.tm_hour; }>},
    {"current_minute", GetNow<[](const tm& t) { return t.tm_min; }>},
    {"current_second", GetNow<[](const tm& t) { return t.tm_sec; }>},
    {"event_type", Get<[](G& g) { return g.Context().type; }>},
    {"event_number", Get<[](G& g) { return g.Context().number; }>},
    {"event_object", Get<[](G& g) { return g.Context().objectIndex; }>},
    {"event_action", Get<[](G& g) { return g.Context().actionIndex; }>},
    {"secure_mode", Get<[](G& g) { return g.secureMode; }>},
    {"debug_mode", Get<[](G& g) { return g.Game().debugMode; }>},
    {"error_occurred", GetErrorOccurred, SetErrorOccurred},
    {"error_last", GetErrorLast, SetErrorLast},
    {"vantor_version", GetVersion},
};
// clang-format on

}  // namespace

// Room routines are registered first. A name missing from the table makes the result false but
// does not stop the remaining names from being registered.
bool RegisterGameVariables(CBuiltinVariableTable& table) {
  bool all = RegisterRoomVariables(table);
  for (const Routines& routines : kGameRoutines) {
    // Entries with no setter pass nullptr here, which leaves the variable read-only.
    if (!table.SetRoutines(routines.name, routines.getter, routines.setter)) all = false;
  }
  return all;
}

}  // namespace vrun
