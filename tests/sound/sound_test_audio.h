// Test audio built in code: WAV bytes of a sine tone, a tiny standard MIDI file, the level of
// a stretch of rendered audio, and a sound system pulled by a virtual clock that keeps what
// it played.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "resources/sound.h"
#include "sound/sound_system.h"

namespace vrun::testing {

inline void PutLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

inline void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A 16-bit PCM WAV of a sine tone, the same on every channel.
inline Bytes ToneWav(double frequency, double seconds, double amplitude, int rate = 44100,
                     int channels = 1) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataBytes = frames * 2 * static_cast<std::uint32_t>(channels);
  Bytes out;
  PutTag(out, "RIFF");
  PutLe(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<std::uint32_t>(channels), 2);
  PutLe(out, static_cast<std::uint32_t>(rate), 4);
  PutLe(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
  PutLe(out, static_cast<std::uint32_t>(channels * 2), 2);
  PutLe(out, 16, 2);
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double value = amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate);
    const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
    for (int c = 0; c < channels; ++c)
      PutLe(out, static_cast<std::uint16_t>(sample), 2);
  }
  return out;
}

// One half-second middle C on a piano, as a format 0 standard MIDI file.
inline Bytes TinyMidi() {
  Bytes track = {0x00, 0xC0, 0x00,         // program: piano
                 0x00, 0x90, 0x3C, 0x64,   // note on, middle C
                 0x60, 0x80, 0x3C, 0x40,   // a quarter note later, note off
                 0x00, 0xFF, 0x2F, 0x00};  // end of track
  Bytes out;
  PutTag(out, "MThd");
  out.insert(out.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60});
  PutTag(out, "MTrk");
  out.insert(out.end(), {0, 0, 0, static_cast<std::uint8_t>(track.size())});
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

// The root mean square of one channel (0 left, 1 right) over frames [from, to).
inline double Rms(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to) {
  to = std::min(to, stereo.size() / 2);
  if (to <= from) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double v = stereo[2 * i + static_cast<std::size_t>(channel)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

inline std::size_t FramesAt(double milliseconds) {
  return static_cast<std::size_t>(milliseconds * 44.1);
}

// The root mean square of a full-scale sine of amplitude a is a / sqrt 2.
inline double ToneRms(double amplitude) {
  return amplitude / std::numbers::sqrt2;
}

// A sound system over a table (its own when none is given), pulled by a virtual clock,
// keeping what it plays.
class SoundRig {
 public:
  explicit SoundRig(SoundTable* table = nullptr, std::string temporaryFolder = {})
      : table_(table != nullptr ? table : &ownTable_), system(*table_, std::move(temporaryFolder)) {
    EXPECT_TRUE(system.Start(CreatePacedAudioDevice(clock)));
    system.Capture(true);
  }

  std::int32_t Add(std::int32_t kind, Bytes data, std::string fileType = ".wav") {
    CSound sound;
    sound.kind = kind;
    sound.fileType = std::move(fileType);
    sound.data = std::move(data);
    return table_->Add(kSoundNamePrefix, std::move(sound));
  }

  // Lets `milliseconds` of time pass and renders it.
  void Advance(double milliseconds) {
    clock.Advance(static_cast<std::int64_t>(milliseconds * 1000));
    system.CatchUp();
  }
  const std::vector<float>& Played() const { return system.Captured(); }
  double Level(int channel, double fromMs, double toMs) const {
    return Rms(Played(), channel, FramesAt(fromMs), FramesAt(toMs));
  }

 private:
  SoundTable ownTable_;
  SoundTable* table_;

 public:
  CVirtualClock clock;
  CSoundSystem system;
};

}  // namespace vrun::testing
