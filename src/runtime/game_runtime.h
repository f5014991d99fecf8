// CGameRuntime: the running game above the loop. It owns the run-time rooms and the current
// room with its instances, the carried persistent instances, the event object lists and the
// event context, and the interpreter that runs the game's code. It performs events (with
// inheritance and the pending-code rule), runs the dispatch passes of a step, creates, destroys
// and changes instances with their events, and enters and leaves rooms. The built-in functions
// and variables reach it through RunningGame().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/input_state.h"
#include "platform/joystick.h"
#include "resources/game_data.h"
#include "runtime/caption_state.h"
#include "runtime/event_lists.h"
#include "runtime/instance_lists.h"
#include "runtime/loop_hooks.h"
#include "runtime/loop_state.h"
#include "runtime/motion_planning.h"
#include "runtime/mp_grid.h"
#include "runtime/room_instance_access.h"
#include "runtime/run_room.h"
#include "script/error_reporting.h"
#include "script/interpreter.h"

namespace vrun {

class CCode;

// The event being performed: where it was found, and the running action.
struct CEventContext {
  std::int32_t type = 0;
  std::int32_t number = 0;
  std::int32_t objectIndex = -1;  // the time line for a time-line moment
  std::int32_t actionIndex = 0;
};

class CGameRuntime {
 public:
  CGameRuntime(GameData& game, CLoopState& loop, CInputState& input);
  ~CGameRuntime();
  CGameRuntime(const CGameRuntime&) = delete;
  CGameRuntime& operator=(const CGameRuntime&) = delete;

  GameData& Game() { return game_; }
  CLoopState& Loop() { return loop_; }
  CInputState& Input() { return input_; }
  Interpreter& Code() { return interpreter_; }
  const InstanceTables& Tables() const { return tables_; }

  // The built-in argument_relative: set by every function action, read by the action functions.
  bool argumentRelative = false;
  // The caption items (show_score, caption_lives, ...).
  CCaptionState caption;
  // The view being drawn (view_current); 0 outside the drawing of a view.
  std::int32_t viewCurrent = 0;
  // transition_steps: the frames a room transition takes, at least 1.
  std::int32_t transitionSteps = 80;
  // Set by the program at start: secure mode, and the run's temporary folder (empty for none).
  bool secureMode = false;
  std::string tempDirectory;
  // The run's clock, which current_time and the current date read; none: the computer's.
  IClock* clock = nullptr;

  // Optional connections, set by the program.
  // Called for every event performed, before its actions run (--trace-events).
  std::function<void(std::int32_t type, std::int32_t number, const CInstance& instance)> onEvent;
  // The compiled condition of a trigger; none when the trigger has none.
  std::function<const CCode*(std::int32_t trigger)> triggerCondition;
  // Window pixels to room coordinates; without it they are the same.
  std::function<void(std::int32_t windowX, std::int32_t windowY, double& roomX, double& roomY)>
      windowToRoom;
  // Reads joystick 1 or 2; none: no joystick events.
  std::function<bool(int joystick, CJoystickState& state)> queryJoystick;
  // Compiles a room's or an instance's creation code as a program; none, with the compiler's
  // formatted message in `error`, when it does not compile.
  std::function<std::unique_ptr<CCode>(const std::string& text, std::string& error)> compileProgram;
  // Called when a room becomes the current one, to size the drawing region for it.
  std::function<void()> onRoomSized;
  // Draws the room (the drawing stage); none until drawing exists.
  std::function<void()> drawRoom;
  // Shows the drawn frame in the window (screen_redraw, screen_refresh, the sleep action).
  std::function<void()> presentFrame;
  // Room changes with a transition: the old room drawn into a picture at its end, and the
  // change from it to the new room played after the new room's first drawing (`drawn`; when the
  // new room was not drawn at its start, the transition is dropped).
  std::function<void()> prepareTransition;
  std::function<void(bool drawn)> performTransition;
  // The script or extension function of a name (its callable index), for names game code
  // hands over at run time.
  std::function<std::optional<std::int32_t>(std::string_view name)> findCallable;
  // Shows or hides the window's own mouse cursor; none: nothing to show it in.
  std::function<void(bool visible)> setCursorVisible;
  // Waits on the loop's clock, handling window input meanwhile (action_sleep); none: no wait.
  std::function<void(std::int64_t micros)> wait;

