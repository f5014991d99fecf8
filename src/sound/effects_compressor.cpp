// The compressor: an envelope follower on the louder side of each frame, a gain from the
// envelope by threshold, ratio and make-up gain, and a short wait (the predelay) of the sound
// for its gain, so that the gain is ready when a loud passage arrives.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "sound/effect_units.h"

namespace vrun {

namespace {

constexpr double kMaxPredelayMs = 4;

// How loud a step of frames is: the loudest frame and the sum over its frames.
struct StepLevel {
  float peak = 0;
  float sum = 0;
};

// The level of each frame, the louder of its sides, into `levels` (twice over, as a vector of
// two frames holds it), and the step's loudest and sum.
// A copy of the frames goes to `copy` on the way.
template <int kFrames>
StepLevel MeasureStep(const float* interleaved, float* levels, float* copy) {
  Float4 peak = Splat4(0);
  Float4 sum = Splat4(0);
  for (int i = 0; i < 2 * kFrames; i += 4) {
    const Float4 samples = Load4(interleaved + i);
    Store4(copy + i, samples);
    const Float4 frames = FramePeaks(samples);
    Store4(levels + i, frames);
    peak = Max4(peak, frames);
    sum += frames;
  }
  return {LargestOf(peak), sum[0] + sum[2]};  // lanes 1 and 3 repeat 0 and 2
}

// The same for a step of any length.
StepLevel MeasureStep(const float* interleaved, float* levels, int frames) {
  StepLevel level;
  for (int i = 0; i < frames; ++i) {
    const float left = std::abs(interleaved[2 * i]);
    const float right = std::abs(interleaved[2 * i + 1]);
    const float louder = left > right ? left : right;
    levels[2 * i] = levels[2 * i + 1] = louder;
    level.peak = level.peak > louder ? level.peak : louder;
    level.sum += louder;
  }
  return level;
}

// The frames of a step whose level is above some envelope: how many, and by how much in all.
struct Rise {
  float frames = 0;
  float excess = 0;
};

template <int kFrames>
Rise RiseAbove(const float* levels, float envelope) {
  const Float4 envelope4 = Splat4(envelope);
  Float4 count = Splat4(0);
  Float4 excess = Splat4(0);
  for (int i = 0; i < 2 * kFrames; i += 4) {
    const Float4 over = Load4(levels + i) - envelope4;
    excess += Max4(over, Splat4(0));
    count += reinterpret_cast<Float4>(reinterpret_cast<Int4>(Splat4(1)) & (over > 0));
  }
  return {count[0] + count[2], excess[0] + excess[2]};  // lanes 1 and 3 repeat 0 and 2
}

// The same for a step of any length.
Rise RiseAbove(const float* levels, int frames, float envelope) {
  Rise rise;
  for (int i = 0; i < frames; ++i) {
    const float over = levels[2 * i] - envelope;
    rise.frames += over > 0 ? 1.0f : 0.0f;
    rise.excess += over > 0 ? over : 0.0f;
  }
  return rise;
}

// Copies `frames` interleaved frames between a ring of CCompressor::kWaitFrames frames, from
// frame `at` on, and `linear`: into the ring or out of it.
void CopyAround(float* ring, std::size_t at, float* linear, std::size_t frames, bool intoRing) {
  const std::size_t first = std::min(frames, CCompressor::kWaitFrames - at);
  const std::size_t parts[2][3] = {{at, 0, first}, {0, first, frames - first}};
  for (const auto& [ringFrame, linearFrame, count] : parts) {
    float* inRing = ring + 2 * ringFrame;
    float* inLinear = linear + 2 * linearFrame;
    if (intoRing)
      std::memcpy(inRing, inLinear, 2 * count * sizeof(float));
    else
      std::memcpy(inLinear, inRing, 2 * count * sizeof(float));
  }
}

// Scales frames by a gain moving in a straight line from `from` (before the first frame) to
// `to` (at the last).
void ScaleAlongRamp(float* samples, int frames, float from, float to) {
  const float step = (to - from) / static_cast<float>(frames);
  const Float4 from4 = Splat4(from);
  const Float4 step4 = Splat4(step);
  // Two frames at a time: the gains of frames i + 1 and i + 2.
  Float4 along{1, 1, 2, 2};
  int i = 0;
  for (; i + 2 <= frames; i += 2) {
    Store4(samples + 2 * i, Load4(samples + 2 * i) * (from4 + step4 * along));
    along += 2;
  }
  for (; i < frames; ++i) {
    const float gain = from + step * static_cast<float>(i + 1);
    samples[2 * i] *= gain;
    samples[2 * i + 1] *= gain;
  }
}

}  // namespace

CCompressor::CCompressor()
    : CEffect(kEffectCompressor), waiting_(static_cast<std::size_t>(2 * kWaitFrames), 0.0f) {
  SetParams(params_);
}

void CCompressor::SetParams(const CompressorParams& params) {
  params_.gain = ClampParam(params.gain, -60.0, 60.0);
  params_.attack = ClampParam(params.attack, 0.01, 500.0);
  params_.release = ClampParam(params.release, 50.0, 3000.0);
  params_.threshold = ClampParam(params.threshold, -60.0, 0.0);
  params_.ratio = ClampParam(params.ratio, 1.0, 100.0);
  params_.predelay = ClampParam(params.predelay, 0.0, kMaxPredelayMs);
  thresholdGain_ = std::pow(10.0, params_.threshold / 20);
  makeUpGain_ = std::pow(10.0, params_.gain / 20);
  slope_ = 1 - 1 / params_.ratio;
  // One-pole followers that cover most of the way in the attack and release times.
  attackRate_ = 1 / (params_.attack / 1000 * kEffectRate);
  releaseRate_ = 1 / (params_.release / 1000 * kEffectRate);
  attackStep_ = std::exp(-kGainStep * attackRate_);
  attackWeight_ = (1 - attackStep_) / kGainStep;
  releaseWeight_ = (1 - std::exp(-kGainStep * releaseRate_)) / kGainStep;
  fastAttack_ = attackStep_ < 0.5;
  delayFrames_ = std::min(kMaxDelayFrames,
                          static_cast<int>(std::round(params_.predelay * kEffectRate / 1000)));
}

inline double CCompressor::Follow(double envelope, double before, const float* levels, int frames,
                                  double peak, double sum) const {
  const bool whole = frames == kGainStep;
  if (fastAttack_ && peak > envelope) {
    // An attack of a millisecond or less reaches the loudest frame almost at once.
    const double attack = whole ? attackStep_ : std::exp(-frames * attackRate_);
    return peak + (envelope - peak) * attack;
  }
  // The follower moves each frame a small part of the way to that frame's level, by the attack
  // for frames above the envelope and by the release for the others. Over a step the parts
  // barely change, so they add up: every frame as if falling, and the rising ones' difference.
  const double fall = whole ? releaseWeight_ : (1 - std::exp(-frames * releaseRate_)) / frames;
  const double rise = whole ? attackWeight_ : (1 - std::exp(-frames * attackRate_)) / frames;
  double change = fall * (sum - frames * envelope);
  // Which frames rise is judged against the envelope `before` this step's, known a step early,
  // then corrected for how far the envelope moved since: each step waits on the one before only
  // for a few multiplications.
  if (peak > std::min(before, envelope)) {
    const auto level = static_cast<float>(before);
    const Rise above =
        whole ? RiseAbove<kGainStep>(levels, level) : RiseAbove(levels, frames, level);
    change += (rise - fall) * std::max(0.0, above.excess - above.frames * (envelope - before));
  }
  return envelope + change;
}

double CCompressor::TargetGain(double envelope) const {
  if (!(envelope > thresholdGain_)) return makeUpGain_;
  // Above the threshold the level rises by only 1 / ratio of what the input rises.
  return makeUpGain_ * std::pow(envelope / thresholdGain_, -slope_);
}

void CCompressor::Process(float* interleaved, int frames) {
  for (int done = 0; done < frames; done += kChunkFrames)
    ProcessChunk(interleaved + 2 * done, std::min(kChunkFrames, frames - done));
}

void CCompressor::ProcessChunk(float* interleaved, int frames) {
  // The envelope follows the level step by step of a few frames, and the gain moves in a
  // straight line to what the envelope calls for over the step: the logarithm and the power are
  // costly per sample. The level is taken before the delay, so the gain is ready when the sound
  // arrives. The levels come first, apart from the envelope that waits on each in turn.
  constexpr int kSteps = kChunkFrames / kGainStep;
  const int stepCount = (frames + kGainStep - 1) / kGainStep;
  std::array<StepLevel, kSteps> steps;
  std::array<float, 2 * kChunkFrames> levels;
  // Whole steps go into the waiting ring as they are measured, when the chunk fits before the
  // ring comes round (the usual blocks of 256 frames always do).
  const auto put = static_cast<std::size_t>(frames);
  const std::size_t head = head_;
  const bool straight = head + put <= kWaitFrames;
  for (int s = 0; s < stepCount; ++s) {
    const int first = s * kGainStep;
    const int count = std::min(frames - first, kGainStep);
    const float* in = interleaved + 2 * first;
    float* level = levels.data() + 2 * first;
    if (straight && count == kGainStep) {
      steps[s] = MeasureStep<kGainStep>(in, level, waiting_.data() + 2 * (head + first));
    } else {
      steps[s] = MeasureStep(in, level, count);
      if (straight)
        std::memcpy(waiting_.data() + 2 * (head + first), in, 2 * count * sizeof(float));
    }
  }
  if (!straight) CopyAround(waiting_.data(), head, interleaved, put, /*intoRing=*/true);
  std::array<float, kSteps + 1> gains;  // at the start of each step, and at the end
  gains[0] = static_cast<float>(gain_);
  double envelope = envelope_;
  double before = envelope_;
  for (int s = 0; s < stepCount; ++s) {
    const int first = s * kGainStep;
    const int count = std::min(frames - first, kGainStep);
    const double next =
        Follow(envelope, before, levels.data() + 2 * first, count, steps[s].peak, steps[s].sum);
    before = envelope;
    envelope = next;
    gain_ = TargetGain(envelope);
    gains[s + 1] = static_cast<float>(gain_);
  }
  envelope_ = envelope;
  // What waited long enough takes the chunk's place.
  const std::size_t tail =
      (head + kWaitFrames - static_cast<std::size_t>(delayFrames_)) % kWaitFrames;
  CopyAround(waiting_.data(), tail, interleaved, put, /*intoRing=*/false);
  head_ = (head + put) % kWaitFrames;
  // Under the threshold at no make-up gain the sound passes as it came, only later.
  if (std::all_of(gains.begin(), gains.begin() + stepCount + 1, [](float g) { return g == 1.0f; }))
    return;
  for (int s = 0; s < stepCount; ++s) {
    const int first = s * kGainStep;
    const int count = std::min(frames - first, kGainStep);
    ScaleAlongRamp(interleaved + 2 * first, count, gains[s], gains[s + 1]);
  }
}

}  // namespace vrun
