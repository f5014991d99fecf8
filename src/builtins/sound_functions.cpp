// sound_play .. sound_3d_set_sound_cone: playing, stopping and shaping the game's sounds. Each
// function checks that the sound exists, then hands the values to the sound system, which
// converts them to the mixer's units; without a sound system nothing plays.
#include <string>

#include "builtins/arguments.h"
#include "builtins/sound_function_tables.h"
#include "runtime/game_runtime.h"
#include "script/runtime_errors.h"
#include "sound/sound_system.h"

namespace vrun {

namespace {

// The message ExistingSoundArgument reports when argument 0 names no sound in the running game's
// sound table.
constexpr const char* kNoSound = "Sound does not exist.";

// The sound system and the sound index of a function whose first argument is a sound; none
// (after the message, when a game runs) for a missing sound or when nothing plays.
CSoundSystem* ForSound(const BuiltinCall& call, std::int32_t& index) {
  // ExistingSoundArgument has already reported a missing sound, and it returns null without any
  // message when no game runs, so the callers below never report anything themselves.
  if (ExistingSoundArgument(call, 0) == nullptr) return nullptr;
  // The index is written only after the sound is known to exist, so callers may use it only when a
  // non-null system comes back; with no sound system it is set but never used.
  index = IntArg(call, 0);
  return SoundSystem();
}

// Play and Loop take the same path and differ only in the looping flag passed to
// CSoundSystem::Play.
void Play(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index)) sound->Play(index, false);
}

void Loop(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index)) sound->Play(index, true);
}

void Stop(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index)) sound->Stop(index);
}

// Takes no sound argument, so there is no existence check and no message; without a sound system
// it does nothing.
void StopAll(const BuiltinCall&, RValue&) {
  if (CSoundSystem* sound = SoundSystem()) sound->StopAll();
}

// Looks the sound up with SoundArgument, not ExistingSoundArgument, so a missing sound gives 0
// without a runtime error.
void IsPlaying(const BuiltinCall& call, RValue& result) {
  CSoundSystem* sound = SoundSystem();
  // Short-circuit order matters: IsPlaying is called only when a system exists and the index names
  // a sound.
  const bool playing =
      sound != nullptr && SoundArgument(call, 0) != nullptr && sound->IsPlaying(IntArg(call, 0));
  // The script sees a real, 1 or 0, not a boolean.
  SetReal(result, playing ? 1 : 0);
}

void Volume(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index)) sound->SetVolume(index, RealArg(call, 1));
}

// Arguments 1 and 2 are passed in call order; their units are the sound system's to interpret.
void Fade(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index))
    sound->Fade(index, RealArg(call, 1), RealArg(call, 2));
}

void Pan(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index)) sound->SetPan(index, RealArg(call, 1));
}

// Applies to the sound system as a whole, so it needs no sound argument and skips the existence
// check.
void BackgroundTempo(const BuiltinCall& call, RValue&) {
  if (CSoundSystem* sound = SoundSystem()) sound->SetTempo(RealArg(call, 0));
}

// Like the tempo, this has no sound argument; without a sound system the call is ignored.
void GlobalVolume(const BuiltinCall& call, RValue&) {
  if (CSoundSystem* sound = SoundSystem()) sound->SetGlobalVolume(RealArg(call, 0));
}

// Sounds are decoded whole from the game data and refer to no other files, so the folder
// where such files would be looked for changes nothing.
void SetSearchDirectory(const BuiltinCall&, RValue&) {}

// The second argument is read with IntArg and handed to SetEffects unchanged, for the sound named
// by argument 0.
void EffectSet(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index)) sound->SetEffects(index, IntArg(call, 1));
}

// Applies `set` to the first effect of that kind in the sound's chain, if it has one. The
// sound is prepared first; the parameters change while the audio thread is held off.
template <typename Set>
void WithEffect(const BuiltinCall& call, EffectBit bit, Set set) {
  // Nothing is reported when Prepare fails or the chain has no effect of that kind; the call
  // simply does nothing.
  std::int32_t index = 0;
  CSoundSystem* sound = ForSound(call, index);
  if (sound == nullptr || !sound->Prepare(index)) return;
  // The lock lives until the function returns, so both the FindEffect lookup and the parameter
  // update happen with the audio thread held off.
  CAudioLock lock(sound->Device());
  if (CEffect* effect = sound->FindEffect(index, bit)) set(*effect);
}

// Shared by chorus and flanger, which both take the sound plus seven values: arguments 1 to 7,
// with the wave (5) and phase (7) read as integers and the rest as reals.
ModulationParams ModulationArguments(const BuiltinCall& call) {
  ModulationParams params;
  params.wetDry = RealArg(call, 1);
  params.depth = RealArg(call, 2);
  params.feedback = RealArg(call, 3);
  params.frequency = RealArg(call, 4);
  params.wave = IntArg(call, 5);
  params.delay = RealArg(call, 6);
  params.phase = IntArg(call, 7);
  return params;
}

// The lambda captures `call` by reference and reads its arguments only when WithEffect runs it
// under the lock.
void EffectChorus(const BuiltinCall& call, RValue&) {
  WithEffect(call, kEffectChorus,
             [&](CEffect& effect) { SetModulationParams(effect, ModulationArguments(call)); });
}

void EffectFlanger(const BuiltinCall& call, RValue&) {
  WithEffect(call, kEffectFlanger,
             [&](CEffect& effect) { SetModulationParams(effect, ModulationArguments(call)); });
}

