// The loading window shown while a game's data is read and prepared: a borderless picture
// centred on the screen with a progress bar and, in debug mode, the current step's text.
// Two backends present the same TLoadForm model: a real SDL window, and a headless one that
// shows nothing but keeps the same geometry and progress state.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/loading_window_form.h"

namespace vrun {

// Anything that carries the game settings' loading-window fields (the runner's CGameSettings);
// the platform layer does not depend on the runner's types.
template <typename GameSettings>
concept LoadingWindowSettingsSource = requires(const GameSettings& settings) {
  { settings.showProgressBar } -> std::convertible_to<bool>;
  settings.progressBackImage.has_value();
  settings.progressFrontImage.has_value();
  settings.loadingImage.has_value();
  { settings.loadingImageTransparent } -> std::convertible_to<bool>;
  { settings.loadingImageAlpha } -> std::convertible_to<int>;
  { settings.scaleBarImage } -> std::convertible_to<bool>;
};

class ILoadingWindow {
 public:
  virtual ~ILoadingWindow() = default;

  // Sets the window up from the settings, shows it and reports progress 0 "Loading".
  void Setup(const LoadingWindowSettings& settings, bool debugMode) {
    DoSetup(settings, debugMode);
  }
  // The settings' bitmaps are only read here; the caller may free them afterwards.
  template <LoadingWindowSettingsSource GameSettings>
  void Setup(const GameSettings& settings, bool debugMode) {
    DoSetup(
        LoadingWindowSettings{settings.showProgressBar, BytesOf(settings.progressBackImage),
                              BytesOf(settings.progressFrontImage), BytesOf(settings.loadingImage),
                              settings.loadingImageTransparent,
                              static_cast<int>(settings.loadingImageAlpha), settings.scaleBarImage},
        debugMode);
  }

  // Updates the bar and the step text (8-bit engine text), repaints and lets the window
  // system handle pending events.
  virtual void Progress(int percent, std::string_view text) = 0;
  // Hides the window and frees its pictures. Safe to call more than once.
  virtual void Close() = 0;

  virtual bool IsShown() const = 0;
  // Where the window is on the screen and how large; for the SDL backend, as the window
  // system reports it.
  virtual LoadRect WindowBounds() const = 0;
  virtual const TLoadForm& Form() const = 0;

 protected:
  virtual void DoSetup(const LoadingWindowSettings& settings, bool debugMode) = 0;

 private:
  template <typename OptionalBytes>
  static std::span<const std::uint8_t> BytesOf(const OptionalBytes& bytes) {
    if (!bytes.has_value()) return {};
    return std::span<const std::uint8_t>(bytes->data(), bytes->size());
  }
};

// Screen size the headless backend centres on.
inline constexpr int kHeadlessScreenWidth = 1024;
inline constexpr int kHeadlessScreenHeight = 768;

// headless: no window; otherwise an SDL window (which falls back to showing nothing when the
// video system cannot start).
std::unique_ptr<ILoadingWindow> CreateLoadingWindow(bool headless);
std::unique_ptr<ILoadingWindow> CreateHeadlessLoadingWindow(int screenWidth, int screenHeight);

}  // namespace vrun