  // Fills the loop's hooks with this game's stages and requests.
  void ConnectLoop(CLoopHooks& hooks);

  // Runs code as library initialization code, room creation code and --eval run: on a
  // temporary instance of object 0 (id 0, at 0,0, in no room list) as self and other, which is
  // freed afterwards. False when the run failed; the error is then pending on Code().
  bool RunOnTemporaryInstance(const CCode& code, RValue& result);

  // --- Events (event_dispatch.cpp) ---
  void BuildEventLists();
  const CEventObjectLists& EventLists() const { return eventLists_; }
  CEventContext& Context() { return context_; }
  // True while an event's actions run (so errors name the action).
  bool InEvent() const { return eventDepth_ > 0; }
  // The error context of the running action, none outside events.
  std::optional<CActionErrorContext> ActionErrorContext() const;

  // Nothing while a request is pending or the instance is absent.
  void PerformEvent(CInstance* self, CInstance* other, std::int32_t type, std::int32_t number);
  void PerformEventForObject(CInstance* self, CInstance* other, std::int32_t objectIndex,
                             std::int32_t type, std::int32_t number);
  void PerformEventOnAll(std::int32_t type, std::int32_t number);
  // Every instance of the objects with the event, object by object, not destroyed.
  void Dispatch(std::int32_t type, std::int32_t number);
  // The same, only for instances whose mask contains the mouse position.
  void DispatchUnderMouse(std::int32_t type, std::int32_t number);
  // Runs a time-line moment's actions on the instance with the moment's context.
  void PerformMoment(CInstance* instance, std::int32_t timeLine, std::int32_t step,
                     const CEvent& moment);
  // Whether the instance's mask contains the point (the precise point test).
  bool PointInInstance(const CInstance& instance, double x, double y) const;
  // The parent's version of the running event (event_inherited, action_inherited): performed
  // from the parent of the object where the event was found; nothing outside an object's event.
  void PerformInherited(CInstance* self, CInstance* other);

  // --- Instances (game_instances.cpp) ---
  CRunRoom* CurrentRoom() { return currentRoom_; }
  std::int32_t CurrentRoomIndex() const { return currentRoomIndex_; }
  // The current room's lists; none before the first room.
  CInstanceLists* Instances() { return currentRoom_ ? currentRoom_->instances.get() : nullptr; }
  std::int32_t& LastInstanceId() { return lastInstanceId_; }
  // instance_create: a new instance with its create event; none (after the error) when the
  // object does not exist or no room runs.
  CInstance* CreateInstance(std::int32_t objectIndex, double x, double y);
  // The same, with `prepare` applied before the create event (action_create_object_motion).
  CInstance* CreateInstance(std::int32_t objectIndex, double x, double y,
                            const std::function<void(CInstance&)>& prepare);
  // instance_destroy: the destroy event, then the mark.
  void DestroyInstance(CInstance& instance);
  // Change object with or without the destroy and create events; the new instance, or none
  // after the error when the object does not exist.
  CInstance* ChangeInstance(CInstance& instance, std::int32_t objectIndex, bool performEvents);
  // lives and health, with No More Lives and No More Health.
  void SetLives(std::int32_t lives);
  void SetHealth(double health);

