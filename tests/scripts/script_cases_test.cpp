// Runs the script cases in tests/scripts/*.txt: game code with the output it must give.
//
// A file holds any number of cases:
//
//   @@ case <name>
//   @@ option uninitialised-zero        (optional: reading a missing variable gives 0)
//   @@ constant <name> = <value text>   (optional, any number: user constants, in order)
//   @@ script <name>                    (optional, any number: the lines up to the next @@)
//   ...
//   @@ code                             (the program, run on a temporary instance)
//   ...
//   @@ expect                           (the transcript, up to the next case)
//   ...
//
// In the transcript, a line "..." stands for any number of lines.
// Code lines are joined with CR LF, as games store them. The transcript holds each
// show_debug_message text as a line, each reported error as its lines (split at CR, LF
// dropped) prefixed "! " (fatal: "!! "), and each message box text prefixed "box: ".
// Lines starting with "#" outside code and scripts are comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_setup.h"
#include "builtins/debug_functions.h"
#include "script/builtin_variables.h"
#include "script/compiled_code.h"
#include "script/constants.h"
#include "script/globals.h"
#include "script/instance_access.h"
#include "script/interpreter.h"
#include "script/random.h"
#include "script/runtime_errors.h"
#include "script/script_table.h"

namespace vrun {
namespace {

// One parsed case. `file` and `line` point at its "@@ case" line and feed the trace, the printed
// parameter and the test name. `constants` and `scripts` keep file order as name/text pairs.
struct ScriptCase {
  std::string file;
  int line = 0;
  std::string name;
  bool uninitialisedZero = false;
  std::vector<std::pair<std::string, std::string>> constants;
  std::vector<std::pair<std::string, std::string>> scripts;
  std::string code;
  std::string expected;
};

// Puts CR LF only between lines, never after the last one, so {"a","b"} gives "a\r\nb" and an
// empty list gives "".
std::string JoinCodeLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

// Drops trailing empty lines, so blank lines before the next "@@ case" do not count. Each kept
// line then ends in "\n", so {"x","",""} gives "x\n".
std::string JoinExpectedLines(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

// Strips only spaces, not tabs, and returns "" for a line of nothing but spaces.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads the file line by line and collects the lines of the open section. Every directive except
// "case" first closes that section, so a script, the code or the transcript always ends at the
// next "@@" line.
void ParseCaseFile(const std::filesystem::path& path, std::vector<ScriptCase>& out) {
  std::ifstream in(path);
  enum class Section { None, Script, Code, Expect } section = Section::None;
  std::vector<std::string> lines;
  ScriptCase current;
  bool open = false;
  // Stores the gathered lines in the field named by the current section. A script's text goes into
  // the last `scripts` entry, which was pushed when its "@@ script" line was read.
  auto closeSection = [&] {
    if (section == Section::Script) current.scripts.back().second = JoinCodeLines(lines);
    if (section == Section::Code) current.code = JoinCodeLines(lines);
    if (section == Section::Expect) current.expected = JoinExpectedLines(lines);
    lines.clear();
    section = Section::None;
  };
  // Pushes only if a "@@ case" opened one, so directives that come before the first case are
  // parsed but then dropped.
  auto closeCase = [&] {
    closeSection();
    if (open) out.push_back(current);
    open = false;
  };

  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.rfind("@@ ", 0) != 0) {
      // Text outside any section is ignored. A "#" line is a comment only in a transcript; in code
      // and scripts it is kept as a program line.
      if (section == Section::None || (section == Section::Expect && line.rfind("#", 0) == 0)) {
        continue;
      }
      lines.push_back(line);
      continue;
    }
    // For "@@ constant x = 5", `word` is "constant" and `rest` is "x = 5". A directive with no
    // space gets an empty `rest`.
    const std::string directive = line.substr(3);
    const std::string word = directive.substr(0, directive.find(' '));
    const std::string rest =
        directive.size() > word.size() ? Trim(directive.substr(word.size() + 1)) : "";
    if (word == "case") {
      closeCase();
      current = ScriptCase{};
      current.file = path.filename().string();
      current.line = lineNumber;
      current.name = rest;
      open = true;
      continue;
    }
    closeSection();
    if (word == "option" && rest == "uninitialised-zero") {
      current.uninitialisedZero = true;
    } else if (word == "constant") {
      const auto equals = rest.find('=');
      // Only the name is trimmed, so "x = 5" defines "x" with the value text " 5". Without "=",
      // all of `rest` becomes the name and the value text is empty.
      current.constants.emplace_back(Trim(rest.substr(0, equals)),
                                     equals == std::string::npos ? "" : rest.substr(equals + 1));
    } else if (word == "script") {
      current.scripts.emplace_back(rest, "");
      section = Section::Script;
    } else if (word == "code") {
      section = Section::Code;
    } else if (word == "expect") {
      section = Section::Expect;
    } else {
      // Also catches "option" with any other value. Parsing carries on, so the rest of the file
      // still yields cases.
      ADD_FAILURE() << path << ":" << lineNumber << ": unknown directive " << line;
    }
  }
  // Flushes the file's last case, which no following "@@ case" would close.
  closeCase();
}

std::vector<ScriptCase> AllCases() {
  std::vector<ScriptCase> cases;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(VRUN_SOURCE_DIR) / "tests" / "scripts")) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  // Sorting fixes the order of files, and so of cases and test names, whatever order the directory
  // listing gives.
  std::sort(files.begin(), files.end());
  for (const auto& file : files)
    ParseCaseFile(file, cases);
  return cases;
}

