// The effects that shape level and tone: gargle (amplitude modulation), compressor, the
// peaking equalizer and the distortion; and the factory and setters of every effect.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/effect_units.h"

namespace vrun {

namespace {

constexpr double kMaxPredelayMs = 4;
constexpr double kSilenceDb = -120;

double GainToDecibels(double gain) {
  return gain > 0 ? 20 * std::log10(gain) : kSilenceDb;
}

// The coefficient of a one-pole follower that covers most of the way in `milliseconds`.
double FollowerCoefficient(double milliseconds) {
  return std::exp(-1.0 / (milliseconds / 1000 * kEffectRate));
}

}  // namespace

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

CCompressor::CCompressor() : CEffect(kEffectCompressor) {
  for (auto& line : lines_)
    line.Resize(static_cast<std::size_t>(kMaxPredelayMs * kEffectRate / 1000) + 4);
}

void CCompressor::SetParams(const CompressorParams& params) {
  params_.gain = ClampParam(params.gain, -60.0, 60.0);
  params_.attack = ClampParam(params.attack, 0.01, 500.0);
  params_.release = ClampParam(params.release, 50.0, 3000.0);
  params_.threshold = ClampParam(params.threshold, -60.0, 0.0);
  params_.ratio = ClampParam(params.ratio, 1.0, 100.0);
  params_.predelay = ClampParam(params.predelay, 0.0, kMaxPredelayMs);
}

void CCompressor::Process(float* interleaved, int frames) {
  // The gain follows the envelope closely enough when it is worked out every few samples and
  // moved in a straight line between; the logarithms are the costly part.
  constexpr int kGainStep = 16;
  const double attack = FollowerCoefficient(params_.attack);
  const double release = FollowerCoefficient(params_.release);
  const std::size_t delay =
      lines_[0].WholeDelay(1 + std::round(params_.predelay * kEffectRate / 1000));
  const double slope = 1 - 1 / params_.ratio;
  for (int start = 0; start < frames; start += kGainStep) {
    const int end = std::min(frames, start + kGainStep);
    // The level is taken before the delay, so the gain is ready when the sound arrives.
    for (int i = start; i < end; ++i) {
      const double peak = std::max(std::abs(interleaved[2 * i]), std::abs(interleaved[2 * i + 1]));
      const double coefficient = peak > envelope_ ? attack : release;
      envelope_ = peak + (envelope_ - peak) * coefficient;
    }
    const double over = GainToDecibels(envelope_) - params_.threshold;
    const double reduction = over > 0 ? -over * slope : 0;
    const double target = std::pow(10.0, (reduction + params_.gain) / 20);
    const double step = (target - gain_) / (end - start);
    for (int i = start; i < end; ++i) {
      gain_ += step;
      float& left = interleaved[2 * i];
      float& right = interleaved[2 * i + 1];
      lines_[0].Push(left);
      lines_[1].Push(right);
      left = static_cast<float>(lines_[0].ReadAt(delay) * gain_);
      right = static_cast<float>(lines_[1].ReadAt(delay) * gain_);
    }
  }
}

void CEqualizer::SetParams(const EqualizerParams& params) {
  params_.center = ClampParam(params.center, 80.0, 16000.0);
  params_.bandwidth = ClampParam(params.bandwidth, 1.0, 36.0);
  params_.gain = ClampParam(params.gain, -15.0, 15.0);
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
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      auto& s = state_[c];
      const double x = interleaved[2 * i + c];
      const double y = b0_ * x + b1_ * s[0] + b2_ * s[1] - a1_ * s[2] - a2_ * s[3];
      s = {x, s[0], y, s[2]};
      interleaved[2 * i + c] = static_cast<float>(y);
    }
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
