/*
 * CCdAudio carries out each CD function as one or more text commands sent through its sender,
 * reading a reply either as a word ("true", "playing") or through ReplyNumber. The calls that need
 * milliseconds (Length, TrackLength, Position, SetPosition) switch the time format and then set
 * the track:minute:second:frame format back, since Track, TrackPosition and Play read and write
 * positions in that form. MachineCd holds one shared instance built on SendDeviceCommand, which
 * answers with an empty reply, so Present is false, numbers come out 0 and the calls guarded by
 * Present send nothing more.
 */
#include "sound/cd_audio.h"

#include <algorithm>
#include <limits>

namespace vrun {

namespace {

// The most reply characters taken for each CD command.
constexpr std::size_t kCdReply = 20;
constexpr const char* kTmsf = "set cdaudio time format tmsf wait";

// Clamps to 0..99 and pads to two digits: 7 gives "07", 123 gives "99", -5 gives "00".
std::string TwoDigits(std::int64_t value) {
  std::string text = std::to_string(std::clamp<std::int64_t>(value, 0, 99));
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string SendDeviceCommand(std::string_view /*command*/, std::size_t /*maxReply*/) {
  // This machine has no CD drive and no other device that takes commands: every command
  // fails, as a command to a missing device does, with an empty reply. Nothing is started,
  // read or written, whatever the command asks for (recording and saving included).
  return {};
}

CCdAudio& MachineCd() {
  static CCdAudio cd;
  return cd;
}

CCdAudio::CCdAudio()
    : send_([](std::string_view command) { return SendDeviceCommand(command, kCdReply); }) {}

std::int64_t CCdAudio::ReplyNumber(std::string_view reply) {
  std::int64_t number = 0;
  for (char c : reply) {
    if (c < '0' || c > '9') continue;
    // Stops before a digit that could overflow, since number * 10 + 9 must stay within the largest
    // int64; a reply "05:01:30" reads as 50130.
    if (number > (std::numeric_limits<std::int64_t>::max() - 9) / 10) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

void CCdAudio::Init() {
  Send("close cdaudio");
  Send("open cdaudio");
}

// The device is opened before the status query, and only the exact reply "true" counts as a disc,
// so an empty reply means none.
bool CCdAudio::Present() {
  Send("open cdaudio");
  return Send("status cdaudio media present") == "true";
}

std::int64_t CCdAudio::Number() {
  return Present() ? ReplyNumber(Send("status cdaudio number of tracks")) : 0;
}

bool CCdAudio::Playing() {
  return Present() && Send("status cdaudio mode") == "playing";
}

bool CCdAudio::Paused() {
  if (!Present()) return false;
  const std::string mode = Send("status cdaudio mode");
  // A stopped disc counts as paused too.
  return mode == "paused" || mode == "stopped";
}

// The format is set before the presence check so the position reply starts with the two track
// digits: "05:01:30:12" gives track 5.
std::int64_t CCdAudio::Track() {
  Send(kTmsf);
  if (!Present()) return 0;
  return ReplyNumber(Send("status cdaudio position").substr(0, 2));
}

// Reads the length in milliseconds, then restores the track format that Track and TrackPosition
// parse.
std::int64_t CCdAudio::Length() {
  Send("set cdaudio time format ms wait");
  const std::int64_t length = ReplyNumber(Send("status cdaudio length wait"));
  Send(kTmsf);
  return length;
}

std::int64_t CCdAudio::TrackLength(std::int64_t track) {
  // Number is 0 without a disc, so then every track falls outside 1..Number and gives 0.
  if (track < 1 || track > Number()) return 0;
  Send("set cdaudio time format milliseconds wait");
  const std::int64_t length =
      ReplyNumber(Send("status cdaudio length track " + std::to_string(track)));
  Send(kTmsf);
  return length;
}

std::int64_t CCdAudio::Position() {
  Send("set cdaudio time format milliseconds wait");
  const std::int64_t position = ReplyNumber(Send("status cdaudio position"));
  Send(kTmsf);
  return position;
}

// The reply "05:01:30:12" gives part(3) = 1 and part(6) = 30, so 60000 + 30000 = 90000 ms into the
// track; the frames field is ignored and a missing field counts as 0.
std::int64_t CCdAudio::TrackPosition() {
  Send(kTmsf);
  const std::string reply = Send("status cdaudio position");
  const auto part = [&](std::size_t at) {
    return at < reply.size() ? ReplyNumber(reply.substr(at, 2)) : 0;
  };
  return part(3) * 60000 + part(6) * 1000;
}

// When `last` is before the final track, play runs to the start of track last + 1 so track `last`
// plays whole; Play(2, 3) on a 10-track disc sends "play cdaudio from 2 to 4".
void CCdAudio::Play(std::int64_t first, std::int64_t last) {
  if (!Present() || last < first) return;
  Send(kTmsf);
  first = std::max<std::int64_t>(first, 1);
  if (last < Number()) {
    Send("play cdaudio from " + std::to_string(first) + " to " + std::to_string(last + 1));
  } else {
    Send("play cdaudio from " + std::to_string(first));
  }
}

void CCdAudio::Stop() {
  if (Present()) Send("stop cdaudio");
}

void CCdAudio::Pause() {
  if (Present()) Send("pause cdaudio");
}

void CCdAudio::Resume() {
  if (Present()) Send("play cdaudio");
}

// A playing disc jumps and keeps playing; otherwise only the position moves.
void CCdAudio::PlayOrSeek(const std::string& position) {
  if (Playing()) {
    Send("play cdaudio from " + position);
  } else {
    Send("seek cdaudio to " + position);
  }
}

void CCdAudio::SetPosition(std::int64_t milliseconds) {
  if (!Present()) return;
  Send("set cdaudio time format milliseconds wait");
  PlayOrSeek(std::to_string(milliseconds));
  // The track format is restored without waiting, unlike the other calls.
  Send("set cdaudio time format tmsf");
}

// Builds a track:minute:second position within the current track: track 3 at 95000 ms gives
// "03:01:35"; minutes beyond 99 are clamped by TwoDigits.
void CCdAudio::SetTrackPosition(std::int64_t milliseconds) {
  if (!Present()) return;
  const std::int64_t track = Track();
  if (track <= 0) return;
  const std::int64_t ms = std::max<std::int64_t>(milliseconds, 0);
  PlayOrSeek(TwoDigits(track) + ":" + TwoDigits(ms / 60000) + ":" + TwoDigits(ms / 1000 % 60));
}

// The device is opened before the door command is sent.
void CCdAudio::OpenDoor() {
  Send("open cdaudio");
  Send("set cdaudio door open");
}

void CCdAudio::CloseDoor() {
  Send("open cdaudio");
  Send("set cdaudio door closed");
}

}  // namespace vrun
