// Mixer benchmark: 64 looping voices, each on a sound of its own with its own effect chain,
// mixed for a stretch of audio; prints the seconds of audio mixed per second of processor
// time (goal: at least 100), beside the same mix without effects as this run's reference.
//
//   bench_mixer [--voices N] [--seconds S] [--effects BITS] [--runs R] [--equalizer-gain DB]
//       defaults: 64 voices, 10 s of audio, echo + equalizer + compressor (2 | 64 | 32), 3 runs,
//       the equalizer at its default 0 dB (where it passes the sound unchanged)
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "sound/mixer.h"

namespace vrun {
namespace {

struct Options {
  int voices = 64;
  double seconds = 10;
  int effects = kEffectEcho | kEffectEqualizer | kEffectCompressor;
  int runs = 3;
  double equalizerGain = 0;
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A second of a stereo tone at the mixer's rate, a different pitch for each voice.
SharedAudio Tone(int voice) {
  auto audio = std::make_shared<CDecodedAudio>();
  const double frequency = 220 + 17 * voice;
  for (int i = 0; i < kMixSampleRate; ++i) {
    const auto v =
        static_cast<float>(0.05 * std::sin(2 * std::numbers::pi * frequency * i / kMixSampleRate));
    audio->samples.push_back(v);
    audio->samples.push_back(v);
  }
  return audio;
}

// Seconds of audio mixed per processor second.
double Measure(const Options& options, int effects) {
  EqualizerParams equalizer;
  equalizer.gain = options.equalizerGain;
  CMixer mixer;
  for (int v = 0; v < options.voices; ++v) {
    const int channel = mixer.AddChannel(Tone(v), false, false);
    mixer.Channel(channel)->effects.Set(effects);
    if (CEffect* unit = mixer.Channel(channel)->effects.Find(kEffectEqualizer))
      SetEqualizerParams(*unit, equalizer);
    mixer.Channel(channel)->panMb = (v % 21 - 10) * 500.0;
    mixer.Play(channel, true);
  }
  constexpr int kBufferFrames = 1024;  // what the SDL device asks for at a time
  std::vector<float> buffer(2 * kBufferFrames);
  const auto total = static_cast<long long>(options.seconds * kMixSampleRate);
  double checksum = 0;
  const double start = CpuSeconds();
  for (long long done = 0; done < total; done += kBufferFrames) {
    mixer.Render(buffer.data(), kBufferFrames);
    checksum += buffer[0];
  }
  const double used = CpuSeconds() - start;
  if (!std::isfinite(checksum)) std::printf("(the mix was not finite)\n");
  return options.seconds / std::max(used, 1e-9);
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--voices") options.voices = std::max(1, std::atoi(value));
    if (name == "--seconds") options.seconds = std::max(0.1, std::atof(value));
    if (name == "--effects") options.effects = std::atoi(value);
    if (name == "--runs") options.runs = std::max(1, std::atoi(value));
    if (name == "--equalizer-gain") options.equalizerGain = std::atof(value);
  }
  return options;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace
}  // namespace vrun

int main(int argc, char** argv) {
  using namespace vrun;
  const Options options = Parse(argc, argv);
  std::printf("%d voices, %.1f s of audio, effects %d, %d runs, equalizer gain %.1f dB\n",
              options.voices, options.seconds, options.effects, options.runs,
              options.equalizerGain);
  std::vector<double> withEffects;
  std::vector<double> plain;
  for (int run = 0; run < options.runs; ++run) {
    withEffects.push_back(Measure(options, options.effects));
    plain.push_back(Measure(options, 0));
    std::printf("run %d: %.1f s of audio per processor second with effects, %.1f without\n",
                run + 1, withEffects.back(), plain.back());
  }
  const double mixed = Median(withEffects);
  const double reference = Median(plain);
  std::printf("median: %.1f s of audio per processor second with effects (goal: at least 100)\n",
              mixed);
  std::printf("median without effects: %.1f; effects cost %.2f times the plain mix\n", reference,
              reference / mixed);
  std::printf("with effects / goal: %.2f\n", mixed / 100);
  return 0;
}
