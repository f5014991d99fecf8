// What the mixer plays, measured on the audio the paced device rendered: levels for volume
// and pan, looping, stopping, fades, background music and the unit mappings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_system.h"
#include "sound/sound_test_audio.h"

namespace vrun {
namespace {

using testing::SoundRig;
using testing::ToneRms;
using testing::ToneWav;

constexpr double kTone = 441;  // 100 frames a period: any 10 ms is whole periods
constexpr double kAmplitude = 0.5;

// Millibels are hundredths of a decibel, so the amplitude factor is 10^(mB/2000): -960 gives about
// 0.33, and -2000 gives 0.1.
double Gain(double millibels) {
  return std::pow(10.0, millibels / 2000);
}

// Volume 0..1 maps linearly onto -9600..0, and pan -1..1 onto -10000..10000. Global volume spans
// -10000..1000, so 0.5 lands at -4500; cone volume spans -10000..0, so 0.75 gives -2500. Values
// outside these ranges are clamped, and a NaN volume gives the bottom of the range.
TEST(SoundMappings, GameUnitsBecomeHundredthsOfADecibel) {
  EXPECT_EQ(VolumeToMillibels(1), 0);
  EXPECT_EQ(VolumeToMillibels(0), -9600);
  EXPECT_EQ(VolumeToMillibels(0.5), -4800);
  EXPECT_EQ(VolumeToMillibels(7), 0);  // clamped
  EXPECT_EQ(PanToMillibels(-1), -10000);
  EXPECT_EQ(PanToMillibels(0.25), 2500);
  EXPECT_EQ(PanToMillibels(-3), -10000);
  EXPECT_EQ(GlobalVolumeToMillibels(1), 1000);
  EXPECT_EQ(GlobalVolumeToMillibels(0), -10000);
  EXPECT_EQ(GlobalVolumeToMillibels(0.5), -4500);
  EXPECT_EQ(ConeVolumeToMillibels(0), -10000);
  EXPECT_EQ(ConeVolumeToMillibels(0.75), -2500);
  EXPECT_EQ(VolumeToMillibels(std::nan("")), -9600);
}

// One row of the level table, holding the gain each side is expected to get.
struct LevelCase {
  double volume;
  double pan;
  double left;  // expected gain against the tone as stored
  double right;
};

// A positive pan lowers only the left side, by its millibels: pan 0.1 is 1000 mB, which puts the
// left at about 0.32. Volume lowers both sides, so at 0.95 and 0.05 the left gets -480 and -500
// together, -980. A full pan of 1 silences the left entirely.
TEST(SoundMixer, PlaysAtTheLevelsOfVolumeAndPan) {
  const LevelCase cases[] = {
      {1, 0, 1, 1},
      {0.9, 0, Gain(-960), Gain(-960)},
      {1, 0.1, Gain(-1000), 1},
      {1, -0.25, 1, Gain(-2500)},
      {0.95, 0.05, Gain(-480) * Gain(-500), Gain(-480)},
      {1, 1, 0, 1},
  };
  // Each case gets a fresh rig, so no voice or setting carries over. The level is read over 100 to
  // 200 ms of the half-second tone.
  for (const LevelCase& c : cases) {
    SoundRig rig;
    const auto sound = rig.Add(kSoundKindNormal, ToneWav(kTone, 0.5, kAmplitude));
    rig.system.SetVolume(sound, c.volume);
    rig.system.SetPan(sound, c.pan);
    rig.system.Play(sound, false);
    rig.Advance(300);
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " pan " << c.pan);
    EXPECT_NEAR(rig.Level(0, 100, 200), ToneRms(kAmplitude) * c.left, 0.003);
    EXPECT_NEAR(rig.Level(1, 100, 200), ToneRms(kAmplitude) * c.right, 0.003);
  }
}

TEST(SoundMixer, GlobalVolumeScalesEverythingAndOneIsUnchanged) {
  SoundRig rig;
  const auto sound = rig.Add(kSoundKindNormal, ToneWav(kTone, 1, kAmplitude));
  rig.system.PrepareAtStart();
  // PrepareAtStart puts the global volume at its top of 1000 mB, and the first 100 ms show that
  // the top plays the tone at its stored level. A volume of 0.5 then gives -4500, which is 5500
  // below the top, a factor of about 0.0018.
  EXPECT_EQ(rig.system.GlobalVolumeMb(), 1000);
  rig.system.Play(sound, false);
  rig.Advance(100);
  rig.system.SetGlobalVolume(0.5);  // -4500, 5500 below the top
  rig.Advance(100);
  EXPECT_NEAR(rig.Level(0, 0, 100), ToneRms(kAmplitude), 0.003);
  EXPECT_NEAR(rig.Level(0, 100, 200), ToneRms(kAmplitude) * Gain(-5500), 0.001);
}

// The single play lasts 100 ms: it is still playing at 50 ms, over at 150 ms and silent from 110
// ms. The looped tone, at 882 Hz, is still at full level ten lengths later.
TEST(SoundMixer, APlayEndsWithItsSoundAndALoopGoesOn) {
  SoundRig rig;
  const auto once = rig.Add(kSoundKindNormal, ToneWav(kTone, 0.1, kAmplitude));
  const auto looped = rig.Add(kSoundKindNormal, ToneWav(kTone * 2, 0.1, kAmplitude));
  rig.system.Play(once, false);
  rig.Advance(50);
  EXPECT_TRUE(rig.system.IsPlaying(once));
  rig.Advance(100);
  EXPECT_FALSE(rig.system.IsPlaying(once));
  EXPECT_EQ(rig.Level(0, 110, 150), 0);

  rig.system.Play(looped, true);
  rig.Advance(1000);
  EXPECT_TRUE(rig.system.IsPlaying(looped));
  EXPECT_NEAR(rig.Level(0, 1000, 1100), ToneRms(kAmplitude), 0.003);
}

// Both voices play the same samples in step, so they add up to twice the level. Stop ends every
// voice of the sound, not just the latest one.
TEST(SoundMixer, StopSilencesTheSoundAtOnce) {
  SoundRig rig;
  const auto sound = rig.Add(kSoundKindNormal, ToneWav(kTone, 0.1, kAmplitude));
  rig.system.Play(sound, true);
  rig.system.Play(sound, false);  // a second voice of the same sound
  rig.Advance(100);
  EXPECT_NEAR(rig.Level(0, 0, 100), 2 * ToneRms(kAmplitude), 0.005);
  rig.system.Stop(sound);
  EXPECT_FALSE(rig.system.IsPlaying(sound));
  rig.Advance(100);
  EXPECT_EQ(rig.Level(0, 100, 200), 0);
}

// The fade to 0.9, which is -960, reaches -480 at 100 ms, halfway in millibels. From 200 ms it
// holds at -960, and at 150 ms it is still more than 5% above that end level.
TEST(SoundMixer, AFadeReachesItsLevelInItsTime) {
  SoundRig rig;
  const auto sound = rig.Add(kSoundKindNormal, ToneWav(kTone, 2, kAmplitude));
  rig.system.Play(sound, false);
  rig.system.Fade(sound, 0.9, 200);  // to -960 over 200 ms, halfway at -480
  rig.Advance(400);
  EXPECT_NEAR(rig.Level(0, 95, 105), ToneRms(kAmplitude) * Gain(-480), 0.01);
  EXPECT_NEAR(rig.Level(0, 200, 400), ToneRms(kAmplitude) * Gain(-960), 0.002);
  EXPECT_GT(rig.Level(0, 150, 160), ToneRms(kAmplitude) * Gain(-960) * 1.05);
}

// The effect is stopped before measuring, so the 100 to 200 ms window holds the level of one tone:
// the second music alone.
TEST(SoundMixer, StartingBackgroundMusicReplacesTheMusicPlaying) {
  SoundRig rig;
  const auto first = rig.Add(kSoundKindBackground, ToneWav(kTone, 1, kAmplitude));
  const auto second = rig.Add(kSoundKindBackground, ToneWav(kTone, 1, kAmplitude));
  const auto effect = rig.Add(kSoundKindNormal, ToneWav(kTone, 1, kAmplitude));
  rig.system.Play(first, true);
  rig.system.Play(effect, false);
  rig.Advance(100);
  rig.system.Play(second, true);
  EXPECT_FALSE(rig.system.IsPlaying(first));
  EXPECT_TRUE(rig.system.IsPlaying(second));
  EXPECT_TRUE(rig.system.IsPlaying(effect));  // other sounds go on
  rig.system.Stop(effect);
  rig.Advance(100);
  EXPECT_NEAR(rig.Level(0, 100, 200), ToneRms(kAmplitude), 0.003);
}

// Tempo is clamped to 0.01 at the bottom and 100 at the top.
TEST(SoundMixer, TempoIsKeptWithinItsRange) {
  SoundRig rig;
  rig.system.SetTempo(0);
  EXPECT_DOUBLE_EQ(rig.system.Mixer().Tempo(), 0.01);
  rig.system.SetTempo(1000);
  EXPECT_DOUBLE_EQ(rig.system.Mixer().Tempo(), 100);
}

// The file holds 4410 frames per channel at 22050 Hz, yet it plays for 0.2 s on the 44100 Hz
// output: still playing at 150 ms and over by 250 ms. Its right side is read at full level.
TEST(SoundMixer, OtherRatesAndStereoFilesPlayAtTheirOwnPitchAndLength) {
  SoundRig rig;
  // 0.2 s at 22050 Hz in stereo plays for 0.2 s.
  const auto sound = rig.Add(kSoundKindNormal, ToneWav(kTone, 0.2, kAmplitude, 22050, 2));
  rig.system.Play(sound, false);
  rig.Advance(150);
  EXPECT_TRUE(rig.system.IsPlaying(sound));
  rig.Advance(100);
  EXPECT_FALSE(rig.system.IsPlaying(sound));
  EXPECT_NEAR(rig.Level(1, 50, 150), ToneRms(kAmplitude), 0.005);
}

// Frames numbered 0, 1, 2, ... on both sides, so a mixed frame tells where its voice was.
SharedAudio NumberedFrames(int frames) {
  auto audio = std::make_shared<CDecodedAudio>();
  for (int i = 0; i < frames; ++i) {
    audio->samples.push_back(static_cast<float>(i));
    audio->samples.push_back(static_cast<float>(i));
  }
  return audio;
}

// At kSilentMb the voice is not heard but still moves on, so 1400 frames through a 1000-frame loop
// leave it at frame 400. At 0 mB the next render starts at 400, reaches 999 at output frame 599
// and wraps to 0 at frame 600.
TEST(SoundMixer, AnUnheardVoiceMovesOnAndIsHeardWhereItGotTo) {
  CMixer mixer;
  const int channel = mixer.AddChannel(NumberedFrames(1000), false, false);
  mixer.Channel(channel)->SetVolume(kSilentMb);
  mixer.Play(channel, true);
  std::vector<float> out(2 * 700);
  mixer.Render(out.data(), 700);
  mixer.Render(out.data(), 700);  // 1400 frames: round once and 400 on
  EXPECT_EQ(out[0], 0.0f);
  ASSERT_TRUE(mixer.IsPlaying(channel));
  mixer.Channel(channel)->SetVolume(0);
  mixer.Render(out.data(), 700);
  EXPECT_EQ(out[0], 400.0f);
  EXPECT_EQ(out[2 * 599 + 1], 999.0f);
  EXPECT_EQ(out[2 * 600], 0.0f);  // round again

  // A single play ends on its last frame, heard or not.
  const int once = mixer.AddChannel(NumberedFrames(1000), false, false);
  mixer.Channel(once)->SetVolume(kSilentMb);
  mixer.Play(once, false);
  mixer.Render(out.data(), 700);
  EXPECT_TRUE(mixer.IsPlaying(once));
  mixer.Render(out.data(), 300);
  EXPECT_FALSE(mixer.IsPlaying(once));
}

// The nine bytes are not audio any decoder reads, so the sound gets no channel of its own and is
// not playing.
TEST(SoundMixer, DataNoDecoderReadsBecomesAMultimediaSound) {
  SoundRig rig;
  const auto sound = rig.Add(kSoundKindNormal, Bytes{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
  rig.system.Play(sound, false);
  EXPECT_EQ(rig.system.Mixer().ChannelCount(), 1);  // only the media player's
  EXPECT_FALSE(rig.system.IsPlaying(sound));
}

}  // namespace
}  // namespace vrun
