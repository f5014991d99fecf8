// Writing the player's input as an input file.
#include "platform/input_recording.h"

#include <cstdio>

#include "platform/input_script.h"

namespace vrun {

// Drops key codes outside 0..255 and buttons outside 1..3. Each event that passes is written as
// one line by FormatInputLine.
void CInputRecorder::Record(std::int64_t step, const CWindowEvent& event) {
  using Kind = CWindowEvent::Kind;
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (event.value < 0 || event.value > 255) return;
      break;
    case Kind::MouseButtonDown:
    case Kind::MouseButtonUp:
      if (event.value < 1 || event.value > 3) return;
      break;
    case Kind::MouseMove:
      // A move to the same point as the last recorded move is skipped. lastMouse_ is empty until
      // the first move, so the first move is always written.
      if (lastMouse_ && lastMouse_->first == event.x && lastMouse_->second == event.y) return;
      lastMouse_.emplace(event.x, event.y);
      break;
    default:
      break;
  }
  writeLine_(FormatInputLine(step, event));
}

// Newlines become spaces so the answer stays on one line of the file; "a\nb" is written as "answer
// a b".
void CInputRecorder::RecordAnswer(std::string_view answer) {
  std::string line = "answer ";
  for (char c : answer)
    line += c == '\n' || c == '\r' ? ' ' : c;
  writeLine_(line);
}

std::unique_ptr<CInputRecorder> CreateInputRecordFile(const std::string& path, std::string& error) {
  // shared_ptr calls its deleter even for a null pointer, hence the check. Otherwise the file
  // closes when the last copy of the write lambda goes away.
  std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "wb"), [](std::FILE* f) {
    if (f != nullptr) std::fclose(f);
  });
  if (!file) {
    error = "Cannot write the record file \"" + path + "\".";
    return nullptr;
  }
  auto writeLine = [file](std::string_view line) {
    // A full disk ends nothing: the game goes on and the record is just cut short.
    std::fwrite(line.data(), 1, line.size(), file.get());
    std::fputc('\n', file.get());
    // Flushed after every line, so the file holds each event written so far even if the program
    // stops abruptly.
    std::fflush(file.get());
  };
  writeLine("# input recorded by vrun; replay with --input");
  return std::make_unique<CInputRecorder>(writeLine);
}

// Records every event with the step given when this sink was made.
void CRecordingInputSink::Record(CWindowEvent::Kind kind, std::int32_t value, std::int32_t x,
                                 std::int32_t y) {
  CWindowEvent event;
  event.kind = kind;
  event.value = value;
  event.x = x;
  event.y = y;
  recorder_.Record(step_, event);
}

void CRecordingInputSink::OnKeyDown(std::int32_t virtualKey) {
  // Each handler records the event first and then passes it unchanged to the wrapped sink.
  Record(CWindowEvent::Kind::KeyDown, virtualKey);
  target_.OnKeyDown(virtualKey);
}

void CRecordingInputSink::OnKeyUp(std::int32_t virtualKey) {
  Record(CWindowEvent::Kind::KeyUp, virtualKey);
  target_.OnKeyUp(virtualKey);
}

void CRecordingInputSink::OnCharTyped(char c) {
  // Widened through unsigned char, so CP1252 bytes above 127 are recorded as 128..255 rather than
  // as negative numbers.
  Record(CWindowEvent::Kind::CharTyped, static_cast<unsigned char>(c));
  target_.OnCharTyped(c);
}

void CRecordingInputSink::OnMouseButtonDown(std::int32_t button) {
  Record(CWindowEvent::Kind::MouseButtonDown, button);
  target_.OnMouseButtonDown(button);
}

void CRecordingInputSink::OnMouseButtonUp(std::int32_t button) {
  Record(CWindowEvent::Kind::MouseButtonUp, button);
  target_.OnMouseButtonUp(button);
}

void CRecordingInputSink::OnMouseMove(std::int32_t windowX, std::int32_t windowY) {
  Record(CWindowEvent::Kind::MouseMove, 0, windowX, windowY);
  target_.OnMouseMove(windowX, windowY);
}

void CRecordingInputSink::OnWheel(bool up) {
  // The wheel is recorded as +1 for up and -1 for down.
  Record(CWindowEvent::Kind::Wheel, up ? 1 : -1);
  target_.OnWheel(up);
}

void CRecordingInputSink::OnCloseRequest() {
  Record(CWindowEvent::Kind::Close, 0);
  target_.OnCloseRequest();
}

CRecordingInputWindow::CRecordingInputWindow(std::unique_ptr<IGameWindow> inner,
                                             std::unique_ptr<CInputRecorder> recorder,
                                             StepCounter stepsRun)
    : CGameWindowDecorator(std::move(inner)),
      recorder_(std::move(recorder)),
      stepsRun_(std::move(stepsRun)) {}

void CRecordingInputWindow::ProcessMessages(IInputSink& sink) {
  // Events gathered now belong to the next step. With 41 steps run they are recorded as step 42;
  // without a counter, as step 1.
  const std::int64_t step = (stepsRun_ ? stepsRun_() : 0) + 1;
  // This wrapper lives only for this call; it records each event and forwards it to the caller's
  // sink.
  CRecordingInputSink recording(sink, *recorder_, step);
  InnerWindow().ProcessMessages(recording);
  // Focus is read after the events are processed. Only a change from the last recorded state
  // writes Activate or Deactivate, and it uses the same step as the events.
  const bool active = InnerWindow().IsActive();
  if (active != recordedActive_) {
    CWindowEvent event;
    event.kind = active ? CWindowEvent::Kind::Activate : CWindowEvent::Kind::Deactivate;
    recorder_->Record(step, event);
    recordedActive_ = active;
  }
}

}  // namespace vrun
