// CGameSettings: the options the game's author chose for the game as a whole, stored once in
// the plain header of the game data, with their reader and writer.
#pragma once

#include <cstdint>
#include <optional>

#include "runner/stream.h"

namespace vrun {

inline constexpr std::int32_t kSettingsVersion = 800;

struct CGameSettings {
  bool startFullScreen = false;
  bool interpolate = false;
  bool noWindowBorder = false;
  bool showCursor = true;
  std::int32_t scaling = 100;
  bool resizableWindow = false;
  bool stayOnTop = false;
  std::int32_t outsideColour = 16777215;
  bool setResolution = false;
  std::int32_t colourDepth = 0;
  std::int32_t resolution = 0;
  std::int32_t frequency = 0;
  bool noCaptionButtons = false;
  bool verticalSync = false;
  bool noScreenSaver = true;
  bool keyF4 = true;
  bool keyF1 = true;
  bool keyEscape = true;
  bool keyF5F6 = true;
  bool keyF9 = true;
  bool closeAsEscape = true;
  std::int32_t priority = 0;
  bool freezeWhenInactive = false;
  bool showProgressBar = true;
  std::optional<Bytes> progressBackImage;   // BMP file; only stored with the progress bar
  std::optional<Bytes> progressFrontImage;  // BMP file; only stored with the progress bar
  std::optional<Bytes> loadingImage;        // BMP file
  bool loadingImageTransparent = false;
  std::int32_t loadingImageAlpha = 255;
  bool scaleBarImage = true;
  bool showErrors = true;
  bool logErrors = false;
  bool abortOnErrors = false;
  bool uninitialisedAreZero = false;

  bool operator==(const CGameSettings&) const = default;
};

// Reads the version integer and the compressed block. False when the version is not 800;
// damaged data throws StreamError.
bool ReadGameSettings(CStream& stream, CGameSettings& settings);
void WriteGameSettings(CStream& stream, const CGameSettings& settings);

}  // namespace vrun
