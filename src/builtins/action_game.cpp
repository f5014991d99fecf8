// The game actions: moving between rooms, the time line of self, messages, ending, restarting
// and loading the game, calling a script or the parent's event, score, lives, health and the
// caption, the cursor, web pages and sleeping; and the old actions that do nothing.
#include <array>
#include <string>

#include "builtins/action_arguments.h"
#include "platform/messages.h"
#include "platform/web_address.h"
#include "runtime/room_instance_access.h"
#include "runtime/saved_game.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"
#include "script/script_table.h"

namespace vrun {

namespace {

// The script index plus up to five arguments, which is why the table lists six arguments for
// action_execute_script.
constexpr int kScriptArguments = 5;
// Sleep's argument is in milliseconds, while the wait callback takes microseconds.
constexpr double kMicrosPerMillisecond = 1000;

// Used by the old actions that the table still lists, so game data calling them runs without
// effect.
void Nothing(const BuiltinCall&, RValue&) {}

// --- Rooms ---

void AnotherRoom(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->RequestRoom(Int64Arg(call, 0), IntArg(call, 1));
}

void CurrentRoom(const BuiltinCall& call, RValue&) {
  // Restarting the current room is a request for the room already running, with the argument
  // passed on like the other room actions.
  if (CGameRuntime* game = RunningGame())
    game->RequestRoom(game->CurrentRoomIndex(), IntArg(call, 0));
}

void PreviousRoom(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->RequestPreviousRoom(IntArg(call, 0));
}

void NextRoom(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->RequestNextRoom(IntArg(call, 0));
}

// --- Time lines ---

void SetTimeline(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // Sets the index and position and always starts running. Loop and speed are left as they were.
  call.self->timeline_index = IntArg(call, 0);
  call.self->timeline_position = IntArg(call, 1);
  call.self->timeline_running = true;
}

void TimelineSet(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  call.self->timeline_index = IntArg(call, 0);
  call.self->timeline_position = IntArg(call, 1);
  // The start choice lists "start" first (0), "don't start" second.
  call.self->timeline_running = IntArg(call, 2) == 0;
  // Looping is on only for choice 1; any other value turns it off.
  call.self->timeline_loop = IntArg(call, 3) == 1;
}

void TimelineStart(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->timeline_running = true;
}

void TimelinePause(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->timeline_running = false;
}

void TimelineStop(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // Stopping also rewinds to 0, unlike pausing, which keeps the position.
  call.self->timeline_position = 0;
  call.self->timeline_running = false;
}

void SetTimelinePosition(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // The position is taken as an integer before the relative option adds it. With position 10 and
  // argument 5, relative gives 15, otherwise 5.
  const double position = IntArg(call, 0);
  call.self->timeline_position =
      ActionRelative() ? call.self->timeline_position + position : position;
}

void SetTimelineSpeed(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) {
    call.self->timeline_speed = ActionValue(call, 0, call.self->timeline_speed);
  }
}

// --- The game ---

void Message(const BuiltinCall& call, RValue&) {
  // Without a running game no dialog is shown.
  if (RunningGame() == nullptr) return;
  ShowMessage(MessageText(TextArg(call, 0)));
  ClearInputAfterDialog();
}

void EndGame(const BuiltinCall&, RValue&) {
  // Only records a pending code on the loop state. The event that called it keeps running after
  // this returns.
  if (CGameRuntime* game = RunningGame()) game->Loop().pendingCode = kPendingEndGame;
}

void RestartGame(const BuiltinCall&, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->Loop().pendingCode = kPendingRestart;
}

void SaveGame(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) SaveGameToFile(*game, std::string(TextArg(call, 0)));
}

void LoadGame(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // The file name is stored with the pending code. The load happens wherever that code is handled,
  // not in this call.
  game->Loop().loadFileName = std::string(TextArg(call, 0));
  game->Loop().pendingCode = kPendingLoadGame;
}

// A failing script does not fail the action's caller: its error is reported here, not fatal.
void ExecuteScript(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const std::int32_t script = IntArg(call, 0);
  // Indices outside the script range would name built-in or extension functions.
  if (script < 0 || script >= kExtensionIndexBase - kScriptIndexBase) return;
  // Missing arguments stay default RValues, so the script always receives five arguments.
  std::array<RValue, kScriptArguments> arguments{};
  for (int i = 0; i < kScriptArguments; ++i) {
    if (const RValue* value = ArgumentAt(call, i + 1))
      arguments[static_cast<std::size_t>(i)] = *value;
  }
  Interpreter& interpreter = game->Code();
  // Only a failed call that left an error pending is reported. The error is formatted and cleared
  // before reporting.
  if (!CallCallable(interpreter, kScriptIndexBase + script, RoomInstanceAccess::RefOf(call.self),
                    RoomInstanceAccess::RefOf(call.other), arguments, result) &&
      interpreter.Pending().pending) {
    const std::string message = interpreter.Pending().Format();
    interpreter.ClearPending();
    ReportRuntimeError(message, false);
  }
}

