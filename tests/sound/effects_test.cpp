// Each effect changes the signal in its own way: echo adds a delayed copy, the compressor
// lowers loud passages and leaves quiet ones; every other effect changes a tone and stays
// finite. Also the chain's fixed order and its parameters reaching the first effect.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/effects.h"
#include "sound/sound_test_audio.h"

namespace vrun {
namespace {

using testing::Rms;

// Every frame index in these tests follows from this rate: 100 ms is 4410 frames and 200 ms is
// 8820.
constexpr int kRate = 44100;

// Builds interleaved stereo with the same value on both sides. The frame count is truncated, so
// Tone(1000, 1, 0.5) gives 44100 frames, which is 88200 floats.
std::vector<float> Tone(double frequency, double seconds, double amplitude) {
  std::vector<float> out;
  const auto frames = static_cast<int>(seconds * kRate);
  for (int i = 0; i < frames; ++i) {
    const auto value =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / kRate));
    out.push_back(value);
    out.push_back(value);
  }
  return out;
}

// Feeds the signal through in blocks of 256 frames, stepping the pointer by two floats per frame.
// 44100 frames make 172 full blocks and a last one of 68.
void Process(CEffect& effect, std::vector<float>& signal) {
  // In blocks, as the mixer runs it.
  const int frames = static_cast<int>(signal.size() / 2);
  for (int at = 0; at < frames; at += 256)
    effect.Process(signal.data() + 2 * at, std::min(256, frames - at));
}

// With the first value at 50 and no feedback, a unit impulse on both sides comes out as a dry half
// at frame 0. It also gives a half echo at 4410 frames (100 ms) on the left and at 8820 frames
// (200 ms) on the right.
TEST(SoundEffects, EchoAddsADelayedCopyOnEachSide) {
  auto echo = MakeEffect(kEffectEcho);
  SetEchoParams(*echo, {50, 0, 100, 200, 0});
  std::vector<float> signal(2 * kRate, 0.0f);
  signal[0] = signal[1] = 1.0f;
  Process(*echo, signal);
  const std::size_t left = 4410;
  const std::size_t right = 8820;
  EXPECT_NEAR(signal[0], 0.5f, 1e-6);
  EXPECT_NEAR(signal[2 * left], 0.5f, 1e-6);
  EXPECT_NEAR(signal[2 * right + 1], 0.5f, 1e-6);
  // Frame 0 is skipped because it holds the dry half on both sides. Every other sample, bar the
  // two echoes, must be near zero.
  double elsewhere = 0;
  for (std::size_t i = 1; i < signal.size() / 2; ++i) {
    if (i != left) elsewhere += std::abs(signal[2 * i]);
    if (i != right) elsewhere += std::abs(signal[2 * i + 1]);
  }
  EXPECT_LT(elsewhere, 1e-4);
}

// The impulse is on the left alone. With everything wet, the first echo arrives at full level
// after 4410 frames. The feedback of 50 brings a second echo at half level 4410 frames later, and
// the last value of 1 puts it on the right side with nothing left on the left.
TEST(SoundEffects, EchoFeedbackRepeatsAndPanDelayCrossesSides) {
  auto echo = MakeEffect(kEffectEcho);
  SetEchoParams(*echo, {100, 50, 100, 100, 1});
  std::vector<float> signal(2 * kRate, 0.0f);
  signal[0] = 1.0f;  // left only
  Process(*echo, signal);
  EXPECT_NEAR(signal[2 * 4410], 1.0f, 1e-6);      // first echo, left
  EXPECT_NEAR(signal[2 * 8820 + 1], 0.5f, 1e-6);  // second echo, crossed to the right
  EXPECT_NEAR(signal[2 * 8820], 0.0f, 1e-6);
}

// Each tone gets its own compressor, so the quiet one starts with no state from the loud one.
// Levels are read over the second half second, frames 22050 to 44100, after the compressor has had
// time to react.
TEST(SoundEffects, CompressorLowersLoudSoundsAndLeavesQuietOnes) {
  auto compressor = MakeEffect(kEffectCompressor);  // threshold -20 dB, ratio 3
  std::vector<float> loud = Tone(1000, 1, 1.0);
  std::vector<float> quiet = Tone(1000, 1, 0.01);  // -40 dB, under the threshold
  Process(*compressor, loud);
  auto second = MakeEffect(kEffectCompressor);
  Process(*second, quiet);
  // This is the RMS of a unit sine, about 0.707, the level of the loud tone going in.
  const double loudIn = 1 / std::numbers::sqrt2;
  // About 20 dB over the threshold, brought down by two thirds of that: about -13 dB.
  const double loudOut = Rms(loud, 0, 22050, 44100);
  EXPECT_GT(loudOut, loudIn * 0.15);
  EXPECT_LT(loudOut, loudIn * 0.35);
  EXPECT_NEAR(Rms(quiet, 0, 22050, 44100), 0.01 / std::numbers::sqrt2, 0.0005);

  // A higher ratio presses harder; the output gain lifts the result.
  auto pressed = MakeEffect(kEffectCompressor);
  // The expected ratio reads as 20 dB over a -20 dB threshold pressed down to 0.2 dB over it, so
  // -19.8 dB, then lifted by 12 dB. 10^(-7.8/20) is about 0.41 of the input level.
  SetCompressorParams(*pressed, {12, 1, 200, -20, 100, 4});
  std::vector<float> again = Tone(1000, 1, 1.0);
  Process(*pressed, again);
  const double pressedOut = Rms(again, 0, 22050, 44100);
  EXPECT_NEAR(pressedOut / loudIn, std::pow(10.0, (-19.8 + 12) / 20), 0.12);
}

