// The run state that the game loop owns: running and paused, the pending request carried out
// between steps, the frame rate and the game values that live outside any room.
#pragma once

#include <cstdint>
#include <string>

namespace vrun {

// Pending request codes; 0 and above is the index of the room to go to.
inline constexpr std::int32_t kPendingNone = -1;
inline constexpr std::int32_t kPendingEndGame = -100;
inline constexpr std::int32_t kPendingRestart = -200;
inline constexpr std::int32_t kPendingLoadGame = -300;
inline constexpr std::int32_t kPendingFatalError = -400;

struct CLoopState {
  bool running = false;
  bool paused = false;  // set by the debugger; the loop leaves, keeping the game state
  std::int32_t pendingCode = kPendingNone;
  std::string loadFileName;      // the saved game to load with kPendingLoadGame
  std::int32_t fps = 0;          // steps counted in the last completed second
  std::int32_t cursorFrame = 0;  // raised every step; the cursor sprite's image
  bool automaticDraw = true;
  std::int32_t score = 0;
  std::int32_t lives = -1;
  double health = 100;  // set only when the program starts; a restart keeps it
  std::int32_t cursorSprite = -1;
  std::int32_t transitionKind = 0;
};

}  // namespace vrun