  // --- Rooms (room_flow.cpp) ---
  // room_goto and the others: false (after the fatal error) when the room does not exist.
  bool RequestRoom(std::int64_t index, std::int32_t transitionKind);
  bool RequestRoom(std::int64_t index) { return RequestRoom(index, loop_.transitionKind); }
  // The room before / after `index` in the room order, -1 when none.
  std::int32_t PreviousRoom(std::int64_t index) const;
  std::int32_t NextRoom(std::int64_t index) const;
  // room_goto_previous and room_goto_next: the neighbour of the current room in the order, or
  // the fatal error ending the game when there is none.
  void RequestPreviousRoom(std::int32_t transitionKind);
  void RequestNextRoom(std::int32_t transitionKind);
  void RequestPreviousRoom() { RequestPreviousRoom(loop_.transitionKind); }
  void RequestNextRoom() { RequestNextRoom(loop_.transitionKind); }
  void ResetRunRooms();
  void FreeRunRooms();
  void RoomStart(std::int32_t index, bool first);
  void RoomEnd(bool gameEnd);
  void ChangeRoom(std::int32_t index);

  // --- Actions (action_runner.cpp) ---
  // Runs an event's or a moment's action list.
  void RunActions(CInstance* self, CInstance* other, const CEvent& event);
  // Runs code for an instance, reporting a failure through the error reporter.
  bool RunCode(CInstance* self, CInstance* other, const CCode& code, RValue& result);

  // --- Step stages (step_events.cpp) ---
  void BeginStep();
  void Alarms();
  void KeyboardEvents();
  void JoystickEvents();
  void MouseEvents();
  void NormalStep();
  void MotionStep();
  void BoundaryEvents();
  void EndStep();
  void Purge();
  void ScrollBackgrounds();
  void Animate();
  // Draws the room through the connected renderer; without one, performs the draw events in
  // the order drawing would.
  void DrawRoom();
  void CloseButton();

  // --- Motion planning ---
  // The mp_grid_* grids by id, and the settings of the potential steps.
  CGridTable grids;
  CPotentialSettings potentialSettings;

  // Mouse position in room coordinates, now and in the previous step.
  double MouseX() const { return mouseX_; }
  double MouseY() const { return mouseY_; }
  void UpdateMousePosition();

  // --- Saved games ---
  // The last tile id: tile ids for the whole game come from it.
  std::int32_t lastTileId = 0;
  const std::vector<std::unique_ptr<CRunRoom>>& RunRooms() const { return runRooms_; }
  // Puts a loaded room table in place of the running one and makes the slot `current` the
  // current room (saved_game_apply.cpp). No event is performed.
  void ReplaceRunRooms(std::vector<std::unique_ptr<CRunRoom>> rooms, std::int32_t current);

 private:
  void Perform(CInstance* self, CInstance* other, const FoundEvent& found, std::int32_t type,
               std::int32_t number);
  void RunTriggersAndStep(std::int32_t moment);
  void DispatchWhere(std::int32_t type, std::int32_t number,
                     const std::function<bool(const CInstance&)>& test);
  void UseRoom(CRunRoom* room);
  void CarryPersistentInstancesIn();
  void RunCreationCode(CInstance& instance, const std::string& roomName);
  void RunRoomCreationCode(const CRoom& room, const std::string& roomName);

  GameData& game_;
  CLoopState& loop_;
  CInputState& input_;
  InstanceTables tables_;
  RoomInstanceAccess access_;
  Interpreter interpreter_;
  CEventObjectLists eventLists_;
  CEventContext context_;
  int eventDepth_ = 0;

  std::vector<std::unique_ptr<CRunRoom>> runRooms_;
  CRunRoom* currentRoom_ = nullptr;
  std::int32_t currentRoomIndex_ = -1;
  std::vector<std::unique_ptr<CInstance>> carried_;
  std::int32_t lastInstanceId_ = kFirstInstanceId;
  double mouseX_ = 0, mouseY_ = 0;
  double previousMouseX_ = 0, previousMouseY_ = 0;
};

// The running game, none outside a run.
CGameRuntime* RunningGame();

}  // namespace vrun
