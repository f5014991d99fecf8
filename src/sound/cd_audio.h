// CD audio through textual device commands, and the command interpreter that answers them.
// This machine has no CD drive: every "cdaudio" command fails with an empty reply, so the CD
// functions report no disc and do nothing. Commands from game code (MCI_command) are served
// as commands to missing devices: nothing is ever started or written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vrun {

// Answers one command; the reply is at most `maxReply` characters.
std::string SendDeviceCommand(std::string_view command, std::size_t maxReply);

// The CD functions, each sending its commands through `send` (SendDeviceCommand by default).
class CCdAudio {
 public:
  using Sender = std::function<std::string(std::string_view command)>;
  CCdAudio();
  explicit CCdAudio(Sender send) : send_(std::move(send)) {}

  void Init();
  bool Present();
  std::int64_t Number();
  bool Playing();
  bool Paused();
  std::int64_t Track();
  std::int64_t Length();
  std::int64_t TrackLength(std::int64_t track);
  std::int64_t Position();
  std::int64_t TrackPosition();
  void Play(std::int64_t first, std::int64_t last);
  void Stop();
  void Pause();
  void Resume();
  void SetPosition(std::int64_t milliseconds);
  void SetTrackPosition(std::int64_t milliseconds);
  void OpenDoor();
  void CloseDoor();

  // The number in a reply: its digits read in order, other characters skipped; 0 for none.
  static std::int64_t ReplyNumber(std::string_view reply);

 private:
  std::string Send(std::string_view command) { return send_(command); }
  void PlayOrSeek(const std::string& position);

  Sender send_;
};

// The one CD drive of the program, shared by the CD functions and actions.
CCdAudio& MachineCd();

}  // namespace vrun
