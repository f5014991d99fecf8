// Names of the settings and resource tables.
#include "vpack/game_fields.h"

namespace vrun {

// The array is a function-local static built on the first call, and its entry order sets the order
// in which DescribeGame prints the settings. Each entry pairs a setting's name with a pointer to
// that CGameSettings member, and the 31 in the type matches the 31 entries listed.
const std::array<SettingField, 31>& SettingFields() {
  using S = CGameSettings;
  static const std::array<SettingField, 31> fields = {{
      {"startFullScreen", &S::startFullScreen},
      {"interpolate", &S::interpolate},
      {"noWindowBorder", &S::noWindowBorder},
      {"showCursor", &S::showCursor},
      {"scaling", &S::scaling},
      {"resizableWindow", &S::resizableWindow},
      {"stayOnTop", &S::stayOnTop},
      {"outsideColour", &S::outsideColour},
      {"setResolution", &S::setResolution},
      {"colourDepth", &S::colourDepth},
      {"resolution", &S::resolution},
      {"frequency", &S::frequency},
      {"noCaptionButtons", &S::noCaptionButtons},
      {"verticalSync", &S::verticalSync},
      {"noScreenSaver", &S::noScreenSaver},
      {"keyF4", &S::keyF4},
      {"keyF1", &S::keyF1},
      {"keyEscape", &S::keyEscape},
      {"keyF5F6", &S::keyF5F6},
      {"keyF9", &S::keyF9},
      {"closeAsEscape", &S::closeAsEscape},
      {"priority", &S::priority},
      {"freezeWhenInactive", &S::freezeWhenInactive},
      {"showProgressBar", &S::showProgressBar},
      {"loadingImageTransparent", &S::loadingImageTransparent},
      {"loadingImageAlpha", &S::loadingImageAlpha},
      {"scaleBarImage", &S::scaleBarImage},
      {"showErrors", &S::showErrors},
      {"logErrors", &S::logErrors},
      {"abortOnErrors", &S::abortOnErrors},
      {"uninitialisedAreZero", &S::uninitialisedAreZero},
  }};
  return fields;
}

// Each entry holds a name, a .bmp file name and a pointer to an optional-bytes member of
// CGameSettings. DescribeGame prints the name with the size of that member.
const std::array<SettingImage, 3>& SettingImages() {
  static const std::array<SettingImage, 3> images = {{
      {"progressBackImage", "progress-back.bmp", &CGameSettings::progressBackImage},
      {"progressFrontImage", "progress-front.bmp", &CGameSettings::progressFrontImage},
      {"loadingImage", "loading.bmp", &CGameSettings::loadingImage},
  }};
  return images;
}

// Lists only the scripts table, with its flag set to true. It returns a span over a static array,
// so callers iterate it without knowing the entry count.
std::span<const ResourceKind> ResourceKinds() {
  static const ResourceKind kinds[] = {
      {"scripts", &GameData::scripts, true},
  };
  return kinds;
}

}  // namespace vrun
