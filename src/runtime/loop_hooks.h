// The calls through which the game loop reaches the subsystems above it (rooms, events,
// drawing, particles, saved games, the debugger). The program fills them in at start; an
// empty hook does nothing, so the loop runs on its own in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vrun {

struct CLoopHooks {
  using Action = std::function<void()>;
  using FileAction = std::function<void(const std::string& fileName)>;

  // Game init, in order.
  Action buildEventLists;
  Action resetGlobals;
  std::function<void(std::uint32_t seed)> seedRandom;
  Action runLibraryInitCode;
  std::function<bool()> initExtensions;  // false: the game does not start
  Action resetRunRooms;                  // the run-time room table and the carried instances
  // Room start of the first room: sets the pending code to -1, performs the Game Start events.
  Action startFirstRoom;

  // Game end, in order.
  Action endRoomAtGameEnd;  // Room End, then Game End events
  Action freeRunRooms;
  std::function<bool()> finalizeExtensions;  // true: the default cursor is shown again

  // Requests carried out between steps.
  std::function<void(std::int32_t roomIndex)> changeRoom;  // Room end, then Room start
  FileAction loadGame;
  FileAction saveGame;

  // The current room's speed; without a hook, 30.
  std::function<std::int32_t()> roomSpeed;
  std::function<void(std::int32_t)> setRoomSpeed;

  // Game information or a splash screen shown inside the game window.
  std::function<bool()> overlayShown;
  Action showGameInformation;
  Action toggleFullScreen;  // without a hook, the window switches
  FileAction saveScreenshot;
  Action closeButton;   // performs the close-button event on all instances
  Action presentFrame;  // without a hook, the window presents

  // Stages of one game step, in order.
  Action rememberPreviousPositions;
  Action beginStep;
  Action timeLines;
  Action alarms;
  Action keyboardEvents;
  Action joystickEvents;
  Action mouseEvents;
  Action normalStep;
  Action motionStep;
  Action boundaryEvents;
  Action collisions;
  Action endStep;
  Action updateParticles;
  Action purgeDestroyed;
  Action drawRoom;
  Action scrollBackgrounds;
  Action animate;
  Action refreshDebugger;
};

}  // namespace vrun
