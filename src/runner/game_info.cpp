// Reading and writing the game information record.
#include "runner/game_info.h"

#include <algorithm>

namespace vrun {

// There is no version field. The record is reset and then filled in place, so short data leaves it
// partly read. The text is the sub-stream's raw bytes, copied into the string unchanged.
void ReadGameInfo(CStream& stream, CGameInfo& info) {
  info = CGameInfo();
  info.text.clear();
  info.backgroundColour = stream.ReadInteger();
  info.showInGameWindow = stream.ReadBoolean();
  info.caption = stream.ReadString();
  info.left = stream.ReadInteger();
  info.top = stream.ReadInteger();
  info.width = stream.ReadInteger();
  info.height = stream.ReadInteger();
  info.showBorder = stream.ReadBoolean();
  info.sizeable = stream.ReadBoolean();
  info.stayOnTop = stream.ReadBoolean();
  info.stopGame = stream.ReadBoolean();
  CStream text = stream.ReadSubStream();
  info.text.assign(text.Content().begin(), text.Content().end());
}

void WriteGameInfo(CStream& stream, const CGameInfo& info) {
  stream.WriteInteger(info.backgroundColour);
  stream.WriteBoolean(info.showInGameWindow);
  stream.WriteString(info.caption);
  stream.WriteInteger(info.left);
  stream.WriteInteger(info.top);
  stream.WriteInteger(info.width);
  stream.WriteInteger(info.height);
  stream.WriteBoolean(info.showBorder);
  stream.WriteBoolean(info.sizeable);
  stream.WriteBoolean(info.stayOnTop);
  stream.WriteBoolean(info.stopGame);
  // The text is written byte for byte as a sub-stream, which the reader copies back as-is.
  stream.WriteSubStream(
      std::span(reinterpret_cast<const std::uint8_t*>(info.text.data()), info.text.size()));
}

// The size is clamped to the screen, and a negative coordinate centres the window on that axis. On
// a 1024-wide screen, a width of 400 with left -1 gives left 312, while a width of 1200 becomes
// 1024 with left 0. A non-negative coordinate is kept even if it puts the window off screen.
WindowBox PlaceGameInfoWindow(const CGameInfo& info, std::int32_t screenWidth,
                              std::int32_t screenHeight) {
  WindowBox box{info.left, info.top, std::min(info.width, screenWidth),
                std::min(info.height, screenHeight)};
  // 64-bit, so that extreme stored values cannot overflow; division truncates toward zero.
  if (box.left < 0)
    box.left = static_cast<std::int32_t>((std::int64_t{screenWidth} - box.width) / 2);
  if (box.top < 0)
    box.top = static_cast<std::int32_t>((std::int64_t{screenHeight} - box.height) / 2);
  return box;
}

}  // namespace vrun
