// Standard MIDI files rendered to samples by FluidSynth with the General MIDI sound font, with
// no audio driver: the player is driven by the samples the synthesizer writes. One synthesizer
// is kept for the program and reset between files, as loading the sound font is the slow part.
#include <fluidsynth.h>

#include <array>
#include <mutex>

#include "platform/audio_device.h"
#include "sound/decoded_audio.h"

namespace vrun {

namespace {

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                       "/usr/share/sounds/sf2/default-GM.sf2"};
constexpr int kBlockFrames = 1024;
// Notes still sounding when the file ends fade out over this tail.
constexpr int kTailSeconds = 1;

class CMidiSynth {
 public:
  CMidiSynth() {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
    settings_ = new_fluid_settings();
    if (settings_ == nullptr) return;
    fluid_settings_setnum(settings_, "synth.sample-rate", kAudioSampleRate);
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid_settings_setint(settings_, "synth.reverb.active", 1);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) return;
    for (const char* path : kSoundFonts) {
      if (fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED) {
        loaded_ = true;
        break;
      }
    }
  }
  ~CMidiSynth() {
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
  }
  CMidiSynth(const CMidiSynth&) = delete;
  CMidiSynth& operator=(const CMidiSynth&) = delete;

  std::optional<CDecodedAudio> Render(std::span<const std::uint8_t> bytes) {
    if (!loaded_) return std::nullopt;
    fluid_synth_system_reset(synth_);
    fluid_player_t* player = new_fluid_player(synth_);
    if (player == nullptr) return std::nullopt;
    std::optional<CDecodedAudio> result;
    if (fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
      CDecodedAudio audio;
      audio.sampleRate = kAudioSampleRate;
      audio.midi = true;
      const std::int64_t limit = kMaxDecodedSeconds * kAudioSampleRate;
      while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && audio.Frames() < limit)
        WriteBlock(audio);
      fluid_player_stop(player);
      fluid_synth_all_notes_off(synth_, -1);
      for (int i = 0; i < kTailSeconds * kAudioSampleRate / kBlockFrames; ++i)
        WriteBlock(audio);
      result = std::move(audio);
    }
    delete_fluid_player(player);
    return result;
  }

 private:
  void WriteBlock(CDecodedAudio& audio) {
    std::array<float, kBlockFrames> left{};
    std::array<float, kBlockFrames> right{};
    fluid_synth_write_float(synth_, kBlockFrames, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < kBlockFrames; ++i) {
      audio.samples.push_back(left[i]);
      audio.samples.push_back(right[i]);
    }
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  bool loaded_ = false;
};

}  // namespace

std::optional<CDecodedAudio> RenderMidi(std::span<const std::uint8_t> bytes) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static CMidiSynth synth;
  return synth.Render(bytes);
}

}  // namespace vrun
