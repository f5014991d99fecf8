// The event name table.
#include "resources/event_names.h"

#include <array>
#include <utility>

namespace vrun {

namespace {

// Turns event type and number pairs into the readable names used in error reports.
// EventDisplayName picks a phrase for each type and gets the number's part from KeyName,
// MouseEventName or OtherEventName, or from the caller's EventNameSources callbacks for collision
// and trigger events. Each helper tests fixed numeric ranges in order. Any number that matches
// none of them gets kUnknown.
constexpr const char* kUnknown = "<unknown>";

std::string Joystick(int joystick, const std::string& what) {
  return "Joystick " + std::to_string(joystick) + " " + what;
}

// Callers pass only 0, 1 or 2, the Glob numbers minus the base of their range.
std::string ButtonName(std::int64_t index) {
  constexpr std::array<const char*, 3> kButtons = {"Left", "Right", "Middle"};
  return kButtons[static_cast<std::size_t>(index)];
}

}  // namespace

std::string KeyName(std::int64_t code) {
  static const std::pair<std::int64_t, const char*> kNamed[] = {
      {0, "<no key>"},   {1, "<any key>"},  {8, "<Backspace>"}, {9, "<Tab>"},
      {13, "<Enter>"},   {16, "<Shift>"},   {17, "<Ctrl>"},     {18, "<Alt>"},
      {27, "<Escape>"},  {32, "<Space>"},   {33, "<Page Up>"},  {34, "<Page Down>"},
      {35, "<End>"},     {36, "<Home>"},    {37, "<Left>"},     {38, "<Up>"},
      {39, "<Right>"},   {40, "<Down>"},    {45, "<Insert>"},   {46, "<Delete>"},
      {106, "Keypad *"}, {107, "Keypad +"}, {109, "Keypad -"},  {110, "Keypad ."},
      {111, "Keypad /"},
  };
  // Named keys are searched first, so these codes never reach the ranges below.
  for (const auto& [named, name] : kNamed) {
    if (named == code) return name;
  }
  // Digits and capital letters name themselves by their character code, so 65 gives "A-key".
  // Lowercase codes are not treated as letters: 97 falls into the keypad range and gives "Keypad
  // 1".
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
    return std::string(1, static_cast<char>(code)) + "-key";
  }
  if (code >= 96 && code <= 105) return "Keypad " + std::to_string(code - 96);
  // 112..123 give F1..F12, since 112 - 111 = 1.
  if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
  return kUnknown;
}

std::string MouseEventName(std::int64_t number) {
  static const char* const kFirst[] = {
      "Left Button",    "Right Button",    "Middle Button",  "No Button",
      "Left Pressed",   "Right Pressed",   "Middle Pressed", "Left Released",
      "Right Released", "Middle Released", "Mouse Enter",    "Mouse Leave",
  };
  static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
  if (number >= 0 && number <= 11) return kFirst[number];
  // Both joysticks share one layout from their base: four directions, one unnamed number, then
  // eight buttons. For joystick 2, 36 = 31 + 5 gives "Button 1" and 43 gives "Button 8", while 20
  // and 35 stay unknown.
  for (int joystick = 1; joystick <= 2; ++joystick) {
    const std::int64_t base = joystick == 1 ? 16 : 31;
    if (number >= base && number <= base + 3) {
      return Joystick(joystick, kDirections[number - base]);
    }
    if (number >= base + 5 && number <= base + 12) {
      return Joystick(joystick, "Button " + std::to_string(number - base - 4));
    }
  }
  // Numbers outside all these ranges, such as 29, 44 or 59, end in kUnknown.
  if (number >= 50 && number <= 52) return "Glob " + ButtonName(number - 50) + " Button";
  if (number >= 53 && number <= 55) return "Glob " + ButtonName(number - 53) + " Pressed";
  if (number >= 56 && number <= 58) return "Glob " + ButtonName(number - 56) + " Released";
  if (number == 60) return "Mouse Wheel Up";
  if (number == 61) return "Mouse Wheel Down";
  return kUnknown;
}

std::string OtherEventName(std::int64_t number) {
  static const char* const kFirst[] = {
      "Outside Room", "Intersect Boundary", "Game Start",    "Game End",    "Room Start",
      "Room End",     "No More Lives",      "Animation End", "End Of Path", "No More Health",
  };
  if (number >= 0 && number <= 9) return kFirst[number];
  // User Defined numbering starts at 0: 10 gives "User Defined 0" and 25 gives "User Defined 15".
  if (number >= 10 && number <= 25) return "User Defined " + std::to_string(number - 10);
  if (number == 30) return "Close Button";
  if (number >= 40 && number <= 47) return "Outside View " + std::to_string(number - 40);
  if (number >= 50 && number <= 57) return "Boundary View " + std::to_string(number - 50);
  return kUnknown;
}

std::string EventDisplayName(std::int32_t type, std::int32_t number,
                             const EventNameSources& names) {
  switch (type) {
    case kEventCreate:
      return "Create Event";
    case kEventDestroy:
      return "Destroy Event";
    case kEventAlarm:
      return "Alarm Event for alarm " + std::to_string(number);
    // Step numbers beyond 0..2 get the "<unknown> " prefix rather than a separate fallback.
    case kEventStep: {
      // The normal step has no prefix of its own.
      std::string kind = number == 0   ? ""
                         : number == 1 ? "Begin "
                         : number == 2 ? "End "
                                       : std::string(kUnknown) + " ";
      return kind + "Step Event";
    }
    case kEventCollision:
      // Without an objectName callback every collision shows "<undefined>"; with one, its text is
      // used as given.
      return "Collision Event with object " +
             (names.objectName ? names.objectName(number) : std::string("<undefined>"));
    case kEventKeyboard:
      return "Keyboard Event for " + KeyName(number) + " Key";
    case kEventMouse:
      return "Mouse Event for " + MouseEventName(number);
    case kEventOther:
      return "Other Event: " + OtherEventName(number);
    case kEventDraw:
      return "Draw Event";
    case kEventKeyPress:
      return "Key Press Event for " + KeyName(number) + " Key";
    case kEventKeyRelease:
      return "Key Release Event for " + KeyName(number) + " Key";
    case kEventTrigger:
      // Likewise, "<Deleted>" appears only when no triggerName callback is set.
      return "Trigger Event: " +
             (names.triggerName ? names.triggerName(number) : std::string("<Deleted>"));
    default:
      return "<Unknown Event>";
  }
}

}  // namespace vrun
