// Reading and writing the stored settings block.
#include "runner/settings.h"

namespace vrun {

// Defaults are restored first, so a version other than kSettingsVersion returns false with every
// field at its default, and a StreamError partway leaves the fields read so far set and the rest
// at their defaults.
bool ReadGameSettings(CStream& stream, CGameSettings& settings) {
  settings = CGameSettings();
  if (stream.ReadInteger() != kSettingsVersion) return false;
  // Every field below is read from the inflated block, not from stream; an empty block makes the
  // first read throw, and bytes left after the last field are ignored.
  CStream block = stream.ReadCompressedSubStream();
  CGameSettings& s = settings;
  s.startFullScreen = block.ReadBoolean();
  s.interpolate = block.ReadBoolean();
  s.noWindowBorder = block.ReadBoolean();
  s.showCursor = block.ReadBoolean();
  s.scaling = block.ReadInteger();
  s.resizableWindow = block.ReadBoolean();
  s.stayOnTop = block.ReadBoolean();
  s.outsideColour = block.ReadInteger();
  s.setResolution = block.ReadBoolean();
  s.colourDepth = block.ReadInteger();
  s.resolution = block.ReadInteger();
  s.frequency = block.ReadInteger();
  s.noCaptionButtons = block.ReadBoolean();
  s.verticalSync = block.ReadBoolean();
  s.noScreenSaver = block.ReadBoolean();
  s.keyF4 = block.ReadBoolean();
  s.keyF1 = block.ReadBoolean();
  s.keyEscape = block.ReadBoolean();
  s.keyF5F6 = block.ReadBoolean();
  s.keyF9 = block.ReadBoolean();
  s.closeAsEscape = block.ReadBoolean();
  s.priority = block.ReadInteger();
  s.freezeWhenInactive = block.ReadBoolean();
  s.showProgressBar = block.ReadBoolean();
  // The two progress images exist in the data only when the flag is on; otherwise they stay
  // nullopt, and reading them anyway would misalign every later field.
  if (s.showProgressBar) {
    s.progressBackImage = block.ReadOptionalBitmapFile();
    s.progressFrontImage = block.ReadOptionalBitmapFile();
  }
  s.loadingImage = block.ReadOptionalBitmapFile();
  s.loadingImageTransparent = block.ReadBoolean();
  s.loadingImageAlpha = block.ReadInteger();
  s.scaleBarImage = block.ReadBoolean();
  s.showErrors = block.ReadBoolean();
  s.logErrors = block.ReadBoolean();
  s.abortOnErrors = block.ReadBoolean();
  s.uninitialisedAreZero = block.ReadBoolean();
  return true;
}

// The field order must match ReadGameSettings exactly, since neither side stores names or offsets.
void WriteGameSettings(CStream& stream, const CGameSettings& s) {
  CStream block;
  block.WriteBoolean(s.startFullScreen);
  block.WriteBoolean(s.interpolate);
  block.WriteBoolean(s.noWindowBorder);
  block.WriteBoolean(s.showCursor);
  block.WriteInteger(s.scaling);
  block.WriteBoolean(s.resizableWindow);
  block.WriteBoolean(s.stayOnTop);
  block.WriteInteger(s.outsideColour);
  block.WriteBoolean(s.setResolution);
  block.WriteInteger(s.colourDepth);
  block.WriteInteger(s.resolution);
  block.WriteInteger(s.frequency);
  block.WriteBoolean(s.noCaptionButtons);
  block.WriteBoolean(s.verticalSync);
  block.WriteBoolean(s.noScreenSaver);
  block.WriteBoolean(s.keyF4);
  block.WriteBoolean(s.keyF1);
  block.WriteBoolean(s.keyEscape);
  block.WriteBoolean(s.keyF5F6);
  block.WriteBoolean(s.keyF9);
  block.WriteBoolean(s.closeAsEscape);
  block.WriteInteger(s.priority);
  block.WriteBoolean(s.freezeWhenInactive);
  block.WriteBoolean(s.showProgressBar);
  // With the bar off, the progress images are dropped even if set, so a round trip yields nullopt
  // for both.
  if (s.showProgressBar) {
    block.WriteOptionalBitmapFile(s.progressBackImage);
    block.WriteOptionalBitmapFile(s.progressFrontImage);
  }
  block.WriteOptionalBitmapFile(s.loadingImage);
  block.WriteBoolean(s.loadingImageTransparent);
  block.WriteInteger(s.loadingImageAlpha);
  block.WriteBoolean(s.scaleBarImage);
  block.WriteBoolean(s.showErrors);
  block.WriteBoolean(s.logErrors);
  block.WriteBoolean(s.abortOnErrors);
  block.WriteBoolean(s.uninitialisedAreZero);
  // The version precedes the block, which is what the reader's first check expects.
  stream.WriteInteger(kSettingsVersion);
  stream.WriteCompressedSubStream(block.Content());
}

}  // namespace vrun
