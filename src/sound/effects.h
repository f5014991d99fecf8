// The effects of a sound's chain, our own DSP on 44.1 kHz interleaved stereo: chorus, echo,
// flanger, gargle, equalizer, reverb, compressor, distortion and an environmental reverb.
// Parameters are in the units the game functions pass (percent, milliseconds, hertz, decibels)
// and are clamped to each effect's range when set; the defaults are those of the effects the
// games were made for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vrun {

// The effect bits of a sound (se_chorus .. se_equalizer; 128 and 256 select the distortion and
// the environmental reverb).
enum EffectBit : std::int32_t {
  kEffectChorus = 1,
  kEffectEcho = 2,
  kEffectFlanger = 4,
  kEffectGargle = 8,
  kEffectReverb = 16,
  kEffectCompressor = 32,
  kEffectEqualizer = 64,
  kEffectDistortion = 128,
  kEffectEnvironmentalReverb = 256,
};

// Chorus and flanger share their parameters; only ranges and defaults differ.
struct ModulationParams {
  double wetDry = 50;      // percent of the processed signal
  double depth = 10;       // percent by which the delay swings
  double feedback = 25;    // percent, -99..99
  double frequency = 1.1;  // of the swing, 0..10 Hz
  std::int32_t wave = 1;   // 0 triangle, 1 sine
  double delay = 16;       // milliseconds
  std::int32_t phase = 3;  // right against left: 0..4 for -180, -90, 0, 90, 180 degrees
};
ModulationParams DefaultChorus();
ModulationParams DefaultFlanger();

struct EchoParams {
  double wetDry = 50;
  double feedback = 50;    // percent, 0..100
  double leftDelay = 500;  // milliseconds, 1..2000
  double rightDelay = 500;
  std::int32_t panDelay = 0;  // 1: each echo changes sides
};

struct GargleParams {
  std::int32_t rate = 20;  // Hz, 1..1000
  std::int32_t wave = 0;   // 0 triangle, 1 square
};

struct ReverbParams {
  double inputGain = 0;      // dB, -96..0
  double mix = 0;            // dB of the reverberation, -96..0
  double time = 1000;        // milliseconds, 0.001..3000
  double highRatio = 0.001;  // high-frequency decay against the whole, 0.001..0.999
};

struct CompressorParams {
  double gain = 0;         // dB after compression, -60..60
  double attack = 10;      // milliseconds, 0.01..500
  double release = 200;    // milliseconds, 50..3000
  double threshold = -20;  // dB, -60..0
  double ratio = 3;        // 1..100
  double predelay = 4;     // milliseconds the signal waits for its gain, 0..4
};

struct EqualizerParams {
  double center = 8000;   // Hz, 80..16000
  double bandwidth = 12;  // semitones, 1..36
  double gain = 0;        // dB, -15..15
};

class CEffect {
 public:
  explicit CEffect(EffectBit bit) : bit_(bit) {}
  virtual ~CEffect() = default;
  EffectBit Bit() const { return bit_; }
  virtual void Process(float* interleaved, int frames) = 0;

 private:
  EffectBit bit_;
};

std::unique_ptr<CEffect> MakeEffect(EffectBit bit);

// Parameter setters of the effect kinds; each clamps to the kind's range.
void SetModulationParams(CEffect& effect, const ModulationParams& params);  // chorus, flanger
void SetEchoParams(CEffect& effect, const EchoParams& params);
void SetGargleParams(CEffect& effect, const GargleParams& params);
void SetReverbParams(CEffect& effect, const ReverbParams& params);
void SetCompressorParams(CEffect& effect, const CompressorParams& params);
void SetEqualizerParams(CEffect& effect, const EqualizerParams& params);

// The serial chain of a sound: each selected effect once, in the fixed order.
class CEffectChain {
 public:
  // Replaces the chain (0 removes every effect); unknown bits are ignored.
  void Set(std::int32_t bits);
  std::int32_t Bits() const { return bits_; }
  bool Empty() const { return effects_.empty(); }
  // The first effect of that kind, or none.
  CEffect* Find(EffectBit bit);
  void Process(float* interleaved, int frames);

 private:
  std::int32_t bits_ = 0;
  std::vector<std::unique_ptr<CEffect>> effects_;
};

}  // namespace vrun
