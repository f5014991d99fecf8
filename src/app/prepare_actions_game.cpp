// Preparing the actions of all time lines and objects at start.
#include "app/prepare_actions_game.h"

#include "app/prepare_actions.h"
#include "app/script_setup.h"
#include "platform/messages.h"
#include "script/error_reporting.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

void ShowUnresolved(const CAction& action) {
  // The message is only shown; it fails no step.
  ShowMessage(UnresolvedFunctionMessage(action.functionName));
}

void ResolveFunctions(CEvent& event, TokenNameResolver& names) {
  for (CAction& action : event.actions)
    ResolveActionFunction(action, names, ShowUnresolved);
}

// Prepares the event's actions; the first failure is reported at its place (the context
// given, with the action's index filled in).
bool PrepareEvent(CEvent& event, CActionErrorContext place, TokenNameResolver& names,
                  CallableArgumentCounts& counts) {
  for (std::size_t i = 0; i < event.actions.size(); ++i) {
    std::string failure;
    // Preparation stops at the first failed action; the actions after it stay unprepared.
    if (PrepareAction(event.actions[i], names, counts, failure)) continue;
    // The shared place lacks only the action's index, which is filled in here before the error is
    // formatted and reported with ShowError.
    place.actionIndex = static_cast<std::int32_t>(i);
    ShowError(FormatActionError(place, failure, true), true);
    return false;
  }
  return true;
}

}  // namespace

bool CompileTimeLineActions(TimeLineTable& timeLines, TokenNameResolver& names,
                            CallableArgumentCounts& counts) {
  // All functions are resolved in a first pass over every time line, so every missing function is
  // shown before any compile error ends the step.
  for (std::int32_t index = 0; index < timeLines.Count(); ++index) {
    if (CTimeLine* timeLine = timeLines.Get(index)) {
      for (RMoment& moment : timeLine->moments)
        ResolveFunctions(moment.event, names);
    }
  }
  for (std::int32_t index = 0; index < timeLines.Count(); ++index) {
    CTimeLine* timeLine = timeLines.Get(index);
    if (timeLine == nullptr) continue;
    for (RMoment& moment : timeLine->moments) {
      CActionErrorContext place;
      place.eventType = kTimeLineEventType;
      // A moment's step serves as its event number in error reports.
      place.eventNumber = moment.step;
      place.timeLineName = timeLines.Name(index);
      if (!PrepareEvent(moment.event, place, names, counts)) return false;
    }
  }
  return true;
}

bool CompileObjectActions(ObjectTable& objects, const TriggerTable& triggers,
                          TokenNameResolver& names, CallableArgumentCounts& counts) {
  // Error reports name events through these lookups; a trigger that no longer exists is named
  // kDeletedTriggerName.
  const EventNameSources sources{
      [&objects](std::int32_t index) { return objects.Name(index); },
      [&triggers](std::int32_t index) { return triggers.Name(index, kDeletedTriggerName); }};
  for (std::int32_t index = 0; index < objects.Count(); ++index) {
    if (CObject* object = objects.Get(index)) {
      // The resolving pass returns true from each callback so that every event of every object is
      // visited.
      object->ForEachEvent([&](std::int32_t, std::int32_t, CEvent& event) {
        ResolveFunctions(event, names);
        return true;
      });
    }
  }
  for (std::int32_t index = 0; index < objects.Count(); ++index) {
    CObject* object = objects.Get(index);
    if (object == nullptr) continue;
    const bool prepared =
        object->ForEachEvent([&](std::int32_t type, std::int32_t number, CEvent& event) {
          CActionErrorContext place;
          place.eventType = type;
          place.eventNumber = number;
          place.objectName = objects.Name(index);
          place.eventName = EventDisplayName(type, number, sources);
          return PrepareEvent(event, place, names, counts);
        });
    // `prepared` is false once an event failed, and the whole step stops at that object.
    if (!prepared) return false;
  }
  return true;
}

bool CompileTimeLineActions(GameData& game) {
  GameNameResolver names;
  // One game resolver serves both as the name resolver and as the source of argument counts.
  return CompileTimeLineActions(game.timeLines, names, names);
}

bool CompileObjectActions(GameData& game) {
  GameNameResolver names;
  // Objects are prepared against the game's own trigger table, which supplies the trigger names
  // for error reports.
  return CompileObjectActions(game.objects, game.triggers, names, names);
}

}  // namespace vrun
