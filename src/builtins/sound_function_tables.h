// The registration tables of the sound functions: playing and shaping sounds, effects and 3D
// sound, CD audio (family Sound), the sound resource functions (family Resources) and the sound
// and CD actions (family Actions).
#pragma once

#include <cstdint>
#include <span>

#include "resources/sound.h"
#include "script/builtin.h"
#include "script/function_registry.h"

namespace vrun {

std::span<const BuiltinFunctionDef> SoundFunctionTable();          // sound_play .. sound_3d_*
std::span<const BuiltinFunctionDef> SoundCdFunctionTable();        // cd_init .. MCI_command
std::span<const BuiltinFunctionDef> SoundResourceFunctionTable();  // sound_exists .. sound_delete

// The sound at the call's first argument in the running game's table; none when no game runs
// or the index names no sound.
CSound* SoundArgument(const BuiltinCall& call, int index);
// The same, reporting "Sound does not exist." when a game runs and the sound does not.
CSound* ExistingSoundArgument(const BuiltinCall& call, int index);

// Reads the file at a game path into a new sound (extension and file name from the path);
// false when the file cannot be read.
bool LoadSoundFile(std::string_view gamePath, std::int32_t kind, bool preload, CSound& sound);

}  // namespace vrun