// The braced values fill SetEchoParams' parameter in declaration order: arguments 1 to 4 as reals,
// then argument 5 as an integer.
void EffectEcho(const BuiltinCall& call, RValue&) {
  WithEffect(call, kEffectEcho, [&](CEffect& effect) {
    SetEchoParams(effect, {RealArg(call, 1), RealArg(call, 2), RealArg(call, 3), RealArg(call, 4),
                           IntArg(call, 5)});
  });
}

// Gargle takes two integer values, arguments 1 and 2.
void EffectGargle(const BuiltinCall& call, RValue&) {
  WithEffect(call, kEffectGargle, [&](CEffect& effect) {
    SetGargleParams(effect, {IntArg(call, 1), IntArg(call, 2)});
  });
}

// Reverb reads four reals, arguments 1 to 4, in order.
void EffectReverb(const BuiltinCall& call, RValue&) {
  WithEffect(call, kEffectReverb, [&](CEffect& effect) {
    SetReverbParams(effect,
                    {RealArg(call, 1), RealArg(call, 2), RealArg(call, 3), RealArg(call, 4)});
  });
}

// The compressor takes six reals, arguments 1 to 6.
void EffectCompressor(const BuiltinCall& call, RValue&) {
  WithEffect(call, kEffectCompressor, [&](CEffect& effect) {
    SetCompressorParams(effect, {RealArg(call, 1), RealArg(call, 2), RealArg(call, 3),
                                 RealArg(call, 4), RealArg(call, 5), RealArg(call, 6)});
  });
}

// The equalizer takes three reals, arguments 1 to 3.
void EffectEqualizer(const BuiltinCall& call, RValue&) {
  WithEffect(call, kEffectEqualizer, [&](CEffect& effect) {
    SetEqualizerParams(effect, {RealArg(call, 1), RealArg(call, 2), RealArg(call, 3)});
  });
}

// The position is x, y, z in arguments 1 to 3; the same layout is used for the velocity below.
void Position3D(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index))
    sound->Set3DPosition(index, RealArg(call, 1), RealArg(call, 2), RealArg(call, 3));
}

void Velocity3D(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index))
    sound->Set3DVelocity(index, RealArg(call, 1), RealArg(call, 2), RealArg(call, 3));
}

// Two reals, arguments 1 and 2, follow the sound index.
void Distance3D(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index))
    sound->Set3DDistance(index, RealArg(call, 1), RealArg(call, 2));
}

// Arguments 1 to 3 and 6 are reals and arguments 4 and 5 are integers, passed in that order.
void Cone3D(const BuiltinCall& call, RValue&) {
  std::int32_t index = 0;
  if (CSoundSystem* sound = ForSound(call, index))
    sound->Set3DCone(index, RealArg(call, 1), RealArg(call, 2), RealArg(call, 3), IntArg(call, 4),
                     IntArg(call, 5), RealArg(call, 6));
}

// Each entry holds the script name, the handler and the argument count; counts include the sound
// index, for example sound_effect_chorus has 8, which is the index plus ModulationArguments'
// seven.
constexpr BuiltinFunctionDef kSoundFunctions[] = {
    {"sound_play", Play, 1},
    {"sound_loop", Loop, 1},
    {"sound_stop", Stop, 1},
    {"sound_stop_all", StopAll, 0},
    {"sound_isplaying", IsPlaying, 1},
    {"sound_volume", Volume, 2},
    {"sound_fade", Fade, 3},
    {"sound_pan", Pan, 2},
    {"sound_background_tempo", BackgroundTempo, 1},
    {"sound_global_volume", GlobalVolume, 1},
    {"sound_set_search_directory", SetSearchDirectory, 1},
    {"sound_effect_set", EffectSet, 2},
    {"sound_effect_chorus", EffectChorus, 8},
    {"sound_effect_echo", EffectEcho, 6},
    {"sound_effect_flanger", EffectFlanger, 8},
    {"sound_effect_gargle", EffectGargle, 3},
    {"sound_effect_reverb", EffectReverb, 5},
    {"sound_effect_compressor", EffectCompressor, 7},
    {"sound_effect_equalizer", EffectEqualizer, 4},
    {"sound_3d_set_sound_position", Position3D, 4},
    {"sound_3d_set_sound_velocity", Velocity3D, 4},
    {"sound_3d_set_sound_distance", Distance3D, 3},
    {"sound_3d_set_sound_cone", Cone3D, 7},
};

}  // namespace

// Looks up the 64-bit index with no message; it returns null outside a game or when the table has
// no such sound.
CSound* SoundArgument(const BuiltinCall& call, int index) {
  CGameRuntime* game = RunningGame();
  return game != nullptr ? game->Game().sounds.Get(Int64Arg(call, index)) : nullptr;
}

CSound* ExistingSoundArgument(const BuiltinCall& call, int index) {
  // Outside a game it returns null silently, so the message is only ever raised while a game runs.
  if (RunningGame() == nullptr) return nullptr;
  CSound* sound = SoundArgument(call, index);
  // After reporting it still returns null, so callers must check the result themselves.
  if (sound == nullptr) ReportRuntimeError(kNoSound);
  return sound;
}

// A span over the static table, so it stays valid for the whole program.
std::span<const BuiltinFunctionDef> SoundFunctionTable() {
  return kSoundFunctions;
}

}  // namespace vrun
