#include "sound/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "sound/sample_vectors.h"

namespace vrun {

namespace {

constexpr int kBlockFrames = 256;
constexpr std::int64_t kEffectTailFrames = 3 * kMixSampleRate;

// The gains of the pan law: the far side is attenuated by the pan's amount, the near side
// keeps its level.
void PanGains(double panMb, double& left, double& right) {
  const double pan = std::clamp(panMb, -10000.0, 10000.0);
  left = pan > 0 ? MillibelsToGain(-pan) : 1;
  right = pan < 0 ? MillibelsToGain(pan) : 1;
}

// Puts one voice into `mix` at `rate` frames of audio per output frame, adding to what is there
// or, with kCopy, in its place (the frames after a voice that ended are then cleared); false
// when it ended.
template <bool kCopy>
bool MixVoice(const CDecodedAudio& audio, CVoice& voice, double rate, float* mix, int frames) {
  const std::int64_t length = audio.Frames();
  const float* data = audio.samples.data();
  int i = 0;
  const auto put = [mix](int at, float left, float right) {
    if constexpr (kCopy) {
      mix[2 * at] = left;
      mix[2 * at + 1] = right;
    } else {
      mix[2 * at] += left;
      mix[2 * at + 1] += right;
    }
  };
  const auto ended = [&] {
    if constexpr (kCopy) std::fill(mix + 2 * i, mix + 2 * frames, 0.0f);
    return false;
  };
  if (length <= 0) return ended();
  // At the mixer's own rate a voice reads whole frames: a plain copy or add.
  if (rate == 1.0 && voice.position == std::floor(voice.position)) {
    while (i < frames) {
      if (voice.position >= static_cast<double>(length)) {
        if (!voice.loop) return ended();
        voice.position = 0;
      }
      const auto from = static_cast<std::int64_t>(voice.position);
      const int count = static_cast<int>(std::min<std::int64_t>(frames - i, length - from));
      MixSamples<kCopy>(mix + static_cast<std::ptrdiff_t>(i) * 2, data + from * 2,
                        static_cast<std::size_t>(count) * 2, static_cast<std::size_t>(frames) * 2);
      i += count;
      voice.position += count;
    }
    return voice.loop || voice.position < static_cast<double>(length);
  }
  // Frames before this position have both neighbours inside the audio.
  const auto lastWhole = static_cast<double>(length - 1);
  while (i < frames) {
    for (; i < frames && voice.position < lastWhole; ++i) {
      const auto whole = static_cast<std::int64_t>(voice.position);
      const auto fraction = static_cast<float>(voice.position - static_cast<double>(whole));
      const float* a = data + whole * 2;
      put(i, a[0] + (a[2] - a[0]) * fraction, a[1] + (a[3] - a[1]) * fraction);
      voice.position += rate;
    }
    if (i == frames) break;
    if (voice.position >= static_cast<double>(length)) {
      if (!voice.loop) return ended();
      voice.position = std::fmod(voice.position, static_cast<double>(length));
      continue;
    }
    // The last frame: a looping voice leans towards its first, a single one towards silence.
    const auto fraction = static_cast<float>(voice.position - lastWhole);
    const float* a = data + (length - 1) * 2;
    const float nextLeft = voice.loop ? data[0] : 0.0f;
    const float nextRight = voice.loop ? data[1] : 0.0f;
    put(i, a[0] + (nextLeft - a[0]) * fraction, a[1] + (nextRight - a[1]) * fraction);
    voice.position += rate;
    ++i;
  }
  return voice.loop || voice.position < static_cast<double>(length);
}

// Music at another tempo: the voice moves through the audio at `rate` x `tempo` frames per
// output frame while each grain reads it at `rate`, so the notes keep their pitch. Grains of
// twice kGrainHop frames start every kGrainHop output frames near the voice's position; two
// overlap at any time, under windows that add up to one. Each grain starts where, within
// kGrainSeek frames of the position, the audio best matches the continuation of the grain
// before it, so that the overlapping grains add in phase instead of cancelling.
constexpr int kGrainHop = 1024;
constexpr int kGrainSeek = 384;
constexpr int kMatchStride = 4;
constexpr int kMatchPoints = 128;

// The rising half of the grain window, sin^2, over one hop; the falling half is 1 minus it.
const std::array<float, kGrainHop>& GrainWindow() {
  static const std::array<float, kGrainHop> window = [] {
    std::array<float, kGrainHop> w{};
    for (int i = 0; i < kGrainHop; ++i) {
      const double s = std::sin(std::numbers::pi / 2 * static_cast<double>(i) / kGrainHop);
      w[static_cast<std::size_t>(i)] = static_cast<float>(s * s);
    }
    return w;
  }();
  return window;
}

// One frame of the audio at a fractional position; silence outside it unless it loops.
void ReadFrame(const CDecodedAudio& audio, bool loop, double at, float& left, float& right) {
  const std::int64_t length = audio.Frames();
  const auto total = static_cast<double>(length);
  if (loop) {
    at = std::fmod(at, total);
    if (at < 0) at += total;
  } else if (at < 0 || at >= total) {
    left = right = 0;
    return;
  }
  const auto whole = std::min(static_cast<std::int64_t>(at), length - 1);
  const auto fraction = static_cast<float>(at - static_cast<double>(whole));
  const std::int64_t next = whole + 1 < length ? whole + 1 : (loop ? 0 : -1);
  const float* a = audio.samples.data() + whole * 2;
  const float nextLeft = next < 0 ? 0.0f : audio.samples[static_cast<std::size_t>(next) * 2];
  const float nextRight = next < 0 ? 0.0f : audio.samples[static_cast<std::size_t>(next) * 2 + 1];
  left = a[0] + (nextLeft - a[0]) * fraction;
  right = a[1] + (nextRight - a[1]) * fraction;
}

float MonoFrame(const CDecodedAudio& audio, bool loop, double at) {
  float left = 0;
  float right = 0;
  ReadFrame(audio, loop, at, left, right);
  return left + right;
}

// Where near `nominal` the next grain starts: the offset whose audio correlates best with
// the audio from `continuation` on.
double BestGrainStart(const CDecodedAudio& audio, bool loop, double nominal, double continuation,
                      double rate) {
  std::array<float, kMatchPoints> target{};
  double targetEnergy = 0;
  for (int j = 0; j < kMatchPoints; ++j) {
    target[static_cast<std::size_t>(j)] =
        MonoFrame(audio, loop, continuation + static_cast<double>(j * kMatchStride) * rate);
    targetEnergy += static_cast<double>(target[static_cast<std::size_t>(j)]) *
                    target[static_cast<std::size_t>(j)];
  }
  if (targetEnergy <= 0) return nominal;
  double best = nominal;
  double bestScore = -2;
  for (int offset = -kGrainSeek; offset <= kGrainSeek; offset += 2) {
    const double start = nominal + offset;
    if (!loop && start < 0) continue;
    double product = 0;
    double energy = 0;
    for (int j = 0; j < kMatchPoints; ++j) {
      const float value =
          MonoFrame(audio, loop, start + static_cast<double>(j * kMatchStride) * rate);
      product += static_cast<double>(value) * target[static_cast<std::size_t>(j)];
      energy += static_cast<double>(value) * value;
    }
    if (energy <= 0) continue;
    const double score = product / std::sqrt(energy * targetEnergy);
    if (score > bestScore) {
      bestScore = score;
      best = start;
    }
  }
  return best;
}

template <bool kCopy>
bool MixStretchedVoice(const CDecodedAudio& audio, CVoice& voice, double rate, double tempo,
                       float* mix, int frames) {
  const std::int64_t length = audio.Frames();
  const auto total = static_cast<double>(length);
  const auto& window = GrainWindow();
  int i = 0;
  const auto ended = [&] {
    if constexpr (kCopy) std::fill(mix + 2 * i, mix + 2 * frames, 0.0f);
    return false;
  };
  if (length <= 0) return ended();
  if (voice.grainAge < 0) {
    // The previous grain reads just what the first one does, so the sound starts unchanged.
    voice.grainStart = voice.position;
    voice.previousGrainStart = voice.position - kGrainHop * rate;
    voice.grainAge = 0;
  }
  for (; i < frames; ++i) {
    if (voice.position >= total) {
      if (!voice.loop) return ended();
      voice.position = std::fmod(voice.position, total);
    }
    if (voice.grainAge >= kGrainHop) {
      const double continuation = voice.grainStart + kGrainHop * rate;
      voice.previousGrainStart = voice.grainStart;
      voice.grainStart = BestGrainStart(audio, voice.loop, voice.position, continuation, rate);
      voice.grainAge = 0;
    }
    const float rising = window[static_cast<std::size_t>(voice.grainAge)];
    float currentLeft = 0;
    float currentRight = 0;
    float previousLeft = 0;
    float previousRight = 0;
    ReadFrame(audio, voice.loop, voice.grainStart + static_cast<double>(voice.grainAge) * rate,
              currentLeft, currentRight);
    ReadFrame(audio, voice.loop,
              voice.previousGrainStart + static_cast<double>(voice.grainAge + kGrainHop) * rate,
              previousLeft, previousRight);
    const float left = previousLeft + (currentLeft - previousLeft) * rising;
    const float right = previousRight + (currentRight - previousRight) * rising;
    if constexpr (kCopy) {
      mix[2 * i] = left;
      mix[2 * i + 1] = right;
    } else {
      mix[2 * i] += left;
      mix[2 * i + 1] += right;
    }
    voice.position += rate * tempo;
    ++voice.grainAge;
  }
  return voice.loop || voice.position < total;
}

// Moves a voice on without hearing it; false when it ended.
bool AdvanceVoice(const CDecodedAudio& audio, CVoice& voice, double rate, int frames) {
  const auto length = static_cast<double>(audio.Frames());
  if (length <= 0) return false;
  voice.position += rate * frames;
  voice.grainAge = -1;
  if (voice.position < length) return true;
  if (!voice.loop) return false;
  voice.position = std::fmod(voice.position, length);
  return true;
}

// Adds `mixed` into `out` with per-side gains, the volume moving in a straight line from
// `startGain` to `endGain` across the frames.
void AddWithGains(const float* mixed, float* out, int frames, float leftGain, float rightGain,
                  float startGain, float endGain, bool mono) {
  const float gainStep = (endGain - startGain) / static_cast<float>(frames);
  int i = 0;
  if (!mono && startGain == endGain) {
    // A steady volume: one gain per side for the whole block.
    const Float4 gains{leftGain * startGain, rightGain * startGain, leftGain * startGain,
                       rightGain * startGain};
    for (; i + 2 <= frames; i += 2)
      Store4(out + 2 * i, Load4(out + 2 * i) + Load4(mixed + 2 * i) * gains);
  } else if (!mono) {
    const Float4 sides{leftGain, rightGain, leftGain, rightGain};
    const Float4 start = Splat4(startGain);
    const Float4 step = Splat4(gainStep);
    // Two frames at a time: the volumes of frames i + 1 and i + 2.
    Float4 along{1, 1, 2, 2};
    for (; i + 2 <= frames; i += 2) {
      const Float4 gain = (start + step * along) * sides;
      Store4(out + 2 * i, Load4(out + 2 * i) + Load4(mixed + 2 * i) * gain);
      along += 2;
    }
  }
  for (; i < frames; ++i) {
    const float gain = startGain + gainStep * static_cast<float>(i + 1);
    float l = mixed[2 * i];
    float r = mixed[2 * i + 1];
    // 3D sounds are heard from one point: both sides are summed before they are placed.
    if (mono) l = r = 0.5f * (l + r);
    out[2 * i] += l * leftGain * gain;
    out[2 * i + 1] += r * rightGain * gain;
  }
}

}  // namespace

void CMixChannel::SetVolume(double millibels) {
  volumeMb = targetMb = std::clamp(millibels, kSilentMb, 0.0);
  rampFrames = 0;
  rampPerFrame = 0;
}

void CMixChannel::Fade(double millibels, std::int64_t frames) {
  const double target = std::clamp(millibels, kSilentMb, 0.0);
  if (frames <= 0) {
    SetVolume(target);
    return;
  }
  targetMb = target;
  rampFrames = frames;
  rampPerFrame = (target - volumeMb) / static_cast<double>(frames);
}

int CMixer::AddChannel(SharedAudio audio, bool spatial, bool music) {
  auto channel = std::make_unique<CMixChannel>();
  channel->audio = std::move(audio);
  channel->spatial = spatial;
  channel->music = music;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (!channels_[i]) {
      channels_[i] = std::move(channel);
      return static_cast<int>(i);
    }
  }
  channels_.push_back(std::move(channel));
  return static_cast<int>(channels_.size() - 1);
}

