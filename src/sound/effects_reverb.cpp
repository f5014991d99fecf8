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
  const Float4 keep = Splat4(damping_);
  const Float4 take = Splat4(1 - damping_);
  // Each side on its own, its four combs side by side in one vector; in runs of frames within
  // which no comb or all-pass comes round to its start.
  for (int c = 0; c < 2; ++c) {
    auto& combs = combs_[c];
    auto& passes = allPasses_[c];
    Float4 filtered{combs[0].filtered, combs[1].filtered, combs[2].filtered, combs[3].filtered};
    const Float4 feedback{combs[0].feedback, combs[1].feedback, combs[2].feedback,
                          combs[3].feedback};
    for (int done = 0; done < frames;) {
      std::size_t run = static_cast<std::size_t>(frames - done);
      for (const Comb& comb : combs)
        run = std::min(run, comb.buffer.size() - comb.index);
      for (const AllPass& pass : passes)
        run = std::min(run, pass.buffer.size() - pass.index);
      float* comb0 = combs[0].buffer.data() + combs[0].index;
      float* comb1 = combs[1].buffer.data() + combs[1].index;
      float* comb2 = combs[2].buffer.data() + combs[2].index;
      float* comb3 = combs[3].buffer.data() + combs[3].index;
      float* pass0 = passes[0].buffer.data() + passes[0].index;
      float* pass1 = passes[1].buffer.data() + passes[1].index;
      float* samples = interleaved + 2 * done + c;
      for (std::size_t i = 0; i < run; ++i) {
        const float in = samples[2 * i] * input;
        const Float4 out{comb0[i], comb1[i], comb2[i], comb3[i]};
        filtered = out * take + filtered * keep;
        const Float4 next = in * kCombInputScale + filtered * feedback;
        comb0[i] = next[0];
        comb1[i] = next[1];
        comb2[i] = next[2];
        comb3[i] = next[3];
        float tail = out[0] + out[1] + out[2] + out[3];
        const float delayed0 = pass0[i];
        pass0[i] = tail + delayed0 * kAllPassFeedback;
        tail = delayed0 - tail;
        const float delayed1 = pass1[i];
        pass1[i] = tail + delayed1 * kAllPassFeedback;
        tail = delayed1 - tail;
        samples[2 * i] = in + tail * mix;
      }
      for (Comb& comb : combs)
        comb.index = comb.index + run == comb.buffer.size() ? 0 : comb.index + run;
      for (AllPass& pass : passes)
        pass.index = pass.index + run == pass.buffer.size() ? 0 : pass.index + run;
      done += static_cast<int>(run);
    }
    for (std::size_t k = 0; k < 4; ++k)
      combs[k].filtered = filtered[k];
  }
}

}  // namespace vrun
