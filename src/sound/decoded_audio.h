// Decoding a sound file's bytes into samples the mixer plays: WAV, OGG, FLAC and the other
// formats of libsndfile, MP3 (libsndfile, else libmpg123) and standard MIDI files (rendered by
// the MIDI renderer). Every result is interleaved stereo float at the file's own rate.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vrun {

// The longest sound decoded; the rest of a longer file is dropped rather than taking the
// machine's memory.
inline constexpr std::int64_t kMaxDecodedSeconds = 600;

struct CDecodedAudio {
  int sampleRate = 44100;
  std::vector<float> samples;  // interleaved left, right
  bool midi = false;
  std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};

using SharedAudio = std::shared_ptr<const CDecodedAudio>;

// True when the bytes start a standard MIDI file.
bool IsMidiData(std::span<const std::uint8_t> bytes);

// None when no decoder understands the bytes.
std::optional<CDecodedAudio> DecodeAudio(std::span<const std::uint8_t> bytes);

// Each decoder on its own, for DecodeAudio and the tests.
std::optional<CDecodedAudio> DecodeWithSndfile(std::span<const std::uint8_t> bytes);
std::optional<CDecodedAudio> DecodeWithMpg123(std::span<const std::uint8_t> bytes);
std::optional<CDecodedAudio> RenderMidi(std::span<const std::uint8_t> bytes);

}  // namespace vrun
