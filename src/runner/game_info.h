// The game information record: the text shown on F1 and how its window looks.
#pragma once

#include <cstdint>
#include <string>

#include "runner/stream.h"

namespace vrun {

struct CGameInfo {
  std::int32_t backgroundColour = 16777215;
  bool showInGameWindow = false;
  std::string caption;
  std::int32_t left = -1;
  std::int32_t top = -1;
  std::int32_t width = 600;
  std::int32_t height = 400;
  bool showBorder = true;
  bool sizeable = true;
  bool stayOnTop = false;
  bool stopGame = true;
  std::string text;  // rich text

  bool operator==(const CGameInfo&) const = default;
};

// Reads the record from its inflated stream; damaged data throws StreamError.
void ReadGameInfo(CStream& stream, CGameInfo& info);
void WriteGameInfo(CStream& stream, const CGameInfo& info);

// The window geometry once the screen size is known: too large becomes the screen size, and a
// negative position centres the window (rounded toward zero).
struct WindowBox {
  std::int32_t left, top, width, height;
};
WindowBox PlaceGameInfoWindow(const CGameInfo& info, std::int32_t screenWidth,
                              std::int32_t screenHeight);

}  // namespace vrun
