// The event passes of a game step: triggers with the step events, alarms, keyboard and mouse
// events from the input state, the motion step, the boundary events, the purge and the
// animation.
#include <array>

#include "runtime/game_runtime.h"
#include "runtime/instance_steps.h"
#include "runtime/path_following.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// Codes below 8 are never scanned. kNoKey and kAnyKey are the event numbers dispatched after each
// scan.
constexpr std::int32_t kFirstKeyCode = 8;
constexpr std::int32_t kNoKey = 0;
constexpr std::int32_t kAnyKey = 1;

// Mouse event numbers.
constexpr std::int32_t kMouseNoButton = 3;
constexpr std::int32_t kMousePressedBase = 3;   // + button: Left Pressed is 4
constexpr std::int32_t kMouseReleasedBase = 6;  // + button: Left Released is 7
constexpr std::int32_t kMouseAnyPressed = 12;
constexpr std::int32_t kMouseAnyReleased = 13;
constexpr std::int32_t kMouseGlobalHeldBase = 49;      // + button: Glob Left Button is 50
constexpr std::int32_t kMouseGlobalPressedBase = 52;   // + button
constexpr std::int32_t kMouseGlobalReleasedBase = 55;  // + button
constexpr std::int32_t kMouseEnter = 10;
constexpr std::int32_t kMouseLeave = 11;
constexpr std::int32_t kMouseWheelUp = 60;
constexpr std::int32_t kMouseWheelDown = 61;

}  // namespace

// For each trigger whose moment matches, runs its condition on every instance of every object that
// has that trigger event. The trigger event fires when the result is a real >= 0.5, so 0.5 fires
// and 0.49 or a string does not. The step event for the same moment is dispatched afterwards.
void CGameRuntime::RunTriggersAndStep(std::int32_t moment) {
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return;
  for (std::int32_t trigger = 0; trigger < game_.triggers.Count(); ++trigger) {
    const CTrigger* definition = game_.triggers.Get(trigger);
    if (definition == nullptr || definition->moment != moment) continue;
    // Without a triggerCondition hook no trigger fires, but the step event below still runs.
    const CCode* condition = triggerCondition ? triggerCondition(trigger) : nullptr;
    if (condition == nullptr) continue;
    for (std::size_t i = 0; i < eventLists_.Objects(kEventTrigger, trigger).size(); ++i) {
      const std::int32_t objectIndex = eventLists_.Objects(kEventTrigger, trigger)[i];
      // The instance count is read once per object, so instances created by trigger events are not
      // visited in this pass.
      const std::size_t count = lists->ObjectListLength(objectIndex);
      for (std::size_t position = 0; position < count; ++position) {
        // A pending request leaves the whole function, so the step Dispatch below is skipped as
        // well.
        if (loop_.pendingCode != kPendingNone) return;
        CInstance* instance = lists->ObjectListAt(objectIndex, position);
        if (instance == nullptr || instance->destroyed) continue;
        RValue result;
        const InstanceRef ref = RoomInstanceAccess::RefOf(instance);
        if (!interpreter_.RunCode(ref, ref, *condition, result)) {
          ReportRuntimeError(
              "ERROR in trigger " + definition->name + "\r\n" + interpreter_.Pending().Format(),
              false);
          // Clears the interpreter's error so that later instances are still tested;
          // loop_.pendingCode is a separate field.
          interpreter_.ClearPending();
        } else if (result.IsReal() && result.real >= 0.5) {
          PerformEvent(instance, instance, kEventTrigger, trigger);
        }
      }
    }
  }
  Dispatch(kEventStep, moment);
}

void CGameRuntime::BeginStep() {
  RunTriggersAndStep(kStepBegin);
}

void CGameRuntime::NormalStep() {
  RunTriggersAndStep(kStepNormal);
}

void CGameRuntime::EndStep() {
  RunTriggersAndStep(kStepEnd);
}

void CGameRuntime::Alarms() {
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return;
  // Only instances of objects that have an event for this alarm count down; the others keep their
  // counter.
  for (std::int32_t alarm = 0; alarm < kAlarmCount; ++alarm) {
    const auto slot = static_cast<std::size_t>(alarm);
    for (std::size_t i = 0; i < eventLists_.Objects(kEventAlarm, alarm).size(); ++i) {
      const std::int32_t objectIndex = eventLists_.Objects(kEventAlarm, alarm)[i];
      const std::size_t count = lists->ObjectListLength(objectIndex);
      for (std::size_t position = 0; position < count; ++position) {
        if (loop_.pendingCode != kPendingNone) return;
        CInstance* instance = lists->ObjectListAt(objectIndex, position);
        if (instance == nullptr || instance->destroyed) continue;
        // A counter of 1 becomes 0 and fires this step. A counter already 0 becomes -1 and does
        // not fire again, and negative counters stay as they are.
        if (instance->alarm[slot] >= 0) --instance->alarm[slot];
        if (instance->alarm[slot] == 0) PerformEvent(instance, instance, kEventAlarm, alarm);
      }
    }
  }
}

