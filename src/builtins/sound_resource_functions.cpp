// sound_exists .. sound_delete: the sound table as game code sees it. Changing a sound first
// frees its sample, so the next use prepares it from the new data.
#include <iterator>
#include <string>

#include "builtins/arguments.h"
#include "builtins/sound_function_tables.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "runtime/game_runtime.h"
#include "script/runtime_errors.h"
#include "sound/sound_system.h"

namespace vrun {

namespace {

// The kinds 0..3; anything else counts as a normal sound.
std::int32_t KindArg(const BuiltinCall& call, int index) {
  // Example: a kind of 7 or -1 becomes kSoundKindNormal, while 2 is kept as it is.
  const std::int32_t kind = IntArg(call, index);
  return kind >= kSoundKindNormal && kind <= kSoundKindMultimedia ? kind : kSoundKindNormal;
}

// A query only: a missing sound gives 0 with no runtime error.
void Exists(const BuiltinCall& call, RValue& result) {
  SetReal(result, SoundArgument(call, 0) != nullptr ? 1 : 0);
}

// Outside a game the name is kUndefinedResourceName; inside one, the table's Name decides what a
// missing index gives.
void Name(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  SetString(result, game != nullptr ? game->Game().sounds.Name(Int64Arg(call, 0))
                                    : std::string(kUndefinedResourceName));
}

// A missing sound gives -1, which no valid kind uses because KindArg only stores kinds 0 to 3.
void Kind(const BuiltinCall& call, RValue& result) {
  const CSound* sound = SoundArgument(call, 0);
  SetReal(result, sound != nullptr ? sound->kind : -1);
}

void Preload(const BuiltinCall& call, RValue& result) {
  const CSound* sound = SoundArgument(call, 0);
  SetReal(result, sound != nullptr && sound->preload ? 1 : 0);
}

// Discard and Restore ignore a missing sound silently, unlike Replace and Delete, which report it.
void Discard(const BuiltinCall& call, RValue&) {
  if (SoundArgument(call, 0) == nullptr) return;
  if (CSoundSystem* system = SoundSystem()) system->Discard(IntArg(call, 0));
}

void Restore(const BuiltinCall& call, RValue&) {
  if (SoundArgument(call, 0) == nullptr) return;
  if (CSoundSystem* system = SoundSystem()) system->Prepare(IntArg(call, 0));
}

void Add(const BuiltinCall& call, RValue& result) {
  // Preset so that every early return leaves -1: no game, an empty name, an unreadable file, or a
  // failed table insert.
  SetReal(result, -1);
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  CSound sound;
  const bool preload = BoolArg(call, 2);
  if (!LoadSoundFile(TextArg(call, 0), KindArg(call, 1), preload, sound)) return;
  // The table names the new sound from kSoundNamePrefix; a negative index means the insert failed
  // and is returned as it is.
  const std::int32_t index = game->Game().sounds.Add(kSoundNamePrefix, std::move(sound));
  // Only a preloaded sound is prepared now; otherwise preparing waits for its first use.
  if (index >= 0 && preload && SoundSystem() != nullptr) SoundSystem()->Prepare(index);
  SetReal(result, index);
}

void Replace(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // The index is read before the existence check, but it is only used after the check has passed.
  const std::int32_t index = IntArg(call, 0);
  if (SoundArgument(call, 0) == nullptr) {
    ReportRuntimeError("Trying to replace non-existing sound.");
    return;
  }
  CSound sound;
  const bool preload = BoolArg(call, 3);
  // The file is loaded before anything is released, so a failed load leaves the old sound in place
  // and the result untouched.
  if (!LoadSoundFile(TextArg(call, 1), KindArg(call, 2), preload, sound)) return;
  // The system drops its prepared copy of the old data before the table entry is overwritten, so
  // the next use prepares the new data.
  if (CSoundSystem* system = SoundSystem()) system->Release(index);
  *game->Game().sounds.Get(index) = std::move(sound);
  if (preload && SoundSystem() != nullptr) SoundSystem()->Prepare(index);
  // Reports success as 1; every failing path above returns before this, leaving the result unset.
  SetReal(result, 1);
}

void Delete(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  if (SoundArgument(call, 0) == nullptr) {
    ReportRuntimeError("Trying to delete non-existing sound.");
    return;
  }
  const std::int32_t index = IntArg(call, 0);
  // Released before the table entry disappears, for the same reason as in Replace.
  if (CSoundSystem* system = SoundSystem()) system->Release(index);
  game->Game().sounds.Delete(index);
}

constexpr BuiltinFunctionDef kSoundResourceFunctions[] = {
    {"sound_exists", Exists, 1},       {"sound_get_name", Name, 1},
    {"sound_name", Name, 1},           {"sound_get_kind", Kind, 1},
    {"sound_get_preload", Preload, 1}, {"sound_discard", Discard, 1},
    {"sound_restore", Restore, 1},     {"sound_add", Add, 3},
    {"sound_replace", Replace, 4},     {"sound_delete", Delete, 1},
};

}  // namespace

bool LoadSoundFile(std::string_view gamePath, std::int32_t kind, bool preload, CSound& sound) {
  // An empty game path fails without touching the file system.
  if (gamePath.empty()) return false;
  const std::string path = GamePathToFileSystem(gamePath);
  std::optional<Bytes> data = ReadRegularFile(path);
  if (!data) return false;
  // The name and extension as the game wrote them, after the last separator of either kind.
  const std::string_view name = gamePath.substr(gamePath.find_last_of("/\\:") + 1);
  const std::size_t dot = name.rfind('.');
  // Starts from a fresh CSound so nothing left in a reused `sound` survives.
  sound = CSound{};
  sound.kind = kind;
  sound.fileName = std::string(name);
  // The file type keeps its dot, for example ".ogg"; a name with no dot such as "theme" gives an
  // empty type.
  sound.fileType = dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
  sound.data = std::move(*data);
  sound.preload = preload;
  return true;
}

std::span<const BuiltinFunctionDef> SoundResourceFunctionTable() {
  return kSoundResourceFunctions;
}

}  // namespace vrun
