// The sound and CD actions: playing, stopping and asking about a sound, replacing a sound from
// a file, and the CD controls.
#include <filesystem>
#include <system_error>

#include "builtins/action_arguments.h"
#include "builtins/sound_function_tables.h"
#include "platform/paths.h"
#include "script/runtime_errors.h"
#include "sound/cd_audio.h"
#include "sound/sound_system.h"

namespace vrun {

namespace {

// The sound of the action's first argument, after `message` when a game runs and it is
// missing.
CSound* ActionSound(const BuiltinCall& call, const char* message) {
  if (RunningGame() == nullptr) return nullptr;
  CSound* sound = SoundArgument(call, 0);
  if (sound == nullptr) ReportRuntimeError(message);
  return sound;
}

void PlaySound(const BuiltinCall& call, RValue&) {
  if (ActionSound(call, "Trying to play non-existing sound.") == nullptr) return;
  if (CSoundSystem* system = SoundSystem()) system->Play(IntArg(call, 0), BoolArg(call, 1));
}

void EndSound(const BuiltinCall& call, RValue&) {
  if (ActionSound(call, "Trying to stop non-existing sound.") == nullptr) return;
  if (CSoundSystem* system = SoundSystem()) system->Stop(IntArg(call, 0));
}

void IfSound(const BuiltinCall& call, RValue& result) {
  CSoundSystem* system = SoundSystem();
  const bool playing =
      system != nullptr && SoundArgument(call, 0) != nullptr && system->IsPlaying(IntArg(call, 0));
  SetReal(result, playing ? 1 : 0);
}

// The sound keeps its kind; the new data is prepared at once, as a preloaded sound is.
void ReplaceSound(const BuiltinCall& call, RValue&) {
  CSound* sound = ActionSound(call, "Trying to replace non-existing resource.");
  if (sound == nullptr) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(GamePathToFileSystem(TextArg(call, 1)), error)) {
    ReportRuntimeError("File does not exist.");
    return;
  }
  CSound replacement;
  if (!LoadSoundFile(TextArg(call, 1), sound->kind, true, replacement)) {
    ReportRuntimeError("File does not exist.");
    return;
  }
  const std::int32_t index = IntArg(call, 0);
  CSoundSystem* system = SoundSystem();
  if (system != nullptr) system->Release(index);
  *sound = std::move(replacement);
  if (system != nullptr) system->Prepare(index);
}

CCdAudio& Cd() {
  return MachineCd();
}

void CdPlay(const BuiltinCall& call, RValue&) {
  Cd().Play(Int64Arg(call, 0), Int64Arg(call, 1));
}
void CdStop(const BuiltinCall&, RValue&) {
  Cd().Stop();
}
void CdPause(const BuiltinCall&, RValue&) {
  Cd().Pause();
}
void CdResume(const BuiltinCall&, RValue&) {
  Cd().Resume();
}
void CdPresent(const BuiltinCall&, RValue& result) {
  SetReal(result, Cd().Present() ? 1 : 0);
}
void CdPlaying(const BuiltinCall&, RValue& result) {
  SetReal(result, Cd().Playing() ? 1 : 0);
}

constexpr BuiltinFunctionDef kActionSoundFunctions[] = {
    {"action_sound", PlaySound, 2},      {"action_end_sound", EndSound, 2},
    {"action_if_sound", IfSound, 1},     {"action_replace_sound", ReplaceSound, 2},
    {"action_cd_play", CdPlay, 2},       {"action_cd_stop", CdStop, 0},
    {"action_cd_pause", CdPause, 0},     {"action_cd_resume", CdResume, 0},
    {"action_cd_present", CdPresent, 0}, {"action_cd_playing", CdPlaying, 0},
};

}  // namespace

std::span<const BuiltinFunctionDef> ActionSoundTable() {
  return kActionSoundFunctions;
}

}  // namespace vrun
