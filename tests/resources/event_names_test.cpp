// The display names of events that error reports use.
#include "resources/event_names.h"

#include <gtest/gtest.h>

namespace vrun {
namespace {

TEST(EventNames, EveryTypeAndItsNumbers) {
  // The first lookup names objects for collision events (type 4), and the second names triggers
  // (type 11). Whatever a lookup returns, including "<undefined>" or "<Deleted>", appears in the
  // name unchanged.
  const EventNameSources sources{
      [](std::int32_t index) { return index == 3 ? "obj_wall" : "<undefined>"; },
      [](std::int32_t index) { return index == 0 ? "trg_door" : "<Deleted>"; }};
  // Unknown sub-numbers within a type give "<unknown>" inside that type's text, while unknown
  // types, above or below the range, give "<Unknown Event>".
  const struct {
    std::int32_t type;
    std::int32_t number;
    const char* name;
  } cases[] = {
      {0, 0, "Create Event"},
      {1, 0, "Destroy Event"},
      {2, 11, "Alarm Event for alarm 11"},
      {3, 0, "Step Event"},
      {3, 1, "Begin Step Event"},
      {3, 2, "End Step Event"},
      {3, 7, "<unknown> Step Event"},
      {4, 3, "Collision Event with object obj_wall"},
      {4, 4, "Collision Event with object <undefined>"},
      {5, 37, "Keyboard Event for <Left> Key"},
      {5, 0, "Keyboard Event for <no key> Key"},
      {5, 65, "Keyboard Event for A-key Key"},
      {5, 48, "Keyboard Event for 0-key Key"},
      {5, 101, "Keyboard Event for Keypad 5 Key"},
      {5, 110, "Keyboard Event for Keypad . Key"},
      {5, 123, "Keyboard Event for F12 Key"},
      {5, 200, "Keyboard Event for <unknown> Key"},
      {6, 0, "Mouse Event for Left Button"},
      {6, 11, "Mouse Event for Mouse Leave"},
      {6, 12, "Mouse Event for <unknown>"},
      {6, 19, "Mouse Event for Joystick 1 Down"},
      {6, 21, "Mouse Event for Joystick 1 Button 1"},
      {6, 43, "Mouse Event for Joystick 2 Button 8"},
      {6, 52, "Mouse Event for Glob Middle Button"},
      {6, 56, "Mouse Event for Glob Left Released"},
      {6, 61, "Mouse Event for Mouse Wheel Down"},
      {7, 0, "Other Event: Outside Room"},
      {7, 9, "Other Event: No More Health"},
      {7, 25, "Other Event: User Defined 15"},
      {7, 30, "Other Event: Close Button"},
      {7, 47, "Other Event: Outside View 7"},
      {7, 50, "Other Event: Boundary View 0"},
      {7, 26, "Other Event: <unknown>"},
      {8, 0, "Draw Event"},
      {9, 32, "Key Press Event for <Space> Key"},
      {10, 112, "Key Release Event for F1 Key"},
      {11, 0, "Trigger Event: trg_door"},
      {11, 5, "Trigger Event: <Deleted>"},
      {12, 0, "<Unknown Event>"},
      {-1, 0, "<Unknown Event>"},
  };
  // On failure, the type and number are printed with the mismatch.
  for (const auto& c : cases) {
    EXPECT_EQ(EventDisplayName(c.type, c.number, sources), c.name) << c.type << "," << c.number;
  }
}

}  // namespace
}  // namespace vrun
