// Objects and time lines for the vpack tests: every event type, code with line breaks and
// 8-bit characters, actions with short argument lists, empty events and empty slots, moments
// out of order and repeated.
#pragma once

#include "resources/game_data.h"

namespace vrun::test {

// Builds the object and time-line tables that the vpack tests write to a project folder and read
// back. Two action builders each return one filled action, and FixtureObjects and FixtureTimeLines
// reuse them across many slots. The resulting tables hold repeated and escaped names, empty slots,
// one object with an event of every type, events and moments with no actions, and code with line
// breaks and 8-bit bytes.
inline CAction FunctionAction() {
  CAction action;
  action.libraryId = 1;
  action.actionId = 109;
  action.mayBeRelative = true;
  action.showsAppliesTo = true;
  action.executionType = kExecuteFunction;
  action.functionName = "action_set_motion";
  action.argumentCount = 2;
  // Eight kinds and eight texts are filled though argumentCount is 2, so a round-trip comparison
  // also covers entries beyond the counted ones.
  action.argumentKinds = {0, 0, 2, 15, -3, 0, 0, 0};
  action.storedKindCount = 5;
  action.appliesTo = 5;
  action.relative = true;
  action.argumentTexts = {"90", "speed + 1", "'caf\xE9'", "", "", "", "", ""};
  return action;
}

inline CAction LibraryCodeAction() {
  CAction action;
  action.libraryId = 7;
  action.kind = kActionRepeat;
  action.isQuestion = true;
  action.executionType = kExecuteCode;
  // Mixes \r\n and \n breaks, which the objects test expects back unchanged in the written code
  // file.
  action.codeText = "repeat (argument0)\r\n{\n  x += 1;\r\n}";
  action.argumentCount = 1;
  action.argumentKinds = {0};
  action.storedKindCount = 1;
  action.storedTextCount = 0;
  action.appliesTo = kAppliesToOther;
  action.negate = true;
  return action;
}

inline ObjectTable FixtureObjects() {
  CObject player;
  player.sprite = 2;
  player.solid = true;
  player.depth = -5;
  player.parent = 2;
  player.mask = 1;
  // The event number grows with the type (0, 3, 6, ...), giving each type its own slot holding one
  // function action.
  for (std::int32_t type = 0; type < kEventTypeCount; ++type)
    player.EventSlot(type, type * 3)->actions = {FunctionAction()};
  player.EventSlot(kEventKeyboard, 37)->AddCodeAction("x -= 4;\r\n// caf\xE9");
  player.EventSlot(kEventKeyboard, 37)->actions.push_back(LibraryCodeAction());
  player.EventSlot(kEventCollision, 1)->AddCodeAction("");
  player.EventSlot(kEventAlarm, 11);  // stored without actions

  CObject bare;
  bare.visible = false;
  bare.persistent = true;
  // The objects test looks for this -1 in the JSON written for this object.
  bare.lastEventType = -1;

  CObject shortLists;
  shortLists.lastEventType = 4;
  CAction variable;
  variable.kind = kActionVariable;
  variable.executionType = kExecuteCode;
  // Only two argument texts are set and argumentCount keeps its default.
  variable.argumentTexts[0] = "score";
  variable.argumentTexts[1] = "10";
  variable.relative = true;
  shortLists.EventSlot(kEventStep, 2)->actions = {variable};

  ObjectTable objects;
  // Slot 1 is empty, obj_player appears twice, and the last name is empty; the slash in obj/parent
  // is written as %2F in the file name the objects test reads.
  objects.slots = {ObjectTable::Slot{"obj_player", player}, std::nullopt,
                   ObjectTable::Slot{"obj/parent", bare},
                   ObjectTable::Slot{"obj_player", shortLists}, ObjectTable::Slot{"", CObject{}}};
  return objects;
}

inline TimeLineTable FixtureTimeLines() {
  CTimeLine intro;
  intro.moments.push_back({20, {}});
  intro.moments.back().event.AddCodeAction("show_debug_message(\"twenty\")\r\n");
  intro.moments.push_back({5, {}});  // the stored order is kept, sorted or not
  intro.moments.back().event.actions = {FunctionAction(), LibraryCodeAction()};
  // A repeated step of 5 and a negative step, neither with actions.
  intro.moments.push_back({5, {}});
  intro.moments.push_back({-1, {}});
  TimeLineTable timeLines;
  // Slot 0 is empty, so tl_intro has index 1, which is the prefix of the time-line file the
  // objects test reads; the colon in the other name tests file-name escaping.
  timeLines.slots = {std::nullopt, TimeLineTable::Slot{"tl_intro", intro},
                     TimeLineTable::Slot{"tl:empty", CTimeLine{}}};
  return timeLines;
}

}  // namespace vrun::test
