// The headless loading window: the model alone, nothing on screen.
#include "platform/loading_window.h"

namespace vrun {

namespace {

// Keeps only the form and a shown flag, so the model can run with nothing on screen.
class HeadlessLoadingWindow final : public ILoadingWindow {
 public:
  HeadlessLoadingWindow(int screenWidth, int screenHeight)
      : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

  void Progress(int percent, std::string_view text) override { form_.Progress(percent, text); }

  // Pictures are freed but geometry stays, so WindowBounds still answers after Close.
  void Close() override {
    shown_ = false;
    form_.FreeImages();
  }

  bool IsShown() const override { return shown_; }
  LoadRect WindowBounds() const override {
    return {form_.Left(), form_.Top(), form_.ClientWidth(), form_.ClientHeight()};
  }
  const TLoadForm& Form() const override { return form_; }

 protected:
  // The form is centred on the screen size fixed at construction. Only then does the window count
  // as shown.
  void DoSetup(const LoadingWindowSettings& settings, bool debugMode) override {
    form_.Setup(settings, debugMode, screenWidth_, screenHeight_);
    shown_ = true;
  }

 private:
  int screenWidth_;
  int screenHeight_;
  bool shown_ = false;
  TLoadForm form_;
};

}  // namespace

std::unique_ptr<ILoadingWindow> CreateHeadlessLoadingWindow(int screenWidth, int screenHeight) {
  return std::make_unique<HeadlessLoadingWindow>(screenWidth, screenHeight);
}

}  // namespace vrun
