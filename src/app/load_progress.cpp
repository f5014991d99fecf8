// The loading window during start-up.
#include "app/load_progress.h"

namespace vrun {

void LoadProgress::HeaderRead(const GameData& game) {
  // The window exists only from the header on; Progress calls before that are ignored by its null
  // check.
  window_ = CreateLoadingWindow(headless_);
  window_->Progress(1, "Reading data");
  window_->Setup(game.settings, game.debugMode);
}

void LoadProgress::Progress(int percent, std::string_view text) {
  if (window_) window_->Progress(percent, text);
}

void LoadProgress::Close() {
  // The window is reset after closing, so a second Close does nothing.
  if (window_) window_->Close();
  window_.reset();
}

}  // namespace vrun
