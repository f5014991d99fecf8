// The display names of events, as error reports name the event an action belongs to
// ("of Keyboard Event for <Left> Key"), with the names of keys, mouse events and other events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vrun {

// Event types 0..11.
inline constexpr std::int32_t kEventCreate = 0;
inline constexpr std::int32_t kEventDestroy = 1;
inline constexpr std::int32_t kEventAlarm = 2;
inline constexpr std::int32_t kEventStep = 3;
inline constexpr std::int32_t kEventCollision = 4;
inline constexpr std::int32_t kEventKeyboard = 5;
inline constexpr std::int32_t kEventMouse = 6;
inline constexpr std::int32_t kEventOther = 7;
inline constexpr std::int32_t kEventDraw = 8;
inline constexpr std::int32_t kEventKeyPress = 9;
inline constexpr std::int32_t kEventKeyRelease = 10;
inline constexpr std::int32_t kEventTrigger = 11;
inline constexpr std::int32_t kEventTypeCount = 12;

// Step event numbers.
inline constexpr std::int32_t kStepNormal = 0;
inline constexpr std::int32_t kStepBegin = 1;
inline constexpr std::int32_t kStepEnd = 2;

// Other event numbers.
inline constexpr std::int32_t kOtherOutsideRoom = 0;
inline constexpr std::int32_t kOtherIntersectBoundary = 1;
inline constexpr std::int32_t kOtherGameStart = 2;
inline constexpr std::int32_t kOtherGameEnd = 3;
inline constexpr std::int32_t kOtherRoomStart = 4;
inline constexpr std::int32_t kOtherRoomEnd = 5;
inline constexpr std::int32_t kOtherNoMoreLives = 6;
inline constexpr std::int32_t kOtherAnimationEnd = 7;
inline constexpr std::int32_t kOtherEndOfPath = 8;
inline constexpr std::int32_t kOtherNoMoreHealth = 9;
inline constexpr std::int32_t kOtherUserDefined0 = 10;
inline constexpr std::int32_t kOtherCloseButton = 30;
inline constexpr std::int32_t kOtherOutsideView0 = 40;
inline constexpr std::int32_t kOtherBoundaryView0 = 50;

// "<Left>", "A-key", "Keypad 5", "F1", ... ; "<unknown>" for codes without a name.
std::string KeyName(std::int64_t code);
// "Left Button", "Joystick 2 Button 8", ... ; "<unknown>" otherwise.
std::string MouseEventName(std::int64_t number);
// "Outside Room", "User Defined 3", "Boundary View 7", ... ; "<unknown>" otherwise.
std::string OtherEventName(std::int64_t number);

// Names of the resources an event can refer to: the other object of a collision and the
// trigger of a trigger event. Each gives the table's name for the index ("<undefined>" for an
// object that does not exist, "<Deleted>" for a trigger).
struct EventNameSources {
  std::function<std::string(std::int32_t)> objectName;
  std::function<std::string(std::int32_t)> triggerName;
};

// The event's display name; "<Unknown Event>" for a type outside 0..11.
std::string EventDisplayName(std::int32_t type, std::int32_t number, const EventNameSources& names);

}  // namespace vrun
