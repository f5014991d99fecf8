// The error window's model (TErrorForm): its caption, size and buttons, and the memo that
// collects every message shown until the player clears it. The SDL error window draws it; the
// text-only one needs none of it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vrun {

inline constexpr std::string_view kErrorFormCaption = "Error Messages";
inline constexpr int kErrorFormWidth = 499;
inline constexpr int kErrorFormHeight = 361;
// Put above each message, after an empty line.
inline constexpr std::string_view kErrorFormSeparator =
    "___________________________________________";

enum class ErrorFormButton { Abort, Ignore, Copy, Clear };

struct ErrorFormButtonInfo {
  ErrorFormButton button;
  std::string_view caption;  // '&' marks the letter that Alt presses the button with
  std::string_view hint;
};

inline constexpr std::array<ErrorFormButtonInfo, 4> kErrorFormButtons = {{
    {ErrorFormButton::Abort, "&Abort", "Abort the execution of the game"},
    {ErrorFormButton::Ignore, "&Ignore", "Ignore the error and continue the game"},
    {ErrorFormButton::Copy, "&Copy", "Copy the error messages to the clipboard"},
    {ErrorFormButton::Clear, "C&lear", "Clear the list of error messages"},
}};

// The caption as shown, without the '&'.
std::string ButtonLabel(std::string_view caption);
// The lower-case letter after the '&', or 0 when there is none.
char ButtonShortcut(std::string_view caption);

class TErrorForm {
 public:
  // Appends an empty line, the separator, and the message split into lines at each CR with
  // every LF dropped.
  void AddMessage(std::string_view message);
  void Clear() { lines_.clear(); }

  const std::vector<std::string>& Lines() const { return lines_; }
  // All lines joined with the line end; 8-bit text as the messages were.
  std::string Text(std::string_view lineEnd) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace vrun
