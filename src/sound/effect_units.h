// The concrete effects behind CEffect, shared by their implementation files and the factory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/effects.h"

namespace vrun {

inline constexpr double kEffectRate = 44100;

// A parameter within its range; a value that is not a number takes the range's low end.
inline double ClampParam(double value, double low, double high) {
  return value >= low ? (value <= high ? value : high) : low;
}
inline std::int32_t ClampParam(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// A circular delay line of one channel, read at a fractional distance.
class CDelayLine {
 public:
  void Resize(std::size_t samples);
  std::size_t Size() const { return buffer_.size(); }
  void Push(float sample);
  // The sample `delay` samples back (1 is the last pushed), linearly interpolated.
  float Read(double delay) const;
  // The same for a whole number of samples, without interpolating.
  float ReadWhole(double delay) const { return ReadAt(WholeDelay(delay)); }
  // A delay kept within the line, in whole samples, for ReadAt.
  std::size_t WholeDelay(double delay) const;
  float ReadAt(std::size_t whole) const {
    return buffer_[head_ >= whole ? head_ - whole : head_ + buffer_.size() - whole];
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
  std::array<float, 2> last_{};
  double phase_ = 0;  // of the left channel's swing, 0..1
};

class CEcho : public CEffect {
 public:
  CEcho();
  void SetParams(const EchoParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  EchoParams params_;
  std::array<CDelayLine, 2> lines_;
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
  CCompressor();
  void SetParams(const CompressorParams& params);
  void Process(float* interleaved, int frames) override;

 private:
  CompressorParams params_;
  std::array<CDelayLine, 2> lines_;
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
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  std::array<std::array<double, 4>, 2> state_{};  // x1, x2, y1, y2 per channel
};

class CDistortion : public CEffect {
 public:
  CDistortion() : CEffect(kEffectDistortion) {}
  void Process(float* interleaved, int frames) override;
};

}  // namespace vrun
