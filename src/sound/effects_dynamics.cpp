// The effects that shape level and tone: gargle (amplitude modulation), the peaking equalizer
// and the distortion; and the factory and setters of every effect.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/effect_units.h"

namespace vrun {

void CGargle::SetParams(const GargleParams& params) {
  params_.rate = ClampParam(params.rate, 1, 1000);
  params_.wave = ClampParam(params.wave, 0, 1);
}

void CGargle::Process(float* interleaved, int frames) {
  const double step = params_.rate / kEffectRate;
  for (int i = 0; i < frames; ++i) {
    // A triangle or a square from 0 to 1 and back.
    const double level =
        params_.wave == 1 ? (phase_ < 0.5 ? 1.0 : 0.0) : 1 - 2 * std::abs(phase_ - 0.5);
    interleaved[2 * i] = static_cast<float>(interleaved[2 * i] * level);
    interleaved[2 * i + 1] = static_cast<float>(interleaved[2 * i + 1] * level);
    phase_ += step;
    if (phase_ >= 1) phase_ -= 1;
  }
}

void CEqualizer::SetParams(const EqualizerParams& params) {
  params_.center = ClampParam(params.center, 80.0, 16000.0);
  params_.bandwidth = ClampParam(params.bandwidth, 1.0, 36.0);
  params_.gain = ClampParam(params.gain, -15.0, 15.0);
  flat_ = params_.gain == 0;
  // A peaking filter with the bandwidth in octaves.
  const double a = std::pow(10.0, params_.gain / 40);
  const double w0 = 2 * std::numbers::pi * params_.center / kEffectRate;
  const double octaves = params_.bandwidth / 12;
  const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * octaves * w0 / std::sin(w0));
  const double a0 = 1 + alpha / a;
  b0_ = (1 + alpha * a) / a0;
  b1_ = -2 * std::cos(w0) / a0;
  b2_ = (1 - alpha * a) / a0;
  a1_ = b1_;
  a2_ = (1 - alpha / a) / a0;
}

void CEqualizer::Process(float* interleaved, int frames) {
  if (frames <= 0) return;
  if (flat_) {
    // Its output is its input; the state still follows, for when the gain changes.
    const Double2 last{interleaved[2 * frames - 2], interleaved[2 * frames - 1]};
    const Double2 before =
        frames >= 2 ? Double2{interleaved[2 * frames - 4], interleaved[2 * frames - 3]} : x1_;
    x1_ = y1_ = last;
    x2_ = y2_ = before;
    return;
  }
  // Both sides at once, two frames a turn: the second frame's output is written out in terms
  // of the outputs before the pair, so each turn waits on the previous one only once.
  const double twoBack1 = a1_ * a1_ - a2_;
  const double twoBack2 = a1_ * a2_;
  int i = 0;
  for (; i + 2 <= frames; i += 2) {
    const Double2 x{interleaved[2 * i], interleaved[2 * i + 1]};
    const Double2 next{interleaved[2 * i + 2], interleaved[2 * i + 3]};
    const Double2 fed = b0_ * x + b1_ * x1_ + b2_ * x2_;
    const Double2 nextFed = b0_ * next + b1_ * x + b2_ * x1_;
    const Double2 y = (fed - a2_ * y2_) - a1_ * y1_;
    const Double2 nextY = (nextFed - a1_ * fed + twoBack2 * y2_) + twoBack1 * y1_;
    x2_ = x;
    x1_ = next;
    y2_ = y;
    y1_ = nextY;
    interleaved[2 * i] = static_cast<float>(y[0]);
    interleaved[2 * i + 1] = static_cast<float>(y[1]);
    interleaved[2 * i + 2] = static_cast<float>(nextY[0]);
    interleaved[2 * i + 3] = static_cast<float>(nextY[1]);
  }
  for (; i < frames; ++i) {
    const Double2 x{interleaved[2 * i], interleaved[2 * i + 1]};
    const Double2 y = (b0_ * x + b1_ * x1_ + b2_ * x2_ - a2_ * y2_) - a1_ * y1_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    interleaved[2 * i] = static_cast<float>(y[0]);
    interleaved[2 * i + 1] = static_cast<float>(y[1]);
  }
}

void CDistortion::Process(float* interleaved, int frames) {
  // A soft clipper driven hard, then brought back down (-18 dB, the usual default gain).
  constexpr double kDrive = 8;
  const double gain = std::pow(10.0, -18.0 / 20) * 4;
  for (int i = 0; i < frames * 2; ++i)
    interleaved[i] = static_cast<float>(std::tanh(interleaved[i] * kDrive) * gain);
}

std::unique_ptr<CEffect> MakeEffect(EffectBit bit) {
  switch (bit) {
    case kEffectChorus:
    case kEffectFlanger:
      return std::make_unique<CModulation>(bit);
    case kEffectEcho:
      return std::make_unique<CEcho>();
    case kEffectGargle:
      return std::make_unique<CGargle>();
    case kEffectReverb:
    case kEffectEnvironmentalReverb:
      return std::make_unique<CReverb>(bit);
    case kEffectCompressor:
      return std::make_unique<CCompressor>();
    case kEffectEqualizer:
      return std::make_unique<CEqualizer>();
    case kEffectDistortion:
      return std::make_unique<CDistortion>();
  }
  return nullptr;
}

void SetModulationParams(CEffect& effect, const ModulationParams& params) {
  if (auto* unit = dynamic_cast<CModulation*>(&effect)) unit->SetParams(params);
}
void SetEchoParams(CEffect& effect, const EchoParams& params) {
  if (auto* unit = dynamic_cast<CEcho*>(&effect)) unit->SetParams(params);
}
void SetGargleParams(CEffect& effect, const GargleParams& params) {
  if (auto* unit = dynamic_cast<CGargle*>(&effect)) unit->SetParams(params);
}
void SetReverbParams(CEffect& effect, const ReverbParams& params) {
  if (auto* unit = dynamic_cast<CReverb*>(&effect)) unit->SetParams(params);
}
void SetCompressorParams(CEffect& effect, const CompressorParams& params) {
  if (auto* unit = dynamic_cast<CCompressor*>(&effect)) unit->SetParams(params);
}
void SetEqualizerParams(CEffect& effect, const EqualizerParams& params) {
  if (auto* unit = dynamic_cast<CEqualizer*>(&effect)) unit->SetParams(params);
}

}  // namespace vrun
