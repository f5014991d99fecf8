// Splitting texts into lines and measuring them (see text_layout.h).
#include "graphics/text_layout.h"

#include <algorithm>

namespace vrun {

namespace {

// The text cut at its line breaks, with "\#" turned into "#". A break at the very end gives
// no empty piece after it.
std::vector<std::string> CutAtBreaks(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  bool open = false;  // whether `piece` has started (an empty piece between breaks counts)
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      piece += '#';
      open = true;
      ++i;
      continue;
    }
    if (c == '#' || c == '\n' || c == '\r') {
      pieces.push_back(std::move(piece));
      piece.clear();
      open = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    piece += c;
    open = true;
  }
  if (open) pieces.push_back(std::move(piece));
  return pieces;
}

// One piece wrapped into lines of at most `width` where words allow.
void WrapPiece(const std::string& piece, const CFont& font, double width,
               std::vector<std::string>& lines) {
  std::size_t start = 0;
  std::string line;
  std::int64_t lineWidth = 0;
  bool lineOpen = false;
  while (start < piece.size()) {
    std::size_t end = piece.find_first_of(" -", start);
    end = end == std::string::npos ? piece.size() : end + 1;
    const std::string_view word = std::string_view(piece).substr(start, end - start);
    const std::int64_t wordWidth = font.TextWidth(word);
    const bool joins = lineOpen && static_cast<double>(lineWidth) < width &&
                       static_cast<double>(lineWidth + wordWidth) <= width;
    if (lineOpen && !joins) {
      lines.push_back(std::move(line));
      line.clear();
      lineWidth = 0;
    }
    line += word;
    lineWidth += wordWidth;
    lineOpen = true;
    start = end;
  }
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view text, const CFont& font,
                                        double wrapWidth) {
  std::vector<std::string> pieces = CutAtBreaks(text);
  if (!(wrapWidth >= 0)) return pieces;
  std::vector<std::string> lines;
  for (const std::string& piece : pieces)
    WrapPiece(piece, font, wrapWidth, lines);
  return lines;
}

std::int64_t TextBlockWidth(const std::vector<std::string>& lines, const CFont& font) {
  std::int64_t widest = 1;
  for (const std::string& line : lines)
    widest = std::max(widest, font.TextWidth(line));
  return widest;
}

std::int32_t LineSeparation(const CFont& font, std::int32_t separation) {
  return separation < 0 ? font.LineHeight() : separation;
}

std::int64_t TextBlockHeight(std::size_t lineCount, const CFont& font, std::int32_t separation) {
  if (lineCount == 0) return 1;
  return font.LineHeight() +
         std::int64_t{LineSeparation(font, separation)} * static_cast<std::int64_t>(lineCount - 1);
}

}  // namespace vrun
