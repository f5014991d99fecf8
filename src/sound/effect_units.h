// The concrete effects behind CEffect, shared by their implementation files and the factory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/effects.h"
#include "sound/sample_vectors.h"

namespace vrun {

inline constexpr double kEffectRate = 44100;

// A parameter within its range; a value that is not a number takes the range's low end.
inline double ClampParam(double value, double low, double high) {
  return value >= low ? (value <= high ? value : high) : low;
}
inline std::int32_t ClampParam(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// A circular delay line of one channel, read at a fractional distance; inline, as the chorus
// and the flanger read and push it for every sample.
class CDelayLine {
 public:
  void Resize(std::size_t samples);
  void Push(float sample) {
    buffer_[head_] = sample;
    head_ = head_ + 1 == buffer_.size() ? 0 : head_ + 1;
  }
  // The sample `delay` samples back (1 is the last pushed), linearly interpolated.
  float Read(double delay) const {
    const std::size_t size = buffer_.size();
    delay = delay >= 1.0 ? (delay <= static_cast<double>(size - 1) ? delay : size - 1.0) : 1.0;
    const auto whole = static_cast<std::size_t>(delay);
    const auto fraction = static_cast<float>(delay - static_cast<double>(whole));
    // Wrapping by comparison: this runs for every sample of every delay effect.
    const std::size_t a = head_ >= whole ? head_ - whole : head_ + size - whole;
    const std::size_t b = a == 0 ? size - 1 : a - 1;
    return buffer_[a] + (buffer_[b] - buffer_[a]) * fraction;
  }

 private:
  std::vector<float> buffer_;
  std::size_t head_ = 0;
};

class CModulation : public CEffect {
 public:
  explicit CModulation(EffectBit bit);
  void SetParams(const ModulationParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  ModulationParams params_;
  std::array<CDelayLine, 2> lines_;
  double phase_ = 0;  // of the left channel's swing, 0..1
};

class CEcho : public CEffect {
 public:
  CEcho();
  void SetParams(const EchoParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  // Frames whose reads and writes stay within the line without wrapping, echo-side delays
  // `left` and `right`; the line `ahead` frames on is asked into the cache for the next block.
  void ProcessSpan(float* interleaved, std::size_t frames, std::size_t left, std::size_t right,
                   std::size_t ahead);

  EchoParams params_;
  // What goes back into the echo, interleaved stereo: lineFrames_ frames, the next written at
  // head_. Both sides move together, so a block is a few contiguous runs.
  std::vector<float> line_;
  std::size_t lineFrames_ = 0;
  std::size_t head_ = 0;
};

class CGargle : public CEffect {
 public:
  CGargle() : CEffect(kEffectGargle) {}
  void SetParams(const GargleParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  GargleParams params_;
  double phase_ = 0;
};

class CReverb : public CEffect {
 public:
  explicit CReverb(EffectBit bit);
  void SetParams(const ReverbParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float feedback = 0;
    float filtered = 0;
  };
  struct AllPass {
    std::vector<float> buffer;
    std::size_t index = 0;
  };
  void Configure();

  ReverbParams params_;
  std::array<std::array<Comb, 4>, 2> combs_;
  std::array<std::array<AllPass, 2>, 2> allPasses_;
  float damping_ = 0;
};

class CCompressor : public CEffect {
 public:
  // The longest wait of the signal for its gain, in frames (4 ms).
  static constexpr int kMaxDelayFrames = 176;
  // Frames handled at a time.
  static constexpr int kChunkFrames = 256;
  // The ring of sound waiting for its gain: room for the longest wait and a chunk.
  static constexpr std::size_t kWaitFrames = 512;
  static_assert(kWaitFrames >= kMaxDelayFrames + kChunkFrames);
  // Frames per step of the envelope, over which the gain moves in a straight line to the value
  // the envelope then calls for.
  static constexpr int kGainStep = 32;

  CCompressor();
  void SetParams(const CompressorParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  void ProcessChunk(float* interleaved, int frames);
  // The envelope moved on over a step of frames: their levels (each twice), the loudest and the
  // sum; `before` is the envelope a step earlier.
  double Follow(double envelope, double before, const float* levels, int frames, double peak,
                double sum) const;
  // The gain an envelope calls for, make-up gain included.
  double TargetGain(double envelope) const;

  CompressorParams params_;
  double thresholdGain_ = 0;  // the threshold as a plain gain
  double makeUpGain_ = 1;
  double slope_ = 0;
  double attackRate_ = 0;  // 1 / the attack time in samples
  double releaseRate_ = 0;
  double attackStep_ = 0;     // the follower's coefficient over a whole gain step
  double attackWeight_ = 0;   // how far each frame of a whole step moves the envelope
  double releaseWeight_ = 0;  //   towards its level, rising and falling
  bool fastAttack_ = false;   // an attack too short to sum frame by frame over a step
  int delayFrames_ = 0;
  // Interleaved stereo, the next chunk written from head_ on.
  std::vector<float> waiting_;
  std::size_t head_ = 0;
  double envelope_ = 0;
  double gain_ = 1;
};

class CEqualizer : public CEffect {
 public:
  CEqualizer() : CEffect(kEffectEqualizer) { SetParams({}); }
  void SetParams(const EqualizerParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  EqualizerParams params_;
  bool flat_ = true;  // at 0 dB the filter passes the signal unchanged
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  // The last two inputs and outputs, left and right side by side.
  Double2 x1_{}, x2_{}, y1_{}, y2_{};
};

class CDistortion : public CEffect {
 public:
  CDistortion() : CEffect(kEffectDistortion) {}
  void Process(float* interleaved, int frames) override;
};

}  // namespace vrun
