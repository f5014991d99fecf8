#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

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

// Adds one voice into `mix` at `rate` frames of audio per output frame; false when it ended.
bool MixVoice(const CDecodedAudio& audio, CVoice& voice, double rate, float* mix, int frames) {
  const std::int64_t length = audio.Frames();
  if (length <= 0) return false;
  const float* data = audio.samples.data();
  int i = 0;
  // At the mixer's own rate a voice reads whole frames: a plain copy-and-add.
  if (rate == 1.0 && voice.position == std::floor(voice.position)) {
    while (i < frames) {
      if (voice.position >= static_cast<double>(length)) {
        if (!voice.loop) return false;
        voice.position = 0;
      }
      const auto from = static_cast<std::int64_t>(voice.position);
      const int count = static_cast<int>(std::min<std::int64_t>(frames - i, length - from));
      const float* source = data + from * 2;
      float* target = mix + static_cast<std::ptrdiff_t>(i) * 2;
      for (int k = 0; k < count * 2; ++k)
        target[k] += source[k];
      i += count;
      voice.position += count;
    }
    return voice.loop || voice.position < static_cast<double>(length);
  }
  for (; i < frames; ++i) {
    if (voice.position >= static_cast<double>(length)) {
      if (!voice.loop) return false;
      voice.position = std::fmod(voice.position, static_cast<double>(length));
    }
    const auto whole = static_cast<std::int64_t>(voice.position);
    const auto fraction = static_cast<float>(voice.position - static_cast<double>(whole));
    // Past the last frame a looping voice reads its first, a single one reads silence.
    const std::int64_t next = whole + 1 < length ? whole + 1 : (voice.loop ? 0 : -1);
    const float* a = data + whole * 2;
    const float nextLeft = next >= 0 ? data[next * 2] : 0.0f;
    const float nextRight = next >= 0 ? data[next * 2 + 1] : 0.0f;
    mix[2 * i] += a[0] + (nextLeft - a[0]) * fraction;
    mix[2 * i + 1] += a[1] + (nextRight - a[1]) * fraction;
    voice.position += rate;
  }
  return voice.loop || voice.position < static_cast<double>(length);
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
  scratch_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  CSpatialGains spatial;
  if (channel.spatial) spatial = ComputeSpatialGains(channel.placement);
  if (channel.audio) {
    double rate = channel.audio->sampleRate / static_cast<double>(kMixSampleRate);
    if (channel.audio->midi) rate *= tempo_;
    if (channel.spatial) rate *= spatial.rate;
    auto& voices = channel.voices;
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [&](CVoice& voice) {
                                  return !MixVoice(*channel.audio, voice, rate, scratch_.data(),
                                                   frames);
                                }),
                 voices.end());
  } else {
    channel.voices.clear();
  }
  if (effects) {
    channel.tailFrames = channel.Playing() ? kEffectTailFrames : channel.tailFrames - frames;
    channel.effects.Process(scratch_.data(), frames);
  }

  double left = 1;
  double right = 1;
  if (channel.spatial) {
    left = spatial.left;
    right = spatial.right;
  } else {
    PanGains(channel.panMb, left, right);
  }
  // The volume moves along its fade within the block; the gain between the block's ends is
  // interpolated, close enough to the decibel ramp over a few milliseconds.
  const double startGain = MillibelsToGain(channel.volumeMb);
  if (channel.rampFrames > 0) {
    const std::int64_t step = std::min<std::int64_t>(frames, channel.rampFrames);
    channel.volumeMb += channel.rampPerFrame * static_cast<double>(step);
    channel.rampFrames -= step;
    if (channel.rampFrames == 0) channel.volumeMb = channel.targetMb;
  }
  const double endGain = MillibelsToGain(channel.volumeMb);
  // 3D sounds are heard from one point: both sides are summed before they are placed.
  const bool mono = channel.spatial;
  const auto gainStep = static_cast<float>((endGain - startGain) / frames);
  auto gain = static_cast<float>(startGain);
  const auto leftGain = static_cast<float>(left);
  const auto rightGain = static_cast<float>(right);
  const float* mixed = scratch_.data();
  for (int i = 0; i < frames; ++i) {
    gain += gainStep;
    float l = mixed[2 * i];
    float r = mixed[2 * i + 1];
    if (mono) l = r = 0.5f * (l + r);
    out[2 * i] += l * leftGain * gain;
    out[2 * i + 1] += r * rightGain * gain;
  }
}

}  // namespace vrun