void CGameRuntime::KeyboardEvents() {
  // Each pass dispatches every marked code from 8 upwards, then kAnyKey when any was marked, else
  // kNoKey. The passes run in the order held, pressed, released.
  const auto pass = [this](std::int32_t type, const auto& marked) {
    bool any = false;
    for (std::int32_t code = kFirstKeyCode; code < kKeyCodeCount; ++code) {
      if (!marked(static_cast<std::size_t>(code))) continue;
      any = true;
      Dispatch(type, code);
    }
    Dispatch(type, any ? kAnyKey : kNoKey);
  };
  pass(kEventKeyboard,
       [this](std::size_t code) { return input_.keyHeld[code] || input_.keyPressed[code]; });
  pass(kEventKeyPress, [this](std::size_t code) { return input_.keyPressed[code]; });
  pass(kEventKeyRelease, [this](std::size_t code) { return input_.keyReleased[code]; });
}

void CGameRuntime::JoystickEvents() {
  if (!queryJoystick) return;
  // Joystick 1 uses the mouse event numbers from 16, joystick 2 from 31.
  constexpr std::int32_t kLow = 20000;
  constexpr std::int32_t kHigh = 44000;
  for (std::int32_t joystick = 1; joystick <= 2; ++joystick) {
    CJoystickState state;
    if (!queryJoystick(joystick, state)) continue;
    // Axis values below kLow or above kHigh dispatch base to base+3, and button n dispatches
    // base+5+n: joystick 2 with button 0 gives 36.
    const std::int32_t base = joystick == 1 ? 16 : 31;
    if (state.x < kLow) Dispatch(kEventMouse, base);
    if (state.x > kHigh) Dispatch(kEventMouse, base + 1);
    if (state.y < kLow) Dispatch(kEventMouse, base + 2);
    if (state.y > kHigh) Dispatch(kEventMouse, base + 3);
    for (std::int32_t button = 0; button < kJoystickButtonCount; ++button) {
      if (state.buttons[static_cast<std::size_t>(button)]) {
        Dispatch(kEventMouse, base + 5 + button);
      }
    }
  }
}

// The previous position is kept for the enter and leave tests, so this must run once per step
// before them. Without windowToRoom, window coordinates are used as room coordinates.
void CGameRuntime::UpdateMousePosition() {
  previousMouseX_ = mouseX_;
  previousMouseY_ = mouseY_;
  if (windowToRoom) {
    windowToRoom(input_.mouseWindowX, input_.mouseWindowY, mouseX_, mouseY_);
  } else {
    mouseX_ = input_.mouseWindowX;
    mouseY_ = input_.mouseWindowY;
  }
}

void CGameRuntime::MouseEvents() {
  UpdateMousePosition();
  bool anyHeld = false;
  for (std::int32_t button = 1; button <= kMouseButtonCount; ++button) {
    const auto b = static_cast<std::size_t>(button - 1);
    if (!input_.buttonHeld[b] && !input_.buttonPressed[b]) continue;
    anyHeld = true;
    // Held events use 0-based button numbers, so left is 0, while the global held event is 49 +
    // button.
    DispatchUnderMouse(kEventMouse, button - 1);
    Dispatch(kEventMouse, kMouseGlobalHeldBase + button);
  }
  // The no-button event fires only when no button is held or pressed.
  if (!anyHeld) DispatchUnderMouse(kEventMouse, kMouseNoButton);
  for (std::int32_t button = 1; button <= kMouseButtonCount; ++button) {
    if (!input_.buttonPressed[static_cast<std::size_t>(button - 1)]) continue;
    DispatchUnderMouse(kEventMouse, kMousePressedBase + button);
    // Fires once per pressed button, so two buttons pressed in one step fire it twice.
    Dispatch(kEventMouse, kMouseAnyPressed);
    Dispatch(kEventMouse, kMouseGlobalPressedBase + button);
  }
  for (std::int32_t button = 1; button <= kMouseButtonCount; ++button) {
    if (!input_.buttonReleased[static_cast<std::size_t>(button - 1)]) continue;
    DispatchUnderMouse(kEventMouse, kMouseReleasedBase + button);
    Dispatch(kEventMouse, kMouseAnyReleased);
    Dispatch(kEventMouse, kMouseGlobalReleasedBase + button);
  }
  // Enter means inside at the new position but not at the previous one; leave is the reverse.
  DispatchWhere(kEventMouse, kMouseEnter, [this](const CInstance& instance) {
    return PointInInstance(instance, mouseX_, mouseY_) &&
           !PointInInstance(instance, previousMouseX_, previousMouseY_);
  });
  DispatchWhere(kEventMouse, kMouseLeave, [this](const CInstance& instance) {
    return PointInInstance(instance, previousMouseX_, previousMouseY_) &&
           !PointInInstance(instance, mouseX_, mouseY_);
  });
  if (input_.wheelUp) Dispatch(kEventMouse, kMouseWheelUp);
  if (input_.wheelDown) Dispatch(kEventMouse, kMouseWheelDown);
}

