// The delay-based effects: chorus and flanger (a delay swung by a slow wave) and echo.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/effect_units.h"

namespace vrun {

namespace {

constexpr double kMaxModulationMs = 60;
constexpr double kMaxEchoMs = 2000;

std::size_t SamplesFor(double milliseconds) {
  return static_cast<std::size_t>(milliseconds * kEffectRate / 1000) + 4;
}

// The swing's wave at phase 0..1: a sine or a triangle, both from -1 to 1.
double Wave(std::int32_t wave, double phase) {
  if (wave == 0) return 1 - 4 * std::abs(phase - std::floor(phase + 0.5));
  return std::sin(2 * std::numbers::pi * phase);
}

}  // namespace

void CDelayLine::Resize(std::size_t samples) {
  buffer_.assign(std::max<std::size_t>(samples, 2), 0.0f);
  head_ = 0;
}

void CDelayLine::Push(float sample) {
  buffer_[head_] = sample;
  head_ = head_ + 1 == buffer_.size() ? 0 : head_ + 1;
}

float CDelayLine::Read(double delay) const {
  const std::size_t size = buffer_.size();
  delay = std::clamp(delay, 1.0, static_cast<double>(size - 1));
  const auto whole = static_cast<std::size_t>(delay);
  const auto fraction = static_cast<float>(delay - static_cast<double>(whole));
  // Wrapping by comparison: this runs for every sample of every delay effect.
  const std::size_t a = head_ >= whole ? head_ - whole : head_ + size - whole;
  const std::size_t b = a == 0 ? size - 1 : a - 1;
  return buffer_[a] + (buffer_[b] - buffer_[a]) * fraction;
}

std::size_t CDelayLine::WholeDelay(double delay) const {
  return static_cast<std::size_t>(std::clamp(delay, 1.0, static_cast<double>(buffer_.size() - 1)));
}

ModulationParams DefaultChorus() {
  return {};
}

ModulationParams DefaultFlanger() {
  ModulationParams params;
  params.depth = 100;
  params.feedback = -50;
  params.frequency = 0.25;
  params.delay = 2;
  params.phase = 2;
  return params;
}

CModulation::CModulation(EffectBit bit) : CEffect(bit) {
  for (auto& line : lines_)
    line.Resize(SamplesFor(kMaxModulationMs));
  SetParams(bit == kEffectFlanger ? DefaultFlanger() : DefaultChorus());
}

void CModulation::SetParams(const ModulationParams& params) {
  const double maxDelay = Bit() == kEffectFlanger ? 4 : 20;
  params_.wetDry = ClampParam(params.wetDry, 0.0, 100.0);
  params_.depth = ClampParam(params.depth, 0.0, 100.0);
  params_.feedback = ClampParam(params.feedback, -99.0, 99.0);
  params_.frequency = ClampParam(params.frequency, 0.0, 10.0);
  params_.wave = ClampParam(params.wave, 0, 1);
  params_.delay = ClampParam(params.delay, 0.0, maxDelay);
  params_.phase = ClampParam(params.phase, 0, 4);
}

void CModulation::Process(float* interleaved, int frames) {
  const double wet = params_.wetDry / 100;
  const double feedback = params_.feedback / 100;
  const double depth = params_.depth / 100;
  const double base = params_.delay * kEffectRate / 1000;
  const double step = params_.frequency / kEffectRate;
  const double rightOffset = (params_.phase - 2) * 0.25;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const double swing = Wave(params_.wave, phase_ + (c == 1 ? rightOffset : 0));
      // The delay swings between base x (1 - depth) and base x (1 + depth), never below a
      // sample.
      const double delay = 1 + base * (1 + depth * swing);
      float& sample = interleaved[2 * i + c];
      const float delayed = lines_[c].Read(delay);
      lines_[c].Push(static_cast<float>(sample + feedback * delayed));
      sample = static_cast<float>(sample * (1 - wet) + delayed * wet);
    }
    phase_ += step;
    if (phase_ >= 1) phase_ -= 1;
  }
}

CEcho::CEcho() : CEffect(kEffectEcho) {
  SetParams(params_);
}

void CEcho::SetParams(const EchoParams& params) {
  params_.wetDry = ClampParam(params.wetDry, 0.0, 100.0);
  params_.feedback = ClampParam(params.feedback, 0.0, 100.0);
  params_.leftDelay = ClampParam(params.leftDelay, 1.0, kMaxEchoMs);
  params_.rightDelay = ClampParam(params.rightDelay, 1.0, kMaxEchoMs);
  params_.panDelay = params.panDelay != 0 ? 1 : 0;
  // The lines hold just the longest delay: many echoing sounds at once stay in the cache.
  const std::size_t size = SamplesFor(std::max(params_.leftDelay, params_.rightDelay));
  for (auto& line : lines_)
    if (line.Size() != size) line.Resize(size);
}

void CEcho::Process(float* interleaved, int frames) {
  const auto wet = static_cast<float>(params_.wetDry / 100);
  const auto feedback = static_cast<float>(params_.feedback / 100);
  // Echoes are whole samples apart: plain reads, no interpolation.
  const std::size_t delays[2] = {
      lines_[0].WholeDelay(std::round(params_.leftDelay * kEffectRate / 1000)),
      lines_[1].WholeDelay(std::round(params_.rightDelay * kEffectRate / 1000))};
  for (int i = 0; i < frames; ++i) {
    const float delayed[2] = {lines_[0].ReadAt(delays[0]), lines_[1].ReadAt(delays[1])};
    for (int c = 0; c < 2; ++c) {
      float& sample = interleaved[2 * i + c];
      // With the pan delay, what comes back on one side is fed to the other.
      const float back = params_.panDelay ? delayed[1 - c] : delayed[c];
      lines_[c].Push(sample + feedback * back);
      sample = sample * (1 - wet) + delayed[c] * wet;
    }
  }
}

}  // namespace vrun
