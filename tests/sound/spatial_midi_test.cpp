// 3D sounds placed around the listener, and MIDI files rendered to audio.
#include <gtest/gtest.h>

#include "sound/decoded_audio.h"
#include "sound/sound_test_audio.h"
#include "sound/spatial.h"

namespace vrun {
namespace {

using testing::SoundRig;
using testing::ToneRms;
using testing::ToneWav;

TEST(Sound3D, ASoundToTheRightComesOutOnTheRight) {
  SoundRig rig;
  const auto sound = rig.Add(kSoundKind3D, ToneWav(441, 1, 0.5));
  rig.system.Set3DPosition(sound, 4, 0, 0);
  rig.system.Play(sound, false);
  rig.Advance(200);
  const double left = rig.Level(0, 100, 200);
  const double right = rig.Level(1, 100, 200);
  EXPECT_LT(left, right * 0.01);
  EXPECT_NEAR(right, ToneRms(0.5) / 4, 0.003);  // a quarter at four times the min distance
}

TEST(Sound3D, LoudnessFallsInverselyWithDistanceBetweenItsBounds) {
  struct Case {
    double distance;
    double gain;
  };
  // min distance 2, max 20: full level up to 2, then 2/d, then no further fall after 20.
  const Case cases[] = {{1, 1}, {2, 1}, {4, 0.5}, {10, 0.2}, {20, 0.1}, {40, 0.1}};
  for (const Case& c : cases) {
    C3DSettings settings;
    settings.position = {0, 0, c.distance};
    settings.minDistance = 2;
    settings.maxDistance = 20;
    const CSpatialGains gains = ComputeSpatialGains(settings);
    EXPECT_NEAR(gains.left, c.gain, 1e-9) << c.distance;
    EXPECT_NEAR(gains.right, c.gain, 1e-9) << c.distance;
  }
}

TEST(Sound3D, ConesAndDopplerShapeTheSound) {
  C3DSettings facing;
  facing.position = {0, 0, 1};
  facing.coneOrientation = {0, 0, -1};  // towards the listener
  facing.insideAngle = 90;
  facing.outsideAngle = 180;
  facing.outsideVolumeMb = -2000;
  EXPECT_NEAR(ComputeSpatialGains(facing).left, 1, 1e-9);
  C3DSettings away = facing;
  away.coneOrientation = {0, 0, 1};
  EXPECT_NEAR(ComputeSpatialGains(away).left, 0.1, 1e-9);

  C3DSettings approaching;
  approaching.position = {0, 0, 100};
  approaching.velocity = {0, 0, -kSpeedOfSound / 4};
  EXPECT_NEAR(ComputeSpatialGains(approaching).rate, 4.0 / 3, 1e-9);
  approaching.velocity = {0, 0, kSpeedOfSound};
  EXPECT_NEAR(ComputeSpatialGains(approaching).rate, 0.5, 1e-9);
  approaching.position = {std::nan(""), 0, 0};
  EXPECT_EQ(ComputeSpatialGains(approaching).left, 0);
}

TEST(Sound3D, PanAndPlacementDoNothingForTheWrongKind) {
  SoundRig rig;
  const auto flat = rig.Add(kSoundKindNormal, ToneWav(441, 1, 0.5));
  rig.system.Set3DPosition(flat, 100, 0, 0);
  rig.system.Play(flat, false);
  rig.Advance(100);
  EXPECT_NEAR(rig.Level(0, 0, 100), ToneRms(0.5), 0.003);
}

TEST(SoundMidi, AMidiFileRendersToAudibleSound) {
  const Bytes midi = testing::TinyMidi();
  ASSERT_TRUE(IsMidiData(midi));
  std::optional<CDecodedAudio> audio = RenderMidi(midi);
  ASSERT_TRUE(audio.has_value());
  EXPECT_TRUE(audio->midi);
  EXPECT_GT(audio->Frames(), 44100 / 2);
  EXPECT_GT(testing::Rms(audio->samples, 0, 0, 22050), 0.001);

  SoundRig rig;
  const auto sound = rig.Add(kSoundKindBackground, midi, ".mid");
  rig.system.Play(sound, false);
  rig.Advance(400);
  EXPECT_TRUE(rig.system.IsPlaying(sound));
  EXPECT_GT(rig.Level(0, 0, 400), 0.001);
}

TEST(SoundMidi, DamagedMidiDataGivesNoAudio) {
  Bytes midi = testing::TinyMidi();
  midi.resize(20);
  // Nothing to play, or at most the synthesizer's tail: never a crash or a runaway render.
  const std::optional<CDecodedAudio> audio = RenderMidi(midi);
  if (audio) {
    EXPECT_LE(audio->Frames(), 44100 * 2);
  }
}

}  // namespace
}  // namespace vrun
