// Reverberation: per channel four damped feedback combs in parallel, then two all-passes; the
// combs' feedback makes the tail fall by 60 dB over the reverb time. The dry signal passes,
// the tail is added at the mix level.
#include <algorithm>
#include <cmath>

#include "sound/effect_units.h"

namespace vrun {

namespace {

// Comb and all-pass lengths in samples at 44.1 kHz; the right channel's are a little longer
// so that the two sides do not ring alike.
constexpr std::size_t kCombLengths[] = {1116, 1188, 1277, 1356};
constexpr std::size_t kAllPassLengths[] = {556, 441};
constexpr std::size_t kStereoSpread = 23;
constexpr float kAllPassFeedback = 0.5f;
constexpr float kCombInputScale = 0.25f;

double DecibelsToGain(double decibels) {
  return std::pow(10.0, decibels / 20);
}

}  // namespace

CReverb::CReverb(EffectBit bit) : CEffect(bit) {
  for (int c = 0; c < 2; ++c) {
    for (std::size_t i = 0; i < 4; ++i)
      combs_[c][i].buffer.assign(kCombLengths[i] + c * kStereoSpread, 0.0f);
    for (std::size_t i = 0; i < 2; ++i)
      allPasses_[c][i].buffer.assign(kAllPassLengths[i] + c * kStereoSpread, 0.0f);
  }
  ReverbParams params;
  // The environmental reverb starts as a medium room: a shorter tail, darker, quieter.
  if (bit == kEffectEnvironmentalReverb) {
    params.time = 1490;
    params.mix = -6;
    params.highRatio = 0.5;
  }
  SetParams(params);
}

void CReverb::SetParams(const ReverbParams& params) {
  params_.inputGain = ClampParam(params.inputGain, -96.0, 0.0);
  params_.mix = ClampParam(params.mix, -96.0, 0.0);
  params_.time = ClampParam(params.time, 0.001, 3000.0);
  params_.highRatio = ClampParam(params.highRatio, 0.001, 0.999);
  Configure();
}

void CReverb::Configure() {
  for (auto& channel : combs_) {
    for (Comb& comb : channel) {
      const double seconds = static_cast<double>(comb.buffer.size()) / kEffectRate;
      comb.feedback = static_cast<float>(std::pow(10.0, -3 * seconds / (params_.time / 1000)));
    }
  }
  // A small ratio lets high frequencies die much faster than the whole tail.
  damping_ = static_cast<float>(0.05 + 0.45 * (1 - params_.highRatio));
}

void CReverb::Process(float* interleaved, int frames) {
  const auto input = static_cast<float>(DecibelsToGain(params_.inputGain));
  const auto mix = static_cast<float>(DecibelsToGain(params_.mix));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      float& sample = interleaved[2 * i + c];
      const float in = sample * input;
      float tail = 0;
      for (Comb& comb : combs_[c]) {
        const float out = comb.buffer[comb.index];
        comb.filtered = out * (1 - damping_) + comb.filtered * damping_;
        comb.buffer[comb.index] = in * kCombInputScale + comb.filtered * comb.feedback;
        if (++comb.index == comb.buffer.size()) comb.index = 0;
        tail += out;
      }
      for (AllPass& pass : allPasses_[c]) {
        const float delayed = pass.buffer[pass.index];
        pass.buffer[pass.index] = tail + delayed * kAllPassFeedback;
        if (++pass.index == pass.buffer.size()) pass.index = 0;
        tail = delayed - tail;
      }
      sample = in + tail * mix;
    }
  }
}

}  // namespace vrun
