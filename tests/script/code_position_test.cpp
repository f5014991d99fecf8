// Line, column and line text of error positions, and the program and expression messages.
#include "script/code_position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrun {
namespace {

TEST(CodePosition, LinesAndColumns) {
  struct Case {
    std::string text;
    std::int32_t position;
    std::int32_t line;
    std::int32_t column;
    std::string lineText;
  };
  const std::vector<Case> cases = {
      {"abc", 2, 1, 2, "abc"},
      {"", 5, 1, 0, ""},
      {"abc", 0, 1, 1, "abc"},  // clipped up to 1
      {"abc", -7, 1, 1, "abc"},
      {"abc", 99, 1, 3, "abc"},  // clipped down to the length
      {"a\rbc\rd", 4, 2, 2, "bc"},
      // An LF after a CR belongs to the new line's count and to its text.
      {"x = 1;\r\ny = ;", 13, 2, 6, "\ny = ;"},
      {"x = 1;\r\ny = ;", 8, 2, 1, "\ny = ;"},
      // A lone LF breaks lines but not the line text, which only CR ends.
      {"a\nbc\nd", 4, 2, 2, "a\nbc\nd"},
      {"\n\nx", 3, 3, 1, "\n\nx"},
      // The break character itself ends its line's count.
      {"ab\rcd", 3, 2, 0, "ab"},
      {"ab\r\r", 4, 3, 0, ""},
  };
  for (const Case& c : cases) {
    const CodeLocation location = LocateInCode(c.text, c.position);
    EXPECT_EQ(location.line, c.line) << c.text << " @" << c.position;
    EXPECT_EQ(location.column, c.column) << c.text << " @" << c.position;
    EXPECT_EQ(location.lineText, c.lineText) << c.text << " @" << c.position;
  }
}

TEST(CodePosition, ProgramMessage) {
  EXPECT_EQ(FormatCodeError("x = 1;\r\ny = ;", 13, 1, "Unexpected symbol in expression."),
            "Error in code at line 2:\r   \ny = ;\r       ^\r"
            "at position 6: Unexpected symbol in expression.");
  EXPECT_EQ(FormatCodeError("a = #", 5, 1, "Unexpected symbol."),
            "Error in code at line 1:\r   a = #\r      ^\rat position 5: Unexpected symbol.");
  // The end-of-code token lies past the text; the message points at the last character.
  EXPECT_EQ(
      FormatCodeError("if", 6, 1, "Unexpected end of code reached."),
      "Error in code at line 1:\r   if\r   ^\rat position 2: Unexpected end of code reached.");
}

TEST(CodePosition, ExpressionMessage) {
  EXPECT_EQ(FormatCodeError("1/x", 3, 2, "Division by 0."),
            "Error in expression:1/x\r position 3: Division by 0.");
  EXPECT_EQ(FormatCodeError("a\r\nb +", 99, 3, "Unexpected symbol in expression."),
            "Error in expression:a\r\nb +\r position 4: Unexpected symbol in expression.");
  EXPECT_EQ(FormatCodeError("", 0, 2, "m"), "Error in expression:\r position 0: m");
}

}  // namespace
}  // namespace vrun
