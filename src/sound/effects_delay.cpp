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

// The triangle swing at phase 0..1, from -1 to 1 (the sine swing turns in Process).
double Triangle(double phase) {
  return 1 - 4 * std::abs(phase - std::floor(phase + 0.5));
}

}  // namespace

void CDelayLine::Resize(std::size_t samples) {
  buffer_.assign(std::max<std::size_t>(samples, 2), 0.0f);
  head_ = 0;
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
  const double offsets[2] = {0, (params_.phase - 2) * 0.25};  // of the right side's swing
  // The sine swing turns by a fixed angle each frame: a rotation instead of a sine per sample,
  // started afresh from the phase in each block so that it cannot drift.
  const bool sine = params_.wave == 1;
  const double turnCos = std::cos(2 * std::numbers::pi * step);
  const double turnSin = std::sin(2 * std::numbers::pi * step);
  double sines[2] = {0, 0};
  double cosines[2] = {1, 1};
  if (sine) {
    for (int c = 0; c < 2; ++c) {
      sines[c] = std::sin(2 * std::numbers::pi * (phase_ + offsets[c]));
      cosines[c] = std::cos(2 * std::numbers::pi * (phase_ + offsets[c]));
    }
  }
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const double swing = sine ? sines[c] : Triangle(phase_ + offsets[c]);
      // The delay swings between base x (1 - depth) and base x (1 + depth), never below a
      // sample.
      const double delay = 1 + base * (1 + depth * swing);
      float& sample = interleaved[2 * i + c];
      const float delayed = lines_[c].Read(delay);
      lines_[c].Push(static_cast<float>(sample + feedback * delayed));
      sample = static_cast<float>(sample * (1 - wet) + delayed * wet);
      const double turned = sines[c] * turnCos + cosines[c] * turnSin;
      cosines[c] = cosines[c] * turnCos - sines[c] * turnSin;
      sines[c] = turned;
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
  // The line holds just the longest delay: many echoing sounds at once stay in the cache.
  const std::size_t size = SamplesFor(std::max(params_.leftDelay, params_.rightDelay));
  if (size != lineFrames_) {
    lineFrames_ = size;
    line_.assign(2 * size, 0.0f);
    head_ = 0;
  }
}

void CEcho::Process(float* interleaved, int frames) {
  // Echoes are whole samples apart: plain reads, no interpolation. A delay of d reads what was
  // written d frames ago.
  const auto whole = [&](double milliseconds) {
    const double samples = std::round(milliseconds * kEffectRate / 1000);
    return static_cast<std::size_t>(std::clamp(samples, 1.0, static_cast<double>(lineFrames_ - 1)));
  };
  const std::size_t left = whole(params_.leftDelay);
  const std::size_t right = whole(params_.rightDelay);
  const auto back = [&](std::size_t delay) {
    return head_ >= delay ? head_ - delay : head_ + lineFrames_ - delay;
  };
  // Runs short enough that nothing read was written within them, and that neither the reads
  // nor the writes wrap around the line.
  for (std::size_t done = 0; done < static_cast<std::size_t>(std::max(frames, 0));) {
    const std::size_t count =
        std::min({static_cast<std::size_t>(frames) - done, left, right, lineFrames_ - head_,
                  lineFrames_ - back(left), lineFrames_ - back(right)});
    ProcessSpan(interleaved + 2 * done, count, left, right, static_cast<std::size_t>(frames));
    done += count;
    head_ += count;
    if (head_ == lineFrames_) head_ = 0;
  }
}

void CEcho::ProcessSpan(float* interleaved, std::size_t frames, std::size_t left, std::size_t right,
                        std::size_t ahead) {
  const auto wet = static_cast<float>(params_.wetDry / 100);
  const float dry = 1 - wet;
  const auto feedback = static_cast<float>(params_.feedback / 100);
  float* write = line_.data() + 2 * head_;
  const float* readLeft =
      line_.data() + 2 * (head_ >= left ? head_ - left : head_ + lineFrames_ - left);
  const float* readRight =
      line_.data() + 2 * (head_ >= right ? head_ - right : head_ + lineFrames_ - right) + 1;
  if (left == right && params_.panDelay == 0) {
    // The common case: both sides alike, one run of samples. What is written lies behind
    // what is read (or apart from it), so reading before writing each group is safe.
    const std::size_t count = 2 * frames;
    std::size_t i = 0;
    const Float4 wet4 = Splat4(wet);
    const Float4 dry4 = Splat4(dry);
    const Float4 feedback4 = Splat4(feedback);
    const auto echo = [&](std::size_t at) {
      const Float4 sample = Load4(interleaved + at);
      const Float4 delayed = Load4(readLeft + at);
      Store4(write + at, sample + feedback4 * delayed);
      Store4(interleaved + at, sample * dry4 + delayed * wet4);
    };
    // The next block reads on from here: one line asked for per line used.
    const std::size_t aheadSamples = 2 * ahead;
    for (; i + kLineSamples <= count; i += kLineSamples) {
      PrefetchAhead(readLeft + i, aheadSamples);
      for (std::size_t k = i; k < i + kLineSamples; k += 4)
        echo(k);
    }
    for (; i + 4 <= count; i += 4)
      echo(i);
    for (; i < count; ++i) {
      const float sample = interleaved[i];
      const float delayed = readLeft[i];
      write[i] = sample + feedback * delayed;
      interleaved[i] = sample * dry + delayed * wet;
    }
    return;
  }
  const bool cross = params_.panDelay != 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const float delayed[2] = {readLeft[2 * i], readRight[2 * i]};
    for (int c = 0; c < 2; ++c) {
      float& sample = interleaved[2 * i + c];
      // With the pan delay, what comes back on one side is fed to the other.
      const float returned = cross ? delayed[1 - c] : delayed[c];
      write[2 * i + c] = sample + feedback * returned;
      sample = sample * dry + delayed[c] * wet;
    }
  }
}

}  // namespace vrun
