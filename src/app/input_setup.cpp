// Setting up scripted and recorded input.
#include "app/input_setup.h"

#include <string>
#include <utility>

#include "platform/input_recording.h"
#include "platform/input_script.h"
#include "platform/messages.h"
#include "platform/scripted_window.h"

namespace vrun {

// Scripting wraps the window first and recording wraps the result, so the recorder sees the
// scripted events as if a player had made them.
bool WrapWindowForInput(std::unique_ptr<IGameWindow>& window, const RunOptions& options,
                        const std::shared_ptr<CLoopStepSource>& steps) {
  // The window may outlive the step source's owner; the shared source keeps the count valid.
  StepCounter stepsRun = [steps] { return steps->StepsRun(); };
  if (!options.inputFile.empty()) {
    CInputScriptResult loaded = LoadInputScript(options.inputFile);
    if (!loaded.Ok()) {
      ShowMessage(loaded.error);
      return false;
    }
    auto scripted = std::make_unique<CScriptedInputWindow>(std::move(window),
                                                           std::move(*loaded.script), stepsRun);
    // The answer source refers to the script held inside the scripted window; moving the
    // unique_ptr does not move that object, so the reference stays valid while the window lives.
    SetQuestionAnswers([&script = scripted->Script()] { return script.TakeAnswer(); });
    window = std::move(scripted);
  }
  if (!options.recordFile.empty()) {
    std::string error;
    std::unique_ptr<CInputRecorder> recorder = CreateInputRecordFile(options.recordFile, error);
    if (!recorder) {
      ShowMessage(error);
      return false;
    }
    auto recording =
        std::make_unique<CRecordingInputWindow>(std::move(window), std::move(recorder), stepsRun);
    // The recorder is owned by the recording window, which must outlive this hook.
    SetAnswerRecorder([&recorder = recording->Recorder()](std::string_view answer) {
      recorder.RecordAnswer(answer);
    });
    window = std::move(recording);
  }
  return true;
}

void DetachInputFromQuestions() {
  // Both hooks refer to objects inside the wrapped windows, so they are cleared before those
  // windows are destroyed.
  SetQuestionAnswers(nullptr);
  SetAnswerRecorder(nullptr);
}

}  // namespace vrun
