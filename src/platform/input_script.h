// The input file: window events at given game steps, and answers for questions, as plain text
// that --input reads and --record writes. One event per line:
//
//   STEP EVENT ARGS     e.g. "10 keydown left", "12 char a", "20 mousemove 100 50"
//   answer TEXT         the next answer to a question or message box, in order
//
// An event with step N is delivered at the first processing of window messages once N - 1
// steps have run, so the game sees it in step N; steps count from 1, and steps 0 and 1 both
// mean "before the first step". Events are sorted stably by step when read. docs/input-file.md
// describes the format for users.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_window.h"

namespace vrun {

// Larger input files are refused rather than read into memory.
inline constexpr std::size_t kInputFileSizeLimit = 64u << 20;
inline constexpr std::size_t kInputLineLengthLimit = 4096;
// Steps beyond this are refused: no run gets there, and step arithmetic stays far from overflow.
inline constexpr std::int64_t kInputStepLimit = 1'000'000'000'000'000;

struct CScriptedEvent {
  std::int64_t step = 0;
  CWindowEvent event;
};

class CInputScript {
 public:
  std::vector<CScriptedEvent>& Events() { return events_; }
  const std::vector<CScriptedEvent>& Events() const { return events_; }
  const std::deque<std::string>& Answers() const { return answers_; }
  void AddAnswer(std::string answer) { answers_.push_back(std::move(answer)); }
  // The next answer in file order, or nothing once they are used up.
  std::optional<std::string> TakeAnswer();

 private:
  std::vector<CScriptedEvent> events_;
  std::deque<std::string> answers_;
};

// A parse either gives the script or, with no script, one message naming the line at fault.
struct CInputScriptResult {
  std::optional<CInputScript> script;
  std::string error;

  bool Ok() const { return script.has_value(); }
};

CInputScriptResult ParseInputScript(std::string_view text);
// Reads and parses the file; a file that cannot be read is an error like a bad line.
CInputScriptResult LoadInputScript(const std::string& path);

// The virtual key of a key name ("left", "a", "f1", ...) or a decimal code of two or more
// digits ("37", "08"); nothing for anything else. A single digit is the digit key.
std::optional<std::int32_t> ParseKeyName(std::string_view token);
// The text the writer uses for a virtual key: its name when it has one, else its decimal code.
std::string KeyNameOf(std::int32_t virtualKey);

// One event line, without the line break, that ParseInputScript reads back to the same event.
std::string FormatInputLine(std::int64_t step, const CWindowEvent& event);
// A whole file: the events, then the answers (answers are kept to one line each).
std::string FormatInputScript(const CInputScript& script);

}  // namespace vrun
