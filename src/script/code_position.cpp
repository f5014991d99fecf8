// Line and column of a position in code text, and the error messages built from them.
#include "script/code_position.h"

#include <algorithm>

namespace vrun {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr std::int32_t kProgramKind = 1;

}  // namespace

CodeLocation LocateInCode(std::string_view text, std::int32_t position) {
  const std::size_t length = text.size();
  std::size_t clipped = 0;  // 1-based; 0 only for an empty text
  if (length > 0) {
    // A position below 1 reads as 1, and one past the end reads as the last character. For
    // example, position 10 in a 4-character text reads as 4.
    clipped = position < 1 ? 1 : std::min<std::size_t>(static_cast<std::size_t>(position), length);
  }

  CodeLocation location;
  for (std::size_t i = 0; i < clipped; ++i) {
    const char c = text[i];
    // The check against the previous character makes CRLF count as one break. Its LF then adds a
    // column on the new line.
    const bool lineBreak = c == kCr || (c == kLf && (i == 0 || text[i - 1] != kCr));
    if (lineBreak) {
      ++location.line;
      location.column = 0;
    } else {
      ++location.column;
    }
  }

  // The line text lies between the last CR before the position and the next CR from it.
  const std::size_t index = clipped == 0 ? 0 : clipped - 1;
  // The index 0 guard keeps `index - 1` from wrapping around. Searching backward from `index - 1`
  // and forward from `index` means that a position on a CR takes the line that this CR ends.
  const std::size_t lastCr = index == 0 ? std::string_view::npos : text.rfind(kCr, index - 1);
  const std::size_t lineStart = lastCr == std::string_view::npos ? 0 : lastCr + 1;
  const std::size_t nextCr = text.find(kCr, index);
  const std::size_t lineEnd = nextCr == std::string_view::npos ? length : nextCr;
  // The slice points into `text`, so it is valid only while that text lives.
  location.lineText = text.substr(lineStart, lineEnd - lineStart);
  return location;
}

std::string FormatCodeError(std::string_view text, std::int32_t position, std::int32_t codeKind,
                            std::string_view message) {
  const CodeLocation location = LocateInCode(text, position);
  const std::string column = std::to_string(location.column);
  std::string result;
  // The value 1 matches CodeKind::Program. Lines in the message are separated by a lone CR.
  if (codeKind == kProgramKind) {
    result.reserve(64 + location.lineText.size() + 2 * message.size());
    result += "Error in code at line ";
    result += std::to_string(location.line);
    result += ":";
    result += kCr;
    result += "   ";
    result += location.lineText;
    result += kCr;
    // The caret follows column + 1 spaces, so column 2 gives three spaces.
    result.append(static_cast<std::size_t>(location.column) + 1, ' ');
    result += "^";
    result += kCr;
    result += "at position ";
  } else {
    result += "Error in expression:";
    // The whole text follows the colon with no space between them.
    result += text;
    result += kCr;
    result += " position ";
  }
  // Both forms end with the column, not the original position, and then the message.
  result += column;
  result += ": ";
  result += message;
  return result;
}

}  // namespace vrun
