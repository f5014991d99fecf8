// The input file: parsing and its errors, the writer, delivery of scripted events at their
// steps, and recording that replays to the same input.
#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/input_recording.h"
#include "platform/scripted_window.h"

namespace vrun {
namespace {

using Kind = CWindowEvent::Kind;

// Fields the caller leaves out stay 0, so comparisons with parsed events are exact.
CWindowEvent Event(Kind kind, std::int32_t value = 0, std::int32_t x = 0, std::int32_t y = 0) {
  CWindowEvent event;
  event.kind = kind;
  event.value = value;
  event.x = x;
  event.y = y;
  return event;
}

// Compares all four fields, including the ones an event kind leaves unused.
bool SameEvent(const CWindowEvent& a, const CWindowEvent& b) {
  return a.kind == b.kind && a.value == b.value && a.x == b.x && a.y == b.y;
}

// A parse error is reported as a non-fatal failure and an empty script is returned, so the test
// goes on and shows its later mismatches too.
CInputScript Parse(const std::string& text) {
  CInputScriptResult result = ParseInputScript(text);
  EXPECT_TRUE(result.Ok()) << result.error;
  return result.Ok() ? std::move(*result.script) : CInputScript();
}

// Writes down what reaches it, one line per event, with the step the test says it is at.
class LoggingSink : public IInputSink {
 public:
  void OnKeyDown(std::int32_t key) override { Add("keydown " + std::to_string(key)); }
  void OnKeyUp(std::int32_t key) override { Add("keyup " + std::to_string(key)); }
  void OnCharTyped(char c) override {
    Add("char " + std::to_string(static_cast<unsigned char>(c)));
  }
  void OnMouseButtonDown(std::int32_t b) override { Add("mousedown " + std::to_string(b)); }
  void OnMouseButtonUp(std::int32_t b) override { Add("mouseup " + std::to_string(b)); }
  void OnMouseMove(std::int32_t x, std::int32_t y) override {
    Add("mousemove " + std::to_string(x) + " " + std::to_string(y));
  }
  void OnWheel(bool up) override { Add(up ? "wheel up" : "wheel down"); }
  void OnCloseRequest() override { Add("close"); }

  // Set by the test before each pump, so each logged line records how many steps had run when the
  // event arrived.
  std::int64_t stepsRun = 0;
  std::vector<std::string> log;