// A CR ends a report line and LF is dropped, so "a\r\nb" with prefix "! " gives "! a\n! b\n". An
// empty message still gives one line holding just the prefix.
void AppendReport(std::string& transcript, std::string_view message, std::string_view prefix) {
  std::string line;
  for (const char c : message) {
    if (c == '\n') continue;
    if (c == '\r') {
      transcript += std::string(prefix) + line + "\n";
      line.clear();
      continue;
    }
    line += c;
  }
  transcript += std::string(prefix) + line + "\n";
}

// Everything a case can change goes back to the state of a fresh game.
void ResetEngine() {
  // ASSERT_TRUE in a void function returns only from ResetEngine. RunCase still goes on after a
  // failed setup.
  ASSERT_TRUE(SetUpScriptEngine());
  Scripts().Clear();
  Constants().Clear();
  Constants().AddBuiltinConstants();
  ResetGlobals();
  for (RValue& argument : ScriptArguments())
    argument = RValue();
  // A fixed seed makes random results the same on every run, so transcripts can hold them.
  GameRandom().SetSeed(0);
}

std::string RunCase(const ScriptCase& scriptCase) {
  ResetEngine();
  std::string transcript;
  SetDebugMessageSink(
      [&transcript](std::string_view text) { transcript += std::string(text) + "\n"; });
  ScopedRuntimeErrorHandler errors([&transcript](std::string_view message, bool fatal) {
    AppendReport(transcript, message, fatal ? "!! " : "! ");
  });

  for (const auto& [name, text] : scriptCase.scripts)
    Scripts().Add(name, text);
  const ConstantEvaluator evaluate = GameConstantEvaluator();
  for (const auto& [name, valueText] : scriptCase.constants) {
    // Message boxes raised while a constant is defined go into the transcript as "box: " lines. A
    // constant that is not defined stops the ones after it.
    if (!Constants().DefineConstant(name, valueText, evaluate, [&transcript](std::string_view m) {
          transcript += "box: " + std::string(m) + "\n";
        })) {
      break;
    }
  }
  // If the scripts do not compile, the case code never runs, and the transcript holds only what
  // was reported so far.
  if (CompileScripts()) {
    GameNameResolver names;
    CCode code(scriptCase.code, false);
    CompileError error;
    if (!code.Compile(names, names, error)) {
      AppendReport(transcript, code.FormatError(error), "! ");
    } else {
      TemporaryInstanceAccess instances;
      Interpreter interpreter(instances);
      interpreter.SetUninitialisedVariablesAreZero(scriptCase.uninitialisedZero);
      ConnectScriptTable(interpreter);
      RValue result;
      // The temporary instance is passed twice, in the same two positions.
      interpreter.ExecuteCode(instances.Instance(), instances.Instance(), code, result);
    }
  }
  // The sink's lambda refers to the local `transcript`, so it must be removed before this function
  // returns.
  SetDebugMessageSink(nullptr);
  return transcript;
}

// getline leaves no empty last element for a final "\n", so "a\nb\n" gives {"a","b"}.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

// Whether `actual` matches `expected` line by line, where a line "..." in `expected` matches
// any run of lines.
bool TranscriptMatches(const std::vector<std::string>& expected, std::size_t e,
                       const std::vector<std::string>& actual, std::size_t a) {
  // Recursive matching. A "..." line tries every resume point from `a` up to `actual.size()`, so
  // it can also match no lines at all. For example, {"a","...","c"} matches {"a","x","y","c"} by
  // resuming at "c".
  if (e == expected.size()) return a == actual.size();
  if (expected[e] == "...") {
    for (std::size_t skip = a; skip <= actual.size(); ++skip) {
      if (TranscriptMatches(expected, e + 1, actual, skip)) return true;
    }
    return false;
  }
  return a < actual.size() && expected[e] == actual[a] &&
         TranscriptMatches(expected, e + 1, actual, a + 1);
}

// GoogleTest calls this to print the parameter in messages, giving the case's place instead of its
// raw bytes.
void PrintTo(const ScriptCase& scriptCase, std::ostream* out) {
  *out << scriptCase.file << ":" << scriptCase.line << " " << scriptCase.name;
}

class ScriptCases : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptCases, GiveTheExpectedTranscript) {
  const ScriptCase& scriptCase = GetParam();
  SCOPED_TRACE(scriptCase.file + ":" + std::to_string(scriptCase.line) + " " + scriptCase.name);
  const std::string transcript = RunCase(scriptCase);
  // Kept transcript lines always end in "\n", so this finds a "..." line. Without one, the plain
  // comparison prints a direct diff.
  if (scriptCase.expected.find("...\n") == std::string::npos) {
    EXPECT_EQ(transcript, scriptCase.expected);
  } else {
    EXPECT_TRUE(TranscriptMatches(SplitLines(scriptCase.expected), 0, SplitLines(transcript), 0))
        << "transcript:\n"
        << transcript << "expected:\n"
        << scriptCase.expected;
  }
}

std::string CaseTestName(const testing::TestParamInfo<ScriptCase>& info) {
  std::string name =
      info.param.file.substr(0, info.param.file.find('.')) + "_" + std::to_string(info.param.line);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// AllCases runs when the suite is instantiated, so every case file is read before any test starts.
INSTANTIATE_TEST_SUITE_P(Files, ScriptCases, testing::ValuesIn(AllCases()), CaseTestName);

}  // namespace
}  // namespace vrun
