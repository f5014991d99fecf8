// Shows the load's progress in the loading window: opened as soon as the settings are known,
// moved on by each section and preparation step, closed when the game is ready.
#pragma once

#include <memory>

#include "platform/loading_window.h"
#include "resources/game_file.h"

namespace vrun {

class LoadProgress : public LoadObserver {
 public:
  explicit LoadProgress(bool headless) : headless_(headless) {}

  void HeaderRead(const GameData& game) override;
  void Progress(int percent, std::string_view text) override;
  // Hides the window and frees its pictures.
  void Close();

 private:
  bool headless_;
  std::unique_ptr<ILoadingWindow> window_;
};

}  // namespace vrun
