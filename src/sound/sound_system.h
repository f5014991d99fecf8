// CSoundSystem: the game's sounds as they play. It prepares each sound resource into a sample
// (a mixer channel for normal, background and 3D sounds; a file in the temporary folder for
// multimedia sounds, which the single media player plays), turns the game's units into the
// mixer's (volume, pan, global volume, cone volume), and owns the audio device and the
// recording of what it plays. The built-in functions reach it through SoundSystem().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_wav_file.h"
#include "resources/sound.h"
#include "sound/decoded_audio.h"
#include "sound/effects.h"
#include "sound/mixer.h"

namespace vrun {

inline constexpr const char* kNoSoundDeviceMessage =
    "No sound device detected. Sounds might not play.";
inline constexpr const char* kMusicNameTooLongMessage = "Music file name too long for player.";
// The player takes file names shorter than this.
inline constexpr std::size_t kMaxMediaFileName = 127;

// The mappings from the game's units to hundredths of a decibel.
std::int32_t VolumeToMillibels(double volume);        // 0..1 -> -9600..0
std::int32_t PanToMillibels(double pan);              // -1..1 -> -10000..10000
std::int32_t GlobalVolumeToMillibels(double volume);  // -> -10000..1000
std::int32_t ConeVolumeToMillibels(double volume);    // 0..1 -> -10000..0

class CSoundSystem {
 public:
  // `sounds` is the game's table and must outlive the system; `temporaryFolder` receives the
  // files of multimedia sounds (empty: they cannot play).
  CSoundSystem(SoundTable& sounds, std::string temporaryFolder);
  ~CSoundSystem();
  CSoundSystem(const CSoundSystem&) = delete;
  CSoundSystem& operator=(const CSoundSystem&) = delete;

  // Starts output on `device`; false when it has no device to play on (the caller shows the
  // message and may start again on another device).
  bool Start(std::unique_ptr<IAudioDevice> device);
  // Also writes everything played to a WAV file; false when it cannot be created.
  bool RecordTo(const std::string& path);
  // Keeps everything played in memory too (tests read it with Captured()).
  void Capture(bool on) { capture_ = on; }
  const std::vector<float>& Captured() const { return captured_; }
  // Renders the time that passed (headless); what is played is then up to date.
  void CatchUp();
  // Stops every sound, closes the device, completes the recording and removes the files of
  // multimedia sounds. Safe to call twice.
  void Shutdown();

  // Global volume 1, then every sound marked for preloading.
  void PrepareAtStart();
  // Prepares the sound's sample when it has none; false when the sound does not exist.
  bool Prepare(std::int32_t index);
  // Frees the sound's sample (sound_discard); a multimedia sound keeps its file for a restore.
  void Discard(std::int32_t index);
  // Frees the sample and the multimedia file too: before a sound is replaced or deleted.
  void Release(std::int32_t index);

  void Play(std::int32_t index, bool loop);
  void Stop(std::int32_t index);
  void StopAll();
  bool IsPlaying(std::int32_t index);
  void SetVolume(std::int32_t index, double volume);
  void Fade(std::int32_t index, double volume, double milliseconds);
  void SetPan(std::int32_t index, double pan);
  void SetTempo(double factor);
  void SetGlobalVolume(double volume);
  std::int32_t GlobalVolumeMb() const { return globalVolumeMb_; }

  void SetEffects(std::int32_t index, std::int32_t bits);
  // The first effect of that kind in the sound's chain, or none.
  CEffect* FindEffect(std::int32_t index, EffectBit bit);

  void Set3DPosition(std::int32_t index, double x, double y, double z);
  void Set3DVelocity(std::int32_t index, double x, double y, double z);
  void Set3DDistance(std::int32_t index, double minDistance, double maxDistance);
  void Set3DCone(std::int32_t index, double x, double y, double z, std::int32_t insideAngle,
                 std::int32_t outsideAngle, double outsideVolume);

  // The lock to hold around direct use of the mixer.
  IAudioDevice* Device() { return device_.get(); }
  CMixer& Mixer() { return mixer_; }
  // The multimedia sound's file in the temporary folder; empty for other kinds.
  std::string MediaFileOf(std::int32_t index);

 private:
  struct Sample {
    bool prepared = false;
    int channel = -1;       // the mixer channel of kinds 0, 1 and 2
    std::string mediaFile;  // the file of a multimedia sound
  };

  CSound* Resource(std::int32_t index);
  Sample* SampleOf(std::int32_t index);
  // The prepared sample's mixer channel, or none (multimedia or failed sounds).
  CMixChannel* ChannelOf(std::int32_t index);
  bool WriteMediaFile(CSound& sound, Sample& sample);
  void ApplyDefaults(std::int32_t index, const CSound& sound);
  void PlayMedia(const Sample& sample, bool loop);
  void Render(float* out, int frames);

  SoundTable& sounds_;
  std::string temporaryFolder_;
  std::vector<Sample> samples_;
  CMixer mixer_;
  std::unique_ptr<IAudioDevice> device_;
  std::unique_ptr<CWavFileWriter> recording_;
  bool capture_ = false;
  std::vector<float> captured_;
  std::int32_t globalVolumeMb_ = 0;

  // The media player: one multimedia sound at a time, on a channel of its own.
  int mediaChannel_ = -1;
  std::string mediaPlaying_;
};

// The sound system of the running game; none outside a game (sound functions then do
// nothing).
CSoundSystem* SoundSystem();
void SetSoundSystem(CSoundSystem* system);

}  // namespace vrun