void Inherited(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->PerformInherited(call.self, call.other);
}

// The value is taken to the nearest integer first; the relative option then adds it.
std::int32_t WholeActionValue(const BuiltinCall& call, std::int32_t current) {
  const std::int32_t value = IntArg(call, 0);
  // With score 10 and argument 2.6, relative gives 13, because the value is rounded first. The sum
  // is saturated to the int32 range, so a large sum cannot wrap.
  if (!ActionRelative()) return value;
  return SaturateToInt<std::int32_t>(static_cast<double>(current) + value);
}

void SetScore(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) {
    game->Loop().score = WholeActionValue(call, game->Loop().score);
  }
}

void SetLife(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) {
    // Lives and health go through SetLives and SetHealth, while the score is written directly.
    game->SetLives(WholeActionValue(call, game->Loop().lives));
  }
}

void SetHealth(const BuiltinCall& call, RValue&) {
  // Health keeps fractions: relative adds the real value to the current health.
  if (CGameRuntime* game = RunningGame())
    game->SetHealth(ActionValue(call, 0, game->Loop().health));
}

void SetCaption(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  CCaptionState& caption = game->caption;
  // Each show flag is on only for choice 1. The caption texts are stored whatever the flags are.
  caption.showScore = IntArg(call, 0) == 1;
  caption.scoreCaption = std::string(TextArg(call, 1));
  caption.showLives = IntArg(call, 2) == 1;
  caption.livesCaption = std::string(TextArg(call, 3));
  caption.showHealth = IntArg(call, 4) == 1;
  caption.healthCaption = std::string(TextArg(call, 5));
  caption.scoreShownAtZero = true;
}

void SetCursor(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  game->Loop().cursorSprite = IntArg(call, 0);
  // The flag counts as on from 0.5 up. It is stored in the settings, and the callback applies it
  // when one is set.
  const bool show = RealArg(call, 1) >= 0.5;
  game->Game().settings.showCursor = show;
  if (game->setCursorVisible) game->setCursorVisible(show);
}

void Webpage(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // Secure mode refuses before any attempt to open the address. Both the refusal and a failed open
  // report non-fatal errors.
  if (game->secureMode) {
    ReportRuntimeError("In secure mode you cannot open webpages.", false);
    return;
  }
  if (!OpenWebAddress(TextArg(call, 0))) ReportRuntimeError("Failed to open the webpage.", false);
}

void Sleep(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // With argument 1 on, the room is drawn and presented before the wait, so the screen is current
  // while it lasts. Each callback is skipped when unset.
  if (RealArg(call, 1) >= 0.5) {
    game->DrawRoom();
    if (game->presentFrame) game->presentFrame();
  }
  // Milliseconds become rounded microseconds: 16.5 ms gives 16500. Zero or negative waits are
  // skipped.
  const std::int64_t micros = RoundToInt64(RealArg(call, 0) * kMicrosPerMillisecond);
  if (micros > 0 && game->wait) game->wait(micros);
}

constexpr BuiltinFunctionDef kActionGameFunctions[] = {
    {"action_path_old", Nothing, 3},
    {"action_draw_font", Nothing, 1},
    {"action_draw_font_old", Nothing, 6},
    {"action_fill_color", Nothing, 1},
    {"action_line_color", Nothing, 1},
    {"action_highscore", Nothing, 0},
    {"action_another_room", AnotherRoom, 2},
    {"action_current_room", CurrentRoom, 1},
    {"action_previous_room", PreviousRoom, 1},
    {"action_next_room", NextRoom, 1},
    {"action_sleep", Sleep, 2},
    {"action_set_timeline", SetTimeline, 2},
    {"action_timeline_set", TimelineSet, 4},
    {"action_timeline_start", TimelineStart, 0},
    {"action_timeline_pause", TimelinePause, 0},
    {"action_timeline_stop", TimelineStop, 0},
    {"action_set_timeline_position", SetTimelinePosition, 1},
    {"action_set_timeline_speed", SetTimelineSpeed, 1},
    {"action_message", Message, 1},
    {"action_end_game", EndGame, 0},
    {"action_restart_game", RestartGame, 0},
    {"action_save_game", SaveGame, 1},
    {"action_load_game", LoadGame, 1},
    {"action_execute_script", ExecuteScript, 6},
    {"action_inherited", Inherited, 0},
    {"action_set_score", SetScore, 1},
    {"action_set_life", SetLife, 1},
    {"action_set_health", SetHealth, 1},
    {"action_set_caption", SetCaption, 6},
    {"action_set_cursor", SetCursor, 2},
    {"action_webpage", Webpage, 1},
};

}  // namespace

// The view points at the static array, so it stays valid for the whole run.
std::span<const BuiltinFunctionDef> ActionGameTable() {
  return kActionGameFunctions;
}

}  // namespace vrun