 private:
  // Each entry is "<stepsRun>: <event>", which lets the expected logs check timing as well as
  // order.
  void Add(const std::string& event) { log.push_back(std::to_string(stepsRun) + ": " + event); }
};

// Key names ignore case. A single character after char stands for itself, while two or more digits
// are a code. A '#' used as an argument is not a comment, tabs separate fields, a trailing comment
// and a "\r" are dropped, "007" reads as step 7, and INT32_MIN is a valid coordinate.
TEST(InputScript, ParsesEveryEventKind) {
  struct Case {
    const char* line;
    std::int64_t step;
    CWindowEvent event;
  } cases[] = {
      {"10 keydown 37", 10, Event(Kind::KeyDown, 37)},
      {"12 keyup left", 12, Event(Kind::KeyUp, 37)},
      {"12 KEYDOWN Escape", 12, Event(Kind::KeyDown, 27)},
      {"12 char a", 12, Event(Kind::CharTyped, 'a')},
      {"12 char 5", 12, Event(Kind::CharTyped, '5')},    // one character is itself
      {"12 char 05", 12, Event(Kind::CharTyped, 5)},     // codes have two or more digits
      {"12 char 233", 12, Event(Kind::CharTyped, 233)},  // 8-bit
      {"12 char #", 12, Event(Kind::CharTyped, '#')},    // the argument, not a comment
      {"20 mousemove 100 50", 20, Event(Kind::MouseMove, 0, 100, 50)},
      {"20 mousemove -3 -2147483648", 20, Event(Kind::MouseMove, 0, -3, INT32_MIN)},
      {"20 mousedown 1", 20, Event(Kind::MouseButtonDown, 1)},
      {"21 mouseup right", 21, Event(Kind::MouseButtonUp, 2)},
      {"21 mouseup 3", 21, Event(Kind::MouseButtonUp, 3)},
      {"30 wheel up", 30, Event(Kind::Wheel, 1)},
      {"30 wheel down", 30, Event(Kind::Wheel, -1)},
      {"40 close", 40, Event(Kind::Close)},
      {"50 activate", 50, Event(Kind::Activate)},
      {"50 deactivate", 50, Event(Kind::Deactivate)},
      {"0 keydown space", 0, Event(Kind::KeyDown, 32)},
      {"\t 7\tkeydown\tf1   # F1 shows the game information\r", 7, Event(Kind::KeyDown, 112)},
      {"007 close", 7, Event(Kind::Close)},
  };
  for (const Case& c : cases) {
    CInputScriptResult result = ParseInputScript(c.line);
    ASSERT_TRUE(result.Ok()) << c.line << ": " << result.error;
    ASSERT_EQ(result.script->Events().size(), 1u) << c.line;
    const CScriptedEvent& parsed = result.script->Events()[0];
    EXPECT_EQ(parsed.step, c.step) << c.line;
    // On a mismatch the message shows the parsed event written back as a line.
    EXPECT_TRUE(SameEvent(parsed.event, c.event))
        << c.line << " gave " << FormatInputLine(parsed.step, parsed.event);
  }
}

// Decimal codes 0..255 are accepted with leading zeros ("08", "00"), but F-keys only from f1 to
// f12 with no leading zero ("f01" is refused). Out-of-range, negative, empty, partial and
// overflowing names give nullopt.
TEST(InputScript, KeyNames) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> code;
  } cases[] = {
      {"left", 37},     {"up", 38},    {"right", 39},  {"down", 40},
      {"space", 32},    {"enter", 13}, {"escape", 27}, {"shift", 16},
      {"ctrl", 17},     {"alt", 18},   {"a", 65},      {"Z", 90},
      {"0", 48},        {"9", 57},     {"f1", 112},    {"F12", 123},
      {"backspace", 8}, {"tab", 9},    {"delete", 46}, {"37", 37},
      {"08", 8},        {"255", 255},  {"00", 0},      {"256", {}},
      {"-1", {}},       {"f13", {}},   {"f0", {}},     {"f01", {}},
      {"", {}},         {"?", {}},     {"lef", {}},    {"99999999999999999999999", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseKeyName(c.name), c.code) << "'" << c.name << "'";
    // Whatever has a code is written so that it reads back to the same code.
    if (c.code) {
      // KeyNameOf may write a name or a number, but it must read back to the same code.
      EXPECT_EQ(ParseKeyName(KeyNameOf(*c.code)), c.code) << c.name;
    }
  }
}