void CGameRuntime::MotionStep() {
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return;
  MotionHooks hooks;
  // MoveInstances calls back into path stepping and the end-of-path event through these hooks.
  hooks.pathStep = [this](CInstance& instance) { return StepAlongPath(game_.paths, instance); };
  hooks.endOfPath = [this](CInstance& instance) {
    PerformEvent(&instance, &instance, kEventOther, kOtherEndOfPath);
  };
  MoveInstances(*lists, hooks);
}

namespace {

// Whether the instance lies outside, or touches the border of, the region (left, top) to
// (right, bottom). An instance without sprite or mask is a point.
struct Region {
  double left, top, right, bottom;
};

bool HasSpriteOrMask(const CInstance& instance) {
  return instance.Sprite() != nullptr || instance.MaskSprite() != nullptr;
}

// The comparisons are strict, so a point on the border is inside.
bool PointOutside(const CInstance& instance, const Region& r) {
  return instance.x() < r.left || instance.x() > r.right || instance.y() < r.top ||
         instance.y() > r.bottom;
}

// Outside only when the whole box lies beyond an edge: with right 640, a box starting at 640 is
// not outside.
bool Outside(const CInstance& instance, const Region& r) {
  if (!HasSpriteOrMask(instance)) return PointOutside(instance, r);
  return instance.bbox_right() < r.left || instance.bbox_left() > r.right ||
         instance.bbox_bottom() < r.top || instance.bbox_top() > r.bottom;
}

// Any edge beyond the region counts. For a point instance this equals Outside, so a point outside
// fires both events.
bool Crosses(const CInstance& instance, const Region& r) {
  if (!HasSpriteOrMask(instance)) return PointOutside(instance, r);
  return instance.bbox_left() < r.left || instance.bbox_right() > r.right ||
         instance.bbox_top() < r.top || instance.bbox_bottom() > r.bottom;
}

}  // namespace

void CGameRuntime::BoundaryEvents() {
  if (currentRoom_ == nullptr) return;
  const CRoom& room = currentRoom_->room;
  // The room region runs from 0 to width and 0 to height, inclusive.
  const Region whole{0, 0, static_cast<double>(room.width), static_cast<double>(room.height)};
  DispatchWhere(kEventOther, kOtherOutsideRoom,
                [&whole](const CInstance& instance) { return Outside(instance, whole); });
  DispatchWhere(kEventOther, kOtherIntersectBoundary,
                [&whole](const CInstance& instance) { return Crosses(instance, whole); });
  if (!room.viewsEnabled) return;
  // The view is read at the moment of each call, so changes made by events dispatched earlier
  // apply.
  const auto viewRegion = [this](std::size_t k) {
    const CView& view = currentRoom_->room.views[k];
    return Region{static_cast<double>(view.xview), static_cast<double>(view.yview),
                  static_cast<double>(view.xview) + view.wview,
                  static_cast<double>(view.yview) + view.hview};
  };
  for (std::size_t k = 0; k < kRoomViewCount; ++k) {
    // currentRoom_ is checked again before each view, so once it is null the remaining views are
    // skipped without being read.
    if (currentRoom_ == nullptr || !currentRoom_->room.views[k].visible) continue;
    const Region region = viewRegion(k);
    // The event number is offset by the view index, so view 3 uses kOtherOutsideView0 + 3.
    DispatchWhere(kEventOther, kOtherOutsideView0 + static_cast<std::int32_t>(k),
                  [&region](const CInstance& instance) { return Outside(instance, region); });
  }
  // Boundary events for all views run after the outside events of all views.
  for (std::size_t k = 0; k < kRoomViewCount; ++k) {
    if (currentRoom_ == nullptr || !currentRoom_->room.views[k].visible) continue;
    const Region region = viewRegion(k);
    DispatchWhere(kEventOther, kOtherBoundaryView0 + static_cast<std::int32_t>(k),
                  [&region](const CInstance& instance) { return Crosses(instance, region); });
  }
}

void CGameRuntime::Purge() {
  if (CInstanceLists* lists = Instances()) lists->Purge();
}

void CGameRuntime::ScrollBackgrounds() {
  if (currentRoom_ == nullptr) return;
  for (CBack& layer : currentRoom_->room.backgrounds) {
    // Speeds are added to the positions on each call, so fractional speeds add up over the steps.
    layer.x += layer.hspeed;
    layer.y += layer.vspeed;
  }
}

void CGameRuntime::Animate() {
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return;
  AnimateInstances(*lists, [this](CInstance& instance) {
    PerformEvent(&instance, &instance, kEventOther, kOtherAnimationEnd);
  });
}

void CGameRuntime::CloseButton() {
  PerformEventOnAll(kEventOther, kOtherCloseButton);
}

}  // namespace vrun
