// CMixer: every sound that plays. A channel stands for one prepared sound (its decoded audio
// and its path to the output: volume with fades, pan, the effect chain and, for 3D sounds,
// the placement); each play of the sound is a voice on its channel. The mixer sums the voices
// of a channel, runs the channel's effects, applies its volume and pan (or 3D gains) and adds
// the result to the output at the master volume. Render runs on the audio device's thread;
// every other call must hold the device's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/decoded_audio.h"
#include "sound/effects.h"
#include "sound/spatial.h"

namespace vrun {

inline constexpr double kSilentMb = -10000;
inline constexpr int kMixSampleRate = 44100;

struct CVoice {
  double position = 0;  // in frames of the audio
  bool loop = false;
  // Music played at another tempo is read in overlapping grains at its own pitch: where the
  // current and the previous grain began in the audio, and the output frames since the
  // current one began (-1 until the first grain).
  double grainStart = 0;
  double previousGrainStart = 0;
  int grainAge = -1;
};

struct CMixChannel {
  SharedAudio audio;
  bool spatial = false;  // a 3D sound: placed by `placement`, not by pan
  bool music = false;    // background music: one plays at a time, the tempo applies
  CEffectChain effects;
  C3DSettings placement;
  double panMb = 0;  // -10000 (left) .. 10000 (right)
  std::vector<CVoice> voices;

  // Volume in hundredths of a decibel, moving towards its target during a fade.
  double volumeMb = 0;
  double targetMb = 0;
  double rampPerFrame = 0;
  std::int64_t rampFrames = 0;

  // Frames the effects still run after the last voice ended, for echoes and reverberation.
  std::int64_t tailFrames = 0;

  // The gains last worked out from volumeMb and panMb, kept while those stay: a power per
  // channel and block is a noticeable share of mixing many voices.
  double gainOfMb = 0;
  double volumeGain = 1;
  double gainsOfPanMb = 0;
  double panLeft = 1;
  double panRight = 1;

  bool Playing() const { return !voices.empty(); }
  void SetVolume(double millibels);
  // Reaches `millibels` over `frames` output frames (at once when frames <= 0).
  void Fade(double millibels, std::int64_t frames);
};

class CMixer {
 public:
  // The most voices one channel plays at once; a further play ends its oldest voice.
  static constexpr std::size_t kMaxVoicesPerChannel = 32;

  // A new channel in the first free slot; its index stays until it is released.
  int AddChannel(SharedAudio audio, bool spatial, bool music);
  void ReleaseChannel(int index);
  CMixChannel* Channel(int index);
  int ChannelCount() const { return static_cast<int>(channels_.size()); }

  // Starts a voice from the beginning; a music channel first stops all other music.
  void Play(int index, bool loop);
  void Stop(int index);
  void StopAll();
  bool IsPlaying(int index);

  void SetMasterMb(double millibels);
  double MasterMb() const { return masterMb_; }
  // The playback speed of music, 0.01..100; the notes keep their pitch.
  void SetTempo(double tempo);
  double Tempo() const { return tempo_; }

  // Adds nothing to `out`: it writes the whole mix of `frames` stereo frames.
  void Render(float* out, int frames);

 private:
  void RenderChannel(CMixChannel& channel, float* out, int frames);

  std::vector<std::unique_ptr<CMixChannel>> channels_;
  std::vector<float> scratch_;
  double masterMb_ = 0;
  double tempo_ = 1;
};

}  // namespace vrun
