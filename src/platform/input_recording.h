// --record: every event that reaches the input handlers, written to a file in the input file's
// format with the step it is delivered for, so that --input with that file gives the game the
// same input at the same steps. A window decorator puts the recording sink in front of the
// handlers at each processing of window messages, and notes changes of the window's focus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/game_window.h"
#include "platform/scripted_window.h"

namespace vrun {

// Turns events into lines. Mouse moves are written only when the position changed; events the
// format cannot hold (keys outside 0..255, buttons outside 1..3) are left out.
class CInputRecorder {
 public:
  using LineWriter = std::function<void(std::string_view line)>;

  explicit CInputRecorder(LineWriter writeLine) : writeLine_(std::move(writeLine)) {}

  void Record(std::int64_t step, const CWindowEvent& event);
  // An answer to a question, as an "answer" line.
  void RecordAnswer(std::string_view answer);

 private:
  LineWriter writeLine_;
  std::optional<std::pair<std::int32_t, std::int32_t>> lastMouse_;
};

// A recorder writing to the file, each line flushed as it is written; nullptr with the reason
// in `error` when the file cannot be made.
std::unique_ptr<CInputRecorder> CreateInputRecordFile(const std::string& path, std::string& error);

// Records each event for `step`, then hands it on.
class CRecordingInputSink : public IInputSink {
 public:
  CRecordingInputSink(IInputSink& target, CInputRecorder& recorder, std::int64_t step)
      : target_(target), recorder_(recorder), step_(step) {}

  void OnKeyDown(std::int32_t virtualKey) override;
  void OnKeyUp(std::int32_t virtualKey) override;
  void OnCharTyped(char c) override;
  void OnMouseButtonDown(std::int32_t button) override;
  void OnMouseButtonUp(std::int32_t button) override;
  void OnMouseMove(std::int32_t windowX, std::int32_t windowY) override;
  void OnWheel(bool up) override;
  void OnCloseRequest() override;

 private:
  void Record(CWindowEvent::Kind kind, std::int32_t value, std::int32_t x = 0, std::int32_t y = 0);

  IInputSink& target_;
  CInputRecorder& recorder_;
  std::int64_t step_;
};

class CRecordingInputWindow : public CGameWindowDecorator {
 public:
  CRecordingInputWindow(std::unique_ptr<IGameWindow> inner,
                        std::unique_ptr<CInputRecorder> recorder, StepCounter stepsRun);

  // Events handled now are for the step after those run so far.
  void ProcessMessages(IInputSink& sink) override;

  CInputRecorder& Recorder() { return *recorder_; }

 private:
  std::unique_ptr<CInputRecorder> recorder_;
  StepCounter stepsRun_;
  // A replay starts active, so the record notes any difference from that.
  bool recordedActive_ = true;
};

}  // namespace vrun