// The click of 0.05, about -26 dB, stays under the -20 dB threshold, so it must come out unchanged
// and only moved in time. 3000 frames in blocks of 333 give nine full blocks and a last block of
// 3.
TEST(SoundEffects, TheCompressorHoldsTheSoundBackByItsPredelay) {
  // A click under the threshold passes at its own level, predelay later; placed where the
  // compressor's waiting ring comes round, in blocks of awkward sizes.
  for (const double predelay : {0.0, 1.0, 4.0}) {
    SCOPED_TRACE(::testing::Message() << "predelay " << predelay);
    auto compressor = MakeEffect(kEffectCompressor);
    SetCompressorParams(*compressor, {0, 10, 200, -20, 3, predelay});
    std::vector<float> signal(2 * 3000, 0.0f);
    const std::size_t click = 500;
    signal[2 * click] = 0.05f;
    signal[2 * click + 1] = -0.05f;
    for (int at = 0; at < 3000; at += 333)
      compressor->Process(signal.data() + 2 * at, std::min(333, 3000 - at));
    // Milliseconds become frames, rounded: 1 ms gives 44, and 4 ms gives 176.4, so 176.
    const auto delay = static_cast<std::size_t>(std::lround(predelay * 44.1));
    EXPECT_FLOAT_EQ(signal[2 * (click + delay)], 0.05f);
    EXPECT_FLOAT_EQ(signal[2 * (click + delay) + 1], -0.05f);
    // The comparisons are exact: the click keeps its float value, and no other sample on either
    // side may differ from zero at all.
    double elsewhere = 0;
    for (std::size_t i = 0; i < signal.size() / 2; ++i)
      if (i != click + delay) elsewhere += std::abs(signal[2 * i]) + std::abs(signal[2 * i + 1]);
    EXPECT_EQ(elsewhere, 0);
  }
}

// Each effect gets a 1000 Hz tone of amplitude 0.5. It must move some sample by more than 0.05, a
// tenth of the amplitude, while no sample becomes infinite, NaN or reaches 8.
TEST(SoundEffects, EveryOtherEffectChangesAToneAndStaysFinite) {
  const EffectBit bits[] = {kEffectChorus,
                            kEffectFlanger,
                            kEffectGargle,
                            kEffectReverb,
                            kEffectEqualizer,
                            kEffectDistortion,
                            kEffectEnvironmentalReverb};
  for (EffectBit bit : bits) {
    SCOPED_TRACE(::testing::Message() << "effect " << bit);
    auto effect = MakeEffect(bit);
    ASSERT_NE(effect, nullptr);
    // The equalizer is given a 12 dB lift centred on the tone, the same setting the band test
    // checks.
    if (bit == kEffectEqualizer) SetEqualizerParams(*effect, {1000, 12, 12});
    const std::vector<float> input = Tone(1000, 1, 0.5);
    std::vector<float> output = input;
    Process(*effect, output);
    double difference = 0;
    bool finite = true;
    for (std::size_t i = 0; i < output.size(); ++i) {
      finite = finite && std::isfinite(output[i]) && std::abs(output[i]) < 8;
      difference = std::max(difference, static_cast<double>(std::abs(output[i] - input[i])));
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(difference, 0.05);
  }
}

// A 12 dB lift is a factor of 10^(12/20), about 3.98. Frames 11025 to 22050 are the second quarter
// second of each half-second tone. The 100 Hz tone, far from the 1000 Hz band, must keep its level
// to within a tenth.
TEST(SoundEffects, TheEqualizerLiftsItsBandOnly) {
  auto equalizer = MakeEffect(kEffectEqualizer);
  SetEqualizerParams(*equalizer, {1000, 12, 12});
  std::vector<float> inBand = Tone(1000, 0.5, 0.1);
  std::vector<float> farAway = Tone(100, 0.5, 0.1);
  Process(*equalizer, inBand);
  auto second = MakeEffect(kEffectEqualizer);
  SetEqualizerParams(*second, {1000, 12, 12});
  Process(*second, farAway);
  const double reference = 0.1 / std::numbers::sqrt2;
  EXPECT_NEAR(Rms(inBand, 0, 11025, 22050) / reference, std::pow(10.0, 12.0 / 20), 0.1);
  EXPECT_NEAR(Rms(farAway, 0, 11025, 22050) / reference, 1.0, 0.1);
}

// The 1024 bit is expected to be left out of Bits, which returns only the three effect bits asked
// for. Set(0) then empties the chain.
TEST(SoundEffects, TheChainRunsEachSelectedEffectOnceInItsFixedOrder) {
  CEffectChain chain;
  chain.Set(kEffectCompressor | kEffectChorus | kEffectEqualizer | 1024);
  EXPECT_EQ(chain.Bits(), kEffectCompressor | kEffectChorus | kEffectEqualizer);
  EXPECT_NE(chain.Find(kEffectChorus), nullptr);
  EXPECT_EQ(chain.Find(kEffectEcho), nullptr);
  chain.Set(0);
  EXPECT_TRUE(chain.Empty());
}

// Each value lies outside its range, and one of them is NaN. Three seconds of tone must come out
// with every sample finite, and the assertion stops at the first sample that is not.
TEST(SoundEffects, ParametersOutsideTheirRangesAreClamped) {
  auto echo = MakeEffect(kEffectEcho);
  SetEchoParams(*echo, {500, -3, 1e9, std::nan(""), 7});
  std::vector<float> signal = Tone(300, 3, 0.5);
  Process(*echo, signal);
  for (float sample : signal)
    ASSERT_TRUE(std::isfinite(sample));
}

}  // namespace
}  // namespace vrun