void CMixer::ReleaseChannel(int index) {
  if (Channel(index) != nullptr) channels_[static_cast<std::size_t>(index)].reset();
}

CMixChannel* CMixer::Channel(int index) {
  if (index < 0 || index >= ChannelCount()) return nullptr;
  return channels_[static_cast<std::size_t>(index)].get();
}

void CMixer::Play(int index, bool loop) {
  CMixChannel* channel = Channel(index);
  if (channel == nullptr) return;
  if (channel->music) {
    for (auto& other : channels_)
      if (other && other->music) other->voices.clear();
  }
  if (channel->voices.size() >= kMaxVoicesPerChannel)
    channel->voices.erase(channel->voices.begin());
  channel->voices.push_back(CVoice{0, loop});
}

void CMixer::Stop(int index) {
  if (CMixChannel* channel = Channel(index)) channel->voices.clear();
}

void CMixer::StopAll() {
  for (auto& channel : channels_)
    if (channel) channel->voices.clear();
}

bool CMixer::IsPlaying(int index) {
  CMixChannel* channel = Channel(index);
  return channel != nullptr && channel->Playing();
}

void CMixer::SetMasterMb(double millibels) {
  masterMb_ = std::clamp(millibels, kSilentMb, 0.0);
}

void CMixer::SetTempo(double tempo) {
  tempo_ = std::isfinite(tempo) ? std::clamp(tempo, 0.01, 100.0) : 1.0;
}

void CMixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  for (int done = 0; done < frames; done += kBlockFrames) {
    const int count = std::min(kBlockFrames, frames - done);
    for (auto& channel : channels_)
      if (channel) RenderChannel(*channel, out + static_cast<std::ptrdiff_t>(done) * 2, count);
  }
  const auto master = static_cast<float>(MillibelsToGain(masterMb_));
  if (master != 1.0f) {
    for (int i = 0; i < frames * 2; ++i)
      out[i] *= master;
  }
}

void CMixer::RenderChannel(CMixChannel& channel, float* out, int frames) {
  const bool effects = !channel.effects.Empty();
  if (!channel.Playing() && (!effects || channel.tailFrames <= 0)) return;
  CSpatialGains spatial;
  if (channel.spatial) spatial = ComputeSpatialGains(channel.placement);
  double left = 1;
  double right = 1;
  if (channel.spatial) {
    left = spatial.left;
    right = spatial.right;
  } else {
    if (channel.panMb != channel.gainsOfPanMb) {
      PanGains(channel.panMb, channel.panLeft, channel.panRight);
      channel.gainsOfPanMb = channel.panMb;
    }
    left = channel.panLeft;
    right = channel.panRight;
  }
  // The volume moves along its fade within the block; the gain between the block's ends is
  // interpolated, close enough to the decibel ramp over a few milliseconds.
  if (channel.volumeMb != channel.gainOfMb) {
    channel.volumeGain = MillibelsToGain(channel.volumeMb);
    channel.gainOfMb = channel.volumeMb;
  }
  const double startGain = channel.volumeGain;
  if (channel.rampFrames > 0) {
    const std::int64_t step = std::min<std::int64_t>(frames, channel.rampFrames);
    channel.volumeMb += channel.rampPerFrame * static_cast<double>(step);
    channel.rampFrames -= step;
    if (channel.rampFrames == 0) channel.volumeMb = channel.targetMb;
    channel.volumeGain = MillibelsToGain(channel.volumeMb);
    channel.gainOfMb = channel.volumeMb;
  }
  const double endGain = channel.volumeGain;
  // Unheard voices without effects move on without being mixed; with effects they still feed
  // the effects, whose echoes may be heard once the volume rises.
  const bool heard = (left > 0 || right > 0) && (startGain > 0 || endGain > 0);

  scratch_.resize(static_cast<std::size_t>(frames) * 2);
  float* mixed = scratch_.data();
  // The first voice is copied in, the others added.
  bool empty = true;
  if (channel.audio) {
    double rate = channel.audio->sampleRate / static_cast<double>(kMixSampleRate);
    if (channel.spatial) rate *= spatial.rate;
    const double tempo = channel.audio->midi ? tempo_ : 1.0;
    const CDecodedAudio& audio = *channel.audio;
    auto& voices = channel.voices;
    voices.erase(
        std::remove_if(
            voices.begin(), voices.end(),
            [&](CVoice& voice) {
              if (!heard && !effects) return !AdvanceVoice(audio, voice, rate * tempo, frames);
              const bool first = empty;
              empty = false;
              if (tempo != 1.0) {
                return first ? !MixStretchedVoice<true>(audio, voice, rate, tempo, mixed, frames)
                             : !MixStretchedVoice<false>(audio, voice, rate, tempo, mixed, frames);
              }
              voice.grainAge = -1;
              return first ? !MixVoice<true>(audio, voice, rate, mixed, frames)
                           : !MixVoice<false>(audio, voice, rate, mixed, frames);
            }),
        voices.end());
  } else {
    channel.voices.clear();
  }
  if (empty) std::fill(mixed, mixed + 2 * frames, 0.0f);
  if (effects) {
    channel.tailFrames = channel.Playing() ? kEffectTailFrames : channel.tailFrames - frames;
    channel.effects.Process(mixed, frames);
  }
  if (!heard) return;
  AddWithGains(mixed, out, frames, static_cast<float>(left), static_cast<float>(right),
               static_cast<float>(startGain), static_cast<float>(endGain), channel.spatial);
}

}  // namespace vrun
