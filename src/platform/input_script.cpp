// Reading and writing the input file. Everything from the file is checked before use: a line
// that is not understood stops the read with a message naming the line, never a guess.
#include "platform/input_script.h"

#include "platform/file_read.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <utility>

namespace vrun {

namespace {

using Kind = CWindowEvent::Kind;

// One entry of kKeyNames. Several names may share a code ("enter" and "return" are both 13):
// reading accepts any of them, and writing uses the first.
struct KeyName {
  std::string_view name;
  std::int32_t code;
};

// Names of the keys besides letters, digits and function keys; the first name of a code is
// the one the writer uses.
constexpr std::array<KeyName, 20> kKeyNames = {{
    {"backspace", 8}, {"tab", 9},      {"enter", 13},    {"return", 13}, {"shift", 16},
    {"ctrl", 17},     {"control", 17}, {"alt", 18},      {"escape", 27}, {"esc", 27},
    {"space", 32},    {"pageup", 33},  {"pagedown", 34}, {"end", 35},    {"home", 36},
    {"left", 37},     {"up", 38},      {"right", 39},    {"down", 40},   {"insert", 45},
}};
// Delete is not in kKeyNames; ParseKeyName reads both "delete" and "del" as 46, and KeyNameOf
// writes 46 as "delete".
constexpr std::int32_t kDeleteKey = 46;
// Function keys are contiguous, so "fN" is 112 + N - 1: "f1" is 112 and "f12" is 123. KeyNameOf
// reverses this.
constexpr std::int32_t kFirstFunctionKey = 112;  // F1
constexpr int kFunctionKeyCount = 12;

struct EventName {
  std::string_view name;
  Kind kind;
};

// Event words are compared after Lower, so "KeyDown" reads like "keydown"; FormatInputLine writes
// these same lowercase words.
constexpr std::array<EventName, 10> kEventNames = {{
    {"keydown", Kind::KeyDown},
    {"keyup", Kind::KeyUp},
    {"char", Kind::CharTyped},
    {"mousedown", Kind::MouseButtonDown},
    {"mouseup", Kind::MouseButtonUp},
    {"mousemove", Kind::MouseMove},
    {"wheel", Kind::Wheel},
    {"close", Kind::Close},
    {"activate", Kind::Activate},
    {"deactivate", Kind::Deactivate},
}};

// Only these bytes separate tokens. ParseInputScript strips a trailing '\r' and splits on '\n', so
// every other byte, including 8-bit ones, belongs to a token.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Lowers ASCII A..Z only; every other byte, 8-bit ones included, passes through unchanged, so
// matching does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A token as it may appear inside an error message: printable, and not too long.
std::string Quoted(std::string_view token) {
  // At most 32 bytes of a token are shown, followed by "..." when it was longer. Bytes outside
  // printable ASCII become '?', so a bad line cannot put control bytes into the message.
  constexpr std::size_t kShown = 32;
  std::string shown;
  for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    shown += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  if (token.size() > kShown) shown += "...";
  return "'" + shown + "'";
}

// Whole-token decimal with an optional minus sign; nothing when it is not one or overflows.
std::optional<std::int64_t> ParseInteger(std::string_view token, bool allowNegative) {
  if (token.empty()) return std::nullopt;
  // from_chars itself accepts a leading '-', so the sign is refused here when it is not allowed.
  // It never accepts '+', and the next line gives the same empty result for it.
  if (token[0] == '-' && !allowNegative) return std::nullopt;
  if (token[0] == '+') return std::nullopt;
  std::int64_t value = 0;
  const char* last = token.data() + token.size();
  const auto [end, error] = std::from_chars(token.data(), last, value);
  // A nonzero error covers int64 overflow and a token with no digits, such as "-". The end check
  // refuses trailing text, so "12x" is not 12.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

// An empty token is not all digits, so callers need no separate emptiness test.
bool AllDigits(std::string_view token) {
  return !token.empty() && std::all_of(token.begin(), token.end(), IsDigit);
}

// A decimal code 0..255 written with two or more digits (a single character is itself).
std::optional<std::int32_t> ParseByteCode(std::string_view token) {
  // A single character is excluded, so "7" stays the character or the digit key. "07" is 7, "255"
  // is 255, and "256" is refused by the range check.
  if (token.size() < 2 || !AllDigits(token)) return std::nullopt;
  const std::optional<std::int64_t> value = ParseInteger(token, false);
  if (!value || *value > 255) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

// Splits a line into blank-separated tokens, keeping where each starts.
class CTokens {
 public:
  explicit CTokens(std::string_view line) : line_(line) {}

  // The next token, or an empty view at the end of the line.
  std::string_view Next() {
    // On a line of only blanks, or at the end, start equals pos_ and the token is empty, which
    // Parse and ExpectEnd treat as the end of the line.
    while (pos_ < line_.size() && IsBlank(line_[pos_]))
      ++pos_;
    const std::size_t start = pos_;
    while (pos_ < line_.size() && !IsBlank(line_[pos_]))
      ++pos_;
    // The token is a view into the line passed in, so it is valid only while that text lives.
    return line_.substr(start, pos_ - start);
  }
  // What follows the last token, unchanged.
  std::string_view Rest() const { return line_.substr(pos_); }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// One parser per line. A failing step stores its reason in problem_, and Parse adds the line
// number to it.
class CLineParser {
 public:
  CLineParser(std::string_view line, std::size_t lineNumber)
      : tokens_(line), lineNumber_(lineNumber) {}

  // Adds what the line holds to the script; false with `error` set when the line is bad.
  bool Parse(CInputScript& script, std::string& error) {
    const std::string_view first = tokens_.Next();
    // A first token starting with '#' makes the whole line a comment; a blank line adds nothing.
    if (first.empty() || first[0] == '#') return true;
    // After "answer" (any case), the rest of the line is the answer with only one separator
    // removed: "answer  x" gives " x", and "answer" alone gives an empty answer. A '#' here is
    // part of the text.
    if (Lower(first) == "answer") {
      std::string_view text = tokens_.Rest();
      if (!text.empty()) text.remove_prefix(1);  // the one blank after the word
      script.AddAnswer(std::string(text));
      return true;
    }
    CScriptedEvent scripted;
    // Short-circuiting checks the step, then the event and its arguments, then trailing text, so
    // the message names the first problem on the line.
    if (!ParseStep(first, scripted.step) || !ParseEvent(scripted.event) || !ExpectEnd()) {
      error = "input file line " + std::to_string(lineNumber_) + ": " + problem_;
      return false;
    }
    // Events are appended in file order; they are sorted once, in ParseInputScript.
    script.Events().push_back(scripted);
    return true;
  }

 private:
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // Testing digits first gives "-1" or "+3" the "expected a step number" message. A digit string
  // that overflows int64 or passes kInputStepLimit gets "too large".
  bool ParseStep(std::string_view token, std::int64_t& step) {
    if (!AllDigits(token)) {
      return Fail("expected a step number or 'answer', found " + Quoted(token));
    }
    const std::optional<std::int64_t> value = ParseInteger(token, false);
    if (!value || *value > kInputStepLimit) return Fail("step " + Quoted(token) + " is too large");
    step = *value;
    return true;
  }

  // The next argument; fails naming what was expected when the line ends.
  bool NextArgument(std::string_view what, std::string_view& token) {
    token = tokens_.Next();
    if (token.empty()) return Fail("missing " + std::string(what));
    return true;
  }

  bool ParseEvent(CWindowEvent& event) {
    std::string_view name;
    if (!NextArgument("event after the step", name)) return false;
    const std::string lower = Lower(name);
    const auto known = std::find_if(kEventNames.begin(), kEventNames.end(),
                                    [&lower](const EventName& e) { return e.name == lower; });
    if (known == kEventNames.end()) return Fail("unknown event " + Quoted(name));
    event.kind = known->kind;
    // Close, Activate and Deactivate take no arguments, so value, x and y keep the defaults of
    // CWindowEvent.
    switch (event.kind) {
      case Kind::KeyDown:
      case Kind::KeyUp:
        return ParseKey(event.value);
      case Kind::CharTyped:
        return ParseChar(event.value);
      case Kind::MouseButtonDown:
      case Kind::MouseButtonUp:
        return ParseButton(event.value);
      case Kind::MouseMove:
        return ParseCoordinate("x", event.x) && ParseCoordinate("y", event.y);
      case Kind::Wheel:
        return ParseWheel(event.value);
      case Kind::Close:
      case Kind::Activate:
      case Kind::Deactivate:
        return true;
    }
    return true;
  }

  bool ParseKey(std::int32_t& value) {
    std::string_view token;
    if (!NextArgument("key", token)) return false;
    // ParseKeyName gives only codes in 0..255, so anything it refuses becomes "unknown key".
    const std::optional<std::int32_t> key = ParseKeyName(token);
    if (!key) return Fail("unknown key " + Quoted(token));
    value = *key;
    return true;
  }

  bool ParseChar(std::int32_t& value) {
    std::string_view token;
    if (!NextArgument("character", token)) return false;
    // A single character stands for itself. It is stored through unsigned char, so byte 0xE9 gives
    // 233, not a negative value. A blank cannot form a token, so a space must be written as "32".
    if (token.size() == 1) {
      value = static_cast<unsigned char>(token[0]);
      return true;
    }
    const std::optional<std::int32_t> code = ParseByteCode(token);
    if (!code) {
      return Fail("bad character " + Quoted(token) +
                  " (one character, or a code 0..255 of two or more digits)");
    }
    value = *code;
    return true;
  }

  bool ParseButton(std::int32_t& value) {
    std::string_view token;
    if (!NextArgument("mouse button", token)) return false;
    const std::string lower = Lower(token);
    // Numbers and names are both accepted, in any case: "LEFT" and "1" both give 1.
    if (lower == "1" || lower == "left") {
      value = 1;
    } else if (lower == "2" || lower == "right") {
      value = 2;
    } else if (lower == "3" || lower == "middle") {
      value = 3;
    } else {
      return Fail("bad mouse button " + Quoted(token) + " (1, 2 or 3)");
    }
    return true;
  }

  bool ParseCoordinate(std::string_view axis, std::int32_t& value) {
    std::string_view token;
    if (!NextArgument(std::string(axis) + " coordinate", token)) return false;
    // Negative coordinates are accepted. Values that fit int64 but not int32, such as 3000000000,
    // are refused rather than cut down.
    const std::optional<std::int64_t> number = ParseInteger(token, true);
    if (!number || *number < INT32_MIN || *number > INT32_MAX) {
      return Fail("bad " + std::string(axis) + " coordinate " + Quoted(token));
    }
    value = static_cast<std::int32_t>(*number);
    return true;
  }

  bool ParseWheel(std::int32_t& value) {
    std::string_view token;
    if (!NextArgument("wheel direction", token)) return false;
    const std::string lower = Lower(token);
    // Up is stored as 1 and down as -1; FormatInputLine writes any positive value as "up".
    if (lower == "up") {
      value = 1;
    } else if (lower == "down") {
      value = -1;
    } else {
      return Fail("bad wheel direction " + Quoted(token) + " (up or down)");
    }
    return true;
  }

  // Only a comment may follow the arguments.
  bool ExpectEnd() {
    const std::string_view extra = tokens_.Next();
    // A comment must be separated by a blank from the last argument: "a#x" is one token and fails
    // as the argument, while "a #x" passes.
    if (extra.empty() || extra[0] == '#') return true;
    return Fail("unexpected " + Quoted(extra) + " after the event");
  }

  CTokens tokens_;
  std::size_t lineNumber_;
  std::string problem_;
};

// Builds the same prefix as CLineParser::Parse, for problems found before a line is parsed.
std::string LineError(std::size_t lineNumber, std::string_view problem) {
  return "input file line " + std::to_string(lineNumber) + ": " + std::string(problem);
}

}  // namespace

// Each answer is handed out once, in file order; after the last one the result is empty.
std::optional<std::string> CInputScript::TakeAnswer() {
  if (answers_.empty()) return std::nullopt;
  std::string answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

std::optional<std::int32_t> ParseKeyName(std::string_view token) {
  // A single character is a digit or a letter only. "a" and "A" both give 65, and "-" is not a
  // key.
  if (token.size() == 1) {
    const char c = token[0];
    if (IsDigit(c)) return c;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') return c;
    return std::nullopt;
  }
  // An all-digit token of two or more digits is always a code, never a name: "08" is 8 and "300"
  // is nothing.
  if (AllDigits(token)) return ParseByteCode(token);
  const std::string lower = Lower(token);
  for (const KeyName& key : kKeyNames) {
    if (key.name == lower) return key.code;
  }
  if (lower == "delete" || lower == "del") return kDeleteKey;
  // Accepts "f1".."f12". The size limit allows at most two digits, lower[1] != '0' refuses "f0"
  // and "f01", and AllDigits on an empty rest refuses "f" alone.
  if (lower.size() <= 3 && lower[0] == 'f' && AllDigits(std::string_view(lower).substr(1)) &&
      lower[1] != '0') {
    // At most two digits reach stoi, so it cannot overflow; "f13" then fails the range test.
    const int number = std::stoi(lower.substr(1));
    if (number >= 1 && number <= kFunctionKeyCount) return kFirstFunctionKey + number - 1;
  }
  return std::nullopt;
}

std::string KeyNameOf(std::int32_t virtualKey) {
  // Letters are written in lowercase; ParseKeyName reads both cases back to the uppercase code.
  if (virtualKey >= '0' && virtualKey <= '9') return std::string(1, static_cast<char>(virtualKey));
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    return std::string(1, static_cast<char>(virtualKey - 'A' + 'a'));
  }
  if (virtualKey >= kFirstFunctionKey && virtualKey < kFirstFunctionKey + kFunctionKeyCount) {
    return "f" + std::to_string(virtualKey - kFirstFunctionKey + 1);
  }
  // The first name for a code wins, so 13 is written "enter", 17 "ctrl" and 27 "escape".
  for (const KeyName& key : kKeyNames) {
    if (key.code == virtualKey) return std::string(key.name);
  }
  if (virtualKey == kDeleteKey) return "delete";
  // Unnamed codes get at least two digits so ParseKeyName reads them as codes, not as a digit key:
  // 5 becomes "05". Values outside 0..255 give text that ParseKeyName refuses.
  char code[16];
  std::snprintf(code, sizeof code, "%02d", static_cast<int>(virtualKey));
  return code;
}

CInputScriptResult ParseInputScript(std::string_view text) {
  CInputScriptResult result;
  CInputScript script;
  // Counts every line from 1, blank and comment lines included, so messages match an editor's line
  // numbers.
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    // A last line without '\n' is still read. A final '\n' adds no empty line, because the loop
    // stops once the text is used up.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Removing one '\r' makes CRLF files read like LF files; the length limit applies after this.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kInputLineLengthLimit) {
      result.error = LineError(lineNumber, "the line is too long");
      return result;
    }
    if (line.find('\0') != std::string_view::npos) {
      result.error = LineError(lineNumber, "the line holds a zero byte");
      return result;
    }
    CLineParser parser(line, lineNumber);
    // Stops at the first bad line; result.script stays empty, so Ok() is false.
    if (!parser.Parse(script, result.error)) return result;
  }
  // A stable sort keeps file order among events of the same step, so "5 keydown a" stays before "5
  // keyup a". Steps 0 and 1 stay distinct values here.
  std::stable_sort(
      script.Events().begin(), script.Events().end(),
      [](const CScriptedEvent& a, const CScriptedEvent& b) { return a.step < b.step; });
  result.script = std::move(script);
  return result;
}

CInputScriptResult LoadInputScript(const std::string& path) {
  CInputScriptResult result;
  FileReadFailure failure = FileReadFailure::None;
  const std::optional<std::string> text = ReadRegularTextFile(path, kInputFileSizeLimit, &failure);
  // A file over the size limit gets its own message; any other read failure gets the general one.
  if (failure == FileReadFailure::TooLarge) {
    result.error = "The input file \"" + path + "\" is too large.";
    return result;
  }
  if (!text) {
    result.error = "Cannot read the input file \"" + path + "\".";
    return result;
  }
  return ParseInputScript(*text);
}

std::string FormatInputLine(std::int64_t step, const CWindowEvent& event) {
  std::string line = std::to_string(step) + " ";
  auto number = [](std::int32_t value) { return std::to_string(value); };
  switch (event.kind) {
    case Kind::KeyDown:
      return line + "keydown " + KeyNameOf(event.value);
    case Kind::KeyUp:
      return line + "keyup " + KeyNameOf(event.value);
    case Kind::CharTyped: {
      // Masking to a byte gives 0..255 even for a negative value from a sign-extended char.
      const int c = event.value & 0xFF;
      // Printable ASCII above the space is written as itself. Space, control and 8-bit bytes are
      // written as codes of at least two digits (space "32", tab "09"), which ParseChar reads
      // back.
      if (c > ' ' && c < 0x7F) return line + "char " + static_cast<char>(c);
      char code[8];
      std::snprintf(code, sizeof code, "%02d", c);
      return line + "char " + code;
    }
    case Kind::MouseButtonDown:
      return line + "mousedown " + number(event.value);
    case Kind::MouseButtonUp:
      return line + "mouseup " + number(event.value);
    case Kind::MouseMove:
      return line + "mousemove " + number(event.x) + " " + number(event.y);
    case Kind::Wheel:
      // Any positive value is written "up"; zero and negative values are written "down".
      return line + (event.value > 0 ? "wheel up" : "wheel down");
    case Kind::Close:
      return line + "close";
    case Kind::Activate:
      return line + "activate";
    case Kind::Deactivate:
      return line + "deactivate";
  }
  return line;
}

std::string FormatInputScript(const CInputScript& script) {
  std::string text;
  // Events come first, then answers; the reader keeps answers in their own queue, so their place
  // in the file does not matter.
  for (const CScriptedEvent& scripted : script.Events()) {
    text += FormatInputLine(scripted.step, scripted.event) + "\n";
  }
  // Each answer is a copy, so line breaks are replaced by spaces without changing the script. An
  // answer that held a line break therefore does not read back identical.
  for (std::string answer : script.Answers()) {
    std::replace_if(
        answer.begin(), answer.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    text += "answer " + answer + "\n";
  }
  return text;
}

}  // namespace vrun
