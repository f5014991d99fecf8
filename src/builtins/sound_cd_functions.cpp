// cd_init .. cd_close_door and MCI_command: CD audio through device commands.
#include "builtins/arguments.h"
#include "builtins/sound_function_tables.h"
#include "sound/cd_audio.h"

namespace vrun {

namespace {

// Passed as the reply limit to SendDeviceCommand.
constexpr std::size_t kCommandReply = 255;

// Every CD function below goes through this one shared device object, so playing, paused and track
// state carry over from call to call.
CCdAudio& Cd() {
  return MachineCd();
}

void Init(const BuiltinCall&, RValue&) {
  Cd().Init();
}
void Present(const BuiltinCall&, RValue& result) {
  // The boolean answers become the reals 1 and 0.
  SetReal(result, Cd().Present() ? 1 : 0);
}
void Number(const BuiltinCall&, RValue& result) {
  // Counts, lengths and positions are converted to double because the script result is a real.
  SetReal(result, static_cast<double>(Cd().Number()));
}
void Playing(const BuiltinCall&, RValue& result) {
  SetReal(result, Cd().Playing() ? 1 : 0);
}
void Paused(const BuiltinCall&, RValue& result) {
  SetReal(result, Cd().Paused() ? 1 : 0);
}
void Track(const BuiltinCall&, RValue& result) {
  SetReal(result, static_cast<double>(Cd().Track()));
}
void Length(const BuiltinCall&, RValue& result) {
  SetReal(result, static_cast<double>(Cd().Length()));
}
void TrackLength(const BuiltinCall& call, RValue& result) {
  // The track number is read as a 64-bit integer and passed on unchanged.
  SetReal(result, static_cast<double>(Cd().TrackLength(Int64Arg(call, 0))));
}
void Position(const BuiltinCall&, RValue& result) {
  SetReal(result, static_cast<double>(Cd().Position()));
}
void TrackPosition(const BuiltinCall&, RValue& result) {
  SetReal(result, static_cast<double>(Cd().TrackPosition()));
}
void Play(const BuiltinCall& call, RValue&) {
  // The two integer arguments are passed in the order given.
  Cd().Play(Int64Arg(call, 0), Int64Arg(call, 1));
}
void Stop(const BuiltinCall&, RValue&) {
  Cd().Stop();
}
void Pause(const BuiltinCall&, RValue&) {
  Cd().Pause();
}
void Resume(const BuiltinCall&, RValue&) {
  Cd().Resume();
}
void SetPosition(const BuiltinCall& call, RValue&) {
  Cd().SetPosition(Int64Arg(call, 0));
}
void SetTrackPosition(const BuiltinCall& call, RValue&) {
  Cd().SetTrackPosition(Int64Arg(call, 0));
}
void OpenDoor(const BuiltinCall&, RValue&) {
  Cd().OpenDoor();
}
void CloseDoor(const BuiltinCall&, RValue&) {
  Cd().CloseDoor();
}
void Command(const BuiltinCall& call, RValue& result) {
  // The device's reply text becomes a string result, unlike the other CD functions, which give
  // reals or nothing.
  SetString(result, SendDeviceCommand(TextArg(call, 0), kCommandReply));
}

// MCI_command sits in the CD table and takes one argument. All the other entries map one script
// name to one wrapper above.
constexpr BuiltinFunctionDef kCdFunctions[] = {
    {"cd_init", Init, 0},
    {"cd_present", Present, 0},
    {"cd_number", Number, 0},
    {"cd_playing", Playing, 0},
    {"cd_paused", Paused, 0},
    {"cd_track", Track, 0},
    {"cd_length", Length, 0},
    {"cd_track_length", TrackLength, 1},
    {"cd_position", Position, 0},
    {"cd_track_position", TrackPosition, 0},
    {"cd_play", Play, 2},
    {"cd_stop", Stop, 0},
    {"cd_pause", Pause, 0},
    {"cd_resume", Resume, 0},
    {"cd_set_position", SetPosition, 1},
    {"cd_set_track_position", SetTrackPosition, 1},
    {"cd_open_door", OpenDoor, 0},
    {"cd_close_door", CloseDoor, 0},
    {"MCI_command", Command, 1},
};

}  // namespace

// The span views the static array for the whole program.
std::span<const BuiltinFunctionDef> SoundCdFunctionTable() {
  return kCdFunctions;
}

}  // namespace vrun