TEST(InputScript, BadLinesAreRefusedNamingTheLine) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"# ok\n\n7 foo", "input file line 3: unknown event 'foo'"},
      {"x keydown a", "input file line 1: expected a step number or 'answer', found 'x'"},
      {"-1 keydown a", "input file line 1: expected a step number or 'answer', found '-1'"},
      {"+1 keydown a", "input file line 1: expected a step number or 'answer', found '+1'"},
      {"99999999999999999999999999 close",
       "input file line 1: step '99999999999999999999999999' is too large"},
      {"1000000000000000001 close", "input file line 1: step '1000000000000000001' is too large"},
      {"5", "input file line 1: missing event after the step"},
      {"5 keydown", "input file line 1: missing key"},
      {"5 keydown lefty", "input file line 1: unknown key 'lefty'"},
      {"5 keyup 300", "input file line 1: unknown key '300'"},
      {"5 char", "input file line 1: missing character"},
      {"5 char ab",
       "input file line 1: bad character 'ab' (one character, or a code 0..255 of two or more "
       "digits)"},
      {"5 char 256",
       "input file line 1: bad character '256' (one character, or a code 0..255 of two or more "
       "digits)"},
      {"5 mousedown 4", "input file line 1: bad mouse button '4' (1, 2 or 3)"},
      {"5 mousemove 10", "input file line 1: missing y coordinate"},
      {"5 mousemove 1e3 4", "input file line 1: bad x coordinate '1e3'"},
      {"5 mousemove 1 2147483648", "input file line 1: bad y coordinate '2147483648'"},
      {"5 wheel sideways", "input file line 1: bad wheel direction 'sideways' (up or down)"},
      {"5 close now", "input file line 1: unexpected 'now' after the event"},
      {"5 keydown a b", "input file line 1: unexpected 'b' after the event"},
      {"1 close\n2 \x01\xff\x7f", "input file line 2: unknown event '" + std::string(3, '?') + "'"},
      {"1 " + std::string(100, 'q'),
       "input file line 1: unknown event '" + std::string(32, 'q') + "...'"},
      {"1 close\r\n" + std::string(kInputLineLengthLimit + 1, ' '),
       "input file line 2: the line is too long"},
      {std::string("1 close\n1 cl\0se", 15), "input file line 2: the line holds a zero byte"},
  };
  for (const Case& c : cases) {
    CInputScriptResult result = ParseInputScript(c.text);
    EXPECT_FALSE(result.Ok()) << c.text;
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

// Events are sorted by step, and events with the same step keep their file order (2 keydown b
// stays before 2 keyup b). Answer lines are kept apart from events, in file order, and the answer
// keyword ignores case.
TEST(InputScript, CommentsAnswersAndStableOrderByStep) {
  CInputScript script = Parse(
      "# a comment\n"
      "\n"
      "   # an indented comment\n"
      "5 keydown a\n"
      "answer Yes\n"
      "2 keydown b\n"
      "5 keyup a\n"
      "answer   two  spaces kept # not a comment\r\n"
      "2 keyup b\n"
      "ANSWER\n"
      "0 close");
  std::vector<std::string> lines;
  for (const CScriptedEvent& e : script.Events())
    lines.push_back(FormatInputLine(e.step, e.event));
  EXPECT_EQ(lines, (std::vector<std::string>{"0 close", "2 keydown b", "2 keyup b", "5 keydown a",
                                             "5 keyup a"}));
  EXPECT_EQ(script.TakeAnswer(), "Yes");
  // Only the first of the three spaces after "answer" separates, so two spaces stay. A '#' here is
  // part of the text and the "\r" is dropped.
  EXPECT_EQ(script.TakeAnswer(), "  two  spaces kept # not a comment");
  // A bare ANSWER gives an empty answer, and TakeAnswer returns nullopt only once every answer has
  // been taken.
  EXPECT_EQ(script.TakeAnswer(), "");
  EXPECT_EQ(script.TakeAnswer(), std::nullopt);
}

// Covers every key code and character code 0..255, all three buttons, extreme coordinates and the
// largest step, then checks that writing and reading back is lossless.
TEST(InputScript, WriterOutputReadsBackToTheSameScript) {
  CInputScript script;
  std::int64_t step = 0;
  for (std::int32_t key = 0; key < 256; ++key) {
    script.Events().push_back({step, Event(Kind::KeyDown, key)});
    // The post-increment comes after the key up, so key k's down and up both fall on step k. The
    // characters that follow all share step 256.
    script.Events().push_back({step++, Event(Kind::KeyUp, key)});
  }
  for (std::int32_t c = 0; c < 256; ++c)
    script.Events().push_back({step, Event(Kind::CharTyped, c)});
  for (std::int32_t b = 1; b <= 3; ++b) {
    // Pre-increment puts the button pairs on steps 257, 258 and 259.
    script.Events().push_back({++step, Event(Kind::MouseButtonDown, b)});
    script.Events().push_back({step, Event(Kind::MouseButtonUp, b)});
  }
  script.Events().push_back({step, Event(Kind::MouseMove, 0, -5, INT32_MAX)});
  script.Events().push_back({step, Event(Kind::Wheel, 1)});
  script.Events().push_back({step, Event(Kind::Wheel, -1)});
  script.Events().push_back({step, Event(Kind::Deactivate)});
  script.Events().push_back({step, Event(Kind::Activate)});
  // The step limit itself is a valid step.
  script.Events().push_back({kInputStepLimit, Event(Kind::Close)});
  script.AddAnswer("first answer");
  script.AddAnswer("");

  const std::string text = FormatInputScript(script);
  CInputScript read = Parse(text);
  // An index-by-index comparison holds because events were pushed in non-decreasing step order, so
  // the stable sort during parsing leaves them in place.
  ASSERT_EQ(read.Events().size(), script.Events().size());
  for (std::size_t i = 0; i < read.Events().size(); ++i) {
    EXPECT_EQ(read.Events()[i].step, script.Events()[i].step) << i;
    EXPECT_TRUE(SameEvent(read.Events()[i].event, script.Events()[i].event))
        << FormatInputLine(script.Events()[i].step, script.Events()[i].event);
  }
  EXPECT_EQ(read.Answers(), script.Answers());
  // Writing the parsed script again gives identical text, so the formatter's output is fixed under
  // a round trip.
  EXPECT_EQ(FormatInputScript(read), text);
}

TEST(InputScript, FileThatCannotBeReadIsAnError) {
  CInputScriptResult result = LoadInputScript("/nonexistent/folder/input.txt");
  EXPECT_FALSE(result.Ok());
  // The error quotes the path exactly as it was given.
  EXPECT_EQ(result.error, "Cannot read the input file \"/nonexistent/folder/input.txt\".");
}

// Runs the window through the message processing of a game loop: once before the first step,
// then after each step (the wait and the end of the pass, twice), logging what arrives.
std::vector<std::string> RunSteps(IGameWindow& window, LoggingSink& sink, std::int64_t steps,
                                  std::vector<bool>* activeAfterStep = nullptr) {
  // Resets the counter so events handled before the first step are logged with "0:".
  sink.stepsRun = 0;
  window.ProcessMessages(sink);
  for (std::int64_t step = 1; step <= steps; ++step) {
    sink.stepsRun = step;
    // Two pumps per step, as the game loop has: a scripted event must not be delivered twice or
    // missed across them.
    window.ProcessMessages(sink);
    window.ProcessMessages(sink);
    if (activeAfterStep != nullptr) activeAfterStep->push_back(window.IsActive());
  }
  return sink.log;
}

TEST(ScriptedInputWindow, DeliversEachEventJustBeforeItsStep) {
  auto inner = std::make_unique<CHeadlessGameWindow>();
  CHeadlessGameWindow& headless = *inner;
  // The inner window's queued events come before the scripted ones in the same pump, as the first
  // log line shows.
  headless.QueueEvent(Event(Kind::KeyDown, 13));  // the window's own events come first
  LoggingSink sink;
  CScriptedInputWindow window(std::move(inner),
                              Parse("0 keydown a\n"
                                    "1 char a\n"
                                    "3 keyup a\n"
                                    "3 mousemove 4 5\n"
                                    "6 close\n"
                                    "9 wheel up\n"),
                              [&sink] { return sink.stepsRun; });
  // All six scripted events are pending before any pump.
  EXPECT_EQ(window.PendingEventCount(), 6u);
  RunSteps(window, sink, 7);
  // "N: event" is the number of steps run when the event arrived: step N + 1 sees it.
  EXPECT_EQ(sink.log, (std::vector<std::string>{"0: keydown 13", "0: keydown 65", "0: char 97",
                                                "2: keyup 65", "2: mousemove 4 5", "5: close"}));
  // "9 wheel up" would need 8 steps run, but only 7 were, so it is still pending.
  EXPECT_EQ(window.PendingEventCount(), 1u);
}

// The scripted deactivate for step 2 is delivered once 1 step has run, and the activate for step 4
// once 3 have, giving false, false, true, true. Neither reaches the sink.
TEST(ScriptedInputWindow, ActivationChangesIsActiveAndTheRestIsForwarded) {
  auto inner = std::make_unique<CHeadlessGameWindow>();
  CHeadlessGameWindow& headless = *inner;
  LoggingSink sink;
  CScriptedInputWindow window(std::move(inner), Parse("2 deactivate\n4 activate\n"),
                              [&sink] { return sink.stepsRun; });
  std::vector<bool> active;
  RunSteps(window, sink, 4, &active);
  EXPECT_EQ(active, (std::vector<bool>{false, false, true, true}));
  EXPECT_TRUE(sink.log.empty());
  // The inner window's own focus still counts.
  headless.QueueEvent(Event(Kind::Deactivate));
  window.ProcessMessages(sink);
  EXPECT_FALSE(window.IsActive());

  int presented = 0;
  // Presenting, caption, full screen and cursor calls all pass through to the inner window.
  window.SetPresenter([&presented] { ++presented; });
  window.Present();
  window.SetCaption("caption");
  window.SetFullScreen(true);
  window.SetCursorVisible(false);
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(headless.Caption(), "caption");
  EXPECT_TRUE(window.IsFullScreen());
  EXPECT_FALSE(headless.CursorVisible());
}

// Each event is recorded at the number of steps run plus one (0 becomes "1"), which is the step at
// which the script replays it. A mouse move to the position already recorded is skipped.
TEST(InputRecording, RecordReplaysToTheSameInputAtTheSameSteps) {
  // What the player does, by the number of steps run when the window reports it.
  std::vector<std::pair<std::int64_t, CWindowEvent>> played = {
      {0, Event(Kind::MouseMove, 0, 10, 20)},
      {0, Event(Kind::KeyDown, 37)},
      {1, Event(Kind::MouseMove, 0, 10, 20)},  // no change: not recorded
      {1, Event(Kind::CharTyped, ' ')},
      {1, Event(Kind::CharTyped, 200)},
      {2, Event(Kind::Deactivate)},
      {3, Event(Kind::Activate)},
      {3, Event(Kind::KeyUp, 37)},
      {3, Event(Kind::MouseButtonDown, 1)},
      {3, Event(Kind::MouseMove, 0, 11, 20)},
      {4, Event(Kind::MouseButtonUp, 1)},
      {4, Event(Kind::Wheel, -1)},
      {5, Event(Kind::Close)},
  };
  std::string record;
  LoggingSink liveSink;
  std::vector<bool> liveActive;
  {
    auto inner = std::make_unique<CHeadlessGameWindow>();
    CHeadlessGameWindow& headless = *inner;
    auto recorder = std::make_unique<CInputRecorder>(
        [&record](std::string_view line) { (record += line) += "\n"; });
    CRecordingInputWindow window(std::move(inner), std::move(recorder),
                                 [&liveSink] { return liveSink.stepsRun; });
    // Events reach the window while the steps run, so that each is handled at the first
    // processing after its step.
    liveSink.stepsRun = 0;
    // Events are queued before the pumps of the step at which they are played, so they are handled
    // with stepsRun equal to that step.
    for (std::int64_t step = 0; step <= 6; ++step) {
      for (const auto& [at, event] : played) {
        if (at == step) headless.QueueEvent(event);
      }
      liveSink.stepsRun = step;
      window.ProcessMessages(liveSink);
      window.ProcessMessages(liveSink);
      // Activity is sampled only from step 1, matching RunSteps, which samples after steps 1..6.
      if (step > 0) liveActive.push_back(window.IsActive());
    }
  }
  // Keys are written by name, characters as codes, and "4 activate" follows the other step-4 lines
  // although it was queued before them.
  EXPECT_EQ(record,
            "1 mousemove 10 20\n"
            "1 keydown left\n"
            "2 char 32\n"
            "2 char 200\n"
            "3 deactivate\n"
            "4 keyup left\n"
            "4 mousedown 1\n"
            "4 mousemove 11 20\n"
            "4 activate\n"
            "5 mouseup 1\n"
            "5 wheel down\n"
            "6 close\n");

  LoggingSink replaySink;
  std::vector<bool> replayActive;
  CScriptedInputWindow replay(std::make_unique<CHeadlessGameWindow>(), Parse(record),
                              [&replaySink] { return replaySink.stepsRun; });
  RunSteps(replay, replaySink, 6, &replayActive);
  std::vector<std::string> expected = liveSink.log;
  // The repeated mouse move reached the live sink but was never recorded, so the replay lacks only
  // that one entry. erase removes just the first match.
  expected.erase(std::find(expected.begin(), expected.end(), "1: mousemove 10 20"));
  EXPECT_EQ(replaySink.log, expected);
  // Replayed activity must match the live run step by step.
  EXPECT_EQ(replayActive, liveActive);
}

TEST(InputRecording, RecordFileIsAnInputFile) {
  const std::string path = testing::TempDir() + "/input_recording_test.txt";
  std::string error;
  {
    std::unique_ptr<CInputRecorder> recorder = CreateInputRecordFile(path, error);
    ASSERT_NE(recorder, nullptr) << error;
    // Key 65 ('A') is written under the name "a".
    recorder->Record(1, Event(Kind::KeyDown, 'A'));
    // Each line is on disk at once, before the recorder closes.
    std::ifstream early(path);
    std::stringstream text;
    text << early.rdbuf();
    // Reading the file while the recorder is still open proves each line is written out as it is
    // recorded.
    EXPECT_NE(text.str().find("1 keydown a\n"), std::string::npos);
    recorder->Record(3, Event(Kind::Close));
  }
  CInputScriptResult loaded = LoadInputScript(path);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  ASSERT_EQ(loaded.script->Events().size(), 2u);
  // Steps written by the recorder read back unchanged.
  EXPECT_EQ(loaded.script->Events()[1].step, 3);

  EXPECT_EQ(CreateInputRecordFile("/nonexistent/folder/record.txt", error), nullptr);
  // A recorder that cannot be created gives nullptr and an error naming the quoted path.
  EXPECT_EQ(error, "Cannot write the record file \"/nonexistent/folder/record.txt\".");
}

}  // namespace
}  // namespace vrun
