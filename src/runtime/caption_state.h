// CCaptionState: what the window caption shows besides the room caption (the score, lives and
// health items and their texts), as game code sets it through show_score, caption_lives and the
// others, and as the room drawing reads it to build the caption.
#pragma once

#include <string>

namespace vrun {

struct CCaptionState {
  bool showScore = true;
  bool showLives = false;
  bool showHealth = false;
  // The score item shows a score of 0 only once the game has asked for the score to be shown
  // (a write to show_score or the set-caption action); before that it waits for a score above 0.
  bool scoreShownAtZero = false;
  std::string scoreCaption = "Score: ";
  std::string livesCaption = "Lives: ";
  std::string healthCaption = "Health: ";
};

}  // namespace vrun
