// 3D sounds placed around the listener, and MIDI files rendered to audio.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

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

// A one-second note on a flute, whose fundamental is its strongest partial, as a format 0
// standard MIDI file.
Bytes HeldFluteNote() {
  const Bytes track = {0x00, 0xC0, 0x13,        // program: church organ
                       0x00, 0x90, 0x45, 0x64,  // note on, A at 440 Hz
                       0x81, 0x40, 0x80, 0x45,  // two quarter notes later (1 s), note off
                       0x40, 0x00, 0xFF, 0x2F,  // end of track
                       0x00};
  Bytes out;
  testing::PutTag(out, "MThd");
  out.insert(out.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60});
  testing::PutTag(out, "MTrk");
  out.insert(out.end(), {0, 0, 0, static_cast<std::uint8_t>(track.size())});
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

// The frequency (in whole hertz, 100..2000) of the strongest partial of the left channel
// over frames [from, to).
int StrongestPartial(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  int best = 0;
  double bestPower = -1;
  for (int hz = 100; hz <= 2000; ++hz) {
    double re = 0;
    double im = 0;
    for (std::size_t i = from; i < to; ++i) {
      const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / 44100;
      re += stereo[2 * i] * std::cos(phase);
      im += stereo[2 * i] * std::sin(phase);
    }
    const double power = re * re + im * im;
    if (power > bestPower) {
      bestPower = power;
      best = hz;
    }
  }
  return best;
}

TEST(SoundMidi, TempoChangesTheSpeedOfMusicButNotItsPitch) {
  const Bytes midi = HeldFluteNote();
  const auto play = [&](double tempo) {
    auto rig = std::make_unique<SoundRig>();
    rig->system.SetTempo(tempo);
    rig->system.Play(rig->Add(kSoundKindBackground, midi, ".mid"), false);
    rig->Advance(2500);
    return rig;
  };
  // The strongest partial over the same stretch of the music, 300 to 500 ms into it.
  const auto pitchAt = [](const SoundRig& rig, double tempo) {
    return StrongestPartial(rig.Played(), testing::FramesAt(300 / tempo),
                            testing::FramesAt(500 / tempo));
  };
  const auto normal = play(1);
  const int pitch = pitchAt(*normal, 1);
  for (const double tempo : {2.0, 0.5}) {
    const auto rig = play(tempo);
    EXPECT_NEAR(pitchAt(*rig, tempo), pitch, 5) << tempo;
  }
  // The note, one second of music, ends in half the time at tempo 2 and in twice the time at
  // tempo 0.5 (bar what the synthesizer's reverberation leaves).
  const auto fast = play(2);
  EXPECT_GT(fast->Level(0, 300, 450), 0.01);
  EXPECT_LT(fast->Level(0, 700, 800), normal->Level(0, 700, 800) * 0.3);
  const auto slow = play(0.5);
  EXPECT_GT(slow->Level(0, 1300, 1500), normal->Level(0, 1300, 1500) * 3);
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
