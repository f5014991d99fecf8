// Where in a piece of code an error lies, and the two texts that point at it: the line and
// caret form for programs and the one-line form for expressions. Pure functions of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vrun {

struct CodeLocation {
  std::int32_t line = 1;
  std::int32_t column = 0;
  std::string_view lineText;  // a slice of the text given to LocateInCode
};

// Line, column and line text of the 1-based `position` in `text`, after clipping the position
// to the text. A CR is a line break, and so is an LF that does not follow a CR; an LF after a
// CR counts as the first character of its line. The line text runs between CRs, LFs kept.
CodeLocation LocateInCode(std::string_view text, std::int32_t position);

// The message of a compile or run-time error of code. `codeKind` is the code's kind: 1 for a
// program, which gets the line and caret form; anything else for an expression.
std::string FormatCodeError(std::string_view text, std::int32_t position, std::int32_t codeKind,
                            std::string_view message);

}  // namespace vrun
