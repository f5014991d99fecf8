// The sound functions and actions as game code calls them, on a running game with a sound
// system pulled by a virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/game_fixture.h"
#include "sound/cd_audio.h"
#include "sound/sound_system.h"
#include "sound/sound_test_audio.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;
using testing::GameFixture;
using testing::SoundRig;
using testing::ToneWav;

// Each test gets a folder named by the process id and the test name. The four sounds take indices
// 0 to 3 in the order added: snd_short, snd_music, snd_media_a, snd_media_b. The game is started
// before the rig is built over its sound table, and the rig's system is installed as the one game
// code reaches.
class SoundGame : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vrun-sound-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    AddSound("snd_short", kSoundKindNormal, ToneWav(441, 0.1, 0.5), ".wav");
    AddSound("snd_music", kSoundKindBackground, ToneWav(441, 1, 0.5), ".wav");
    // The multimedia test expects this odd file type, with its path parts and dashes, to be
    // reduced to .xwav inside the folder.
    AddSound("snd_media_a", kSoundKindMultimedia, ToneWav(441, 1, 0.5), "/../../x.w-a-v");
    AddSound("snd_media_b", kSoundKindMultimedia, ToneWav(882, 1, 0.5), ".wav");
    f.AddObject("obj");
    f.AddRoom("room");
    f.Start();
    rig = std::make_unique<SoundRig>(&f.game.sounds, folder_.string());
    SetSoundSystem(&rig->system);
  }
  // The rig is reset first, then the folder is removed along with any media files still in it.
  void TearDown() override {
    rig.reset();
    fs::remove_all(folder_);
  }

  // Adds the sound with an empty name and then names its slot. The returned index must be
  // non-negative for the slot lookup.
  void AddSound(const std::string& name, std::int32_t kind, Bytes data, std::string type) {
    CSound sound;
    sound.kind = kind;
    sound.fileType = std::move(type);
    sound.data = std::move(data);
    const auto index = f.game.sounds.Add("", std::move(sound));
    f.game.sounds.slots[static_cast<std::size_t>(index)]->name = name;
  }

  GameFixture f;
  std::unique_ptr<SoundRig> rig;
  fs::path folder_;
};

// snd_short is 100 ms long, so it is playing at 50 ms and over by 110 ms. Looped, it still plays
// after a second, and action_if_sound reports the same; sound_stop_all ends it at once.
TEST_F(SoundGame, IsPlayingFollowsTheVoice) {
  EXPECT_EQ(f.Real("return sound_isplaying(snd_short)"), 0);
  f.Run("sound_play(snd_short)");
  EXPECT_EQ(f.Real("return sound_isplaying(snd_short)"), 1);
  rig->Advance(50);
  EXPECT_EQ(f.Real("return sound_isplaying(snd_short)"), 1);
  rig->Advance(60);
  EXPECT_EQ(f.Real("return sound_isplaying(snd_short)"), 0);
  f.Run("sound_loop(snd_short)");
  rig->Advance(1000);
  EXPECT_EQ(f.Real("return action_if_sound(snd_short)"), 1);
  f.Run("sound_stop_all()");
  EXPECT_EQ(f.Real("return sound_isplaying(snd_short)"), 0);
  EXPECT_TRUE(f.errors.empty());
}

// Indices 99 and -1 both name no sound. The three sound_ functions share one message, the two
// queries return 0 without any error, and each action, the delete and the replace report their own
// message.
TEST_F(SoundGame, MissingSoundsAreReportedWithTheirOwnMessages) {
  f.Run("sound_play(99); sound_volume(-1, 1); sound_effect_echo(99, 1, 1, 1, 1, 0)");
  EXPECT_EQ(f.errors, std::vector<std::string>(3, "Sound does not exist."));
  f.errors.clear();
  EXPECT_EQ(f.Real("return sound_isplaying(99) + action_if_sound(99)"), 0);
  EXPECT_TRUE(f.errors.empty());
  f.Run(
      "action_sound(99, 0); action_end_sound(99, 0); sound_delete(99); sound_replace(99, 'a', 0, "
      "0)");
  EXPECT_EQ(f.errors,
            (std::vector<std::string>{
                "Trying to play non-existing sound.", "Trying to stop non-existing sound.",
                "Trying to delete non-existing sound.", "Trying to replace non-existing sound."}));
}

// snd_music, a background sound, reports kind 1. Index 42 holds no sound, so its kind is -1, its
// name is <undefined>, and its preload and existence are 0. Deleting snd_short frees index 0.
TEST_F(SoundGame, ResourceQueriesFollowTheTable) {
  EXPECT_EQ(f.Real("return sound_exists(snd_music)"), 1);
  EXPECT_EQ(f.Real("return sound_get_kind(snd_music)"), 1);
  EXPECT_EQ(f.Run("return sound_get_name(snd_music)").text.Str(), "snd_music");
  EXPECT_EQ(f.Run("return sound_name(42)").text.Str(), "<undefined>");
  EXPECT_EQ(f.Real("return sound_get_kind(42)"), -1);
  EXPECT_EQ(f.Real("return sound_get_preload(42) + sound_exists(42)"), 0);
  f.Run("sound_delete(snd_short)");
  EXPECT_EQ(f.Real("return sound_exists(0)"), 0);
}

// The file's upper-case extension is kept as given. The new sound takes index 4, after the four
// sounds of the fixture, and gets a name built from that index. A file that does not exist gives
// -1.
TEST_F(SoundGame, AddedAndReplacedSoundsPlayFromTheirFiles) {
  const fs::path file = folder_ / "Tone.WAV";
  {
    const Bytes tone = ToneWav(441, 0.5, 0.5);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(tone.data()),
               static_cast<std::streamsize>(tone.size()));
  }
  const double index = f.Real("return sound_add('" + file.string() + "', 0, 1)");
  ASSERT_EQ(index, 4);
  EXPECT_EQ(f.Run("return sound_get_name(4)").text.Str(), "__newsound4");
  EXPECT_EQ(f.game.sounds.Get(4)->fileType, ".WAV");
  EXPECT_EQ(f.game.sounds.Get(4)->fileName, "Tone.WAV");
  EXPECT_EQ(f.Real("return sound_add('/no/such/file.wav', 0, 1)"), -1);
  f.Run("sound_play(4)");
  rig->Advance(100);
  EXPECT_EQ(f.Real("return sound_isplaying(4)"), 1);

  // Replacing stops the old sample; the new one plays from its file.
  EXPECT_EQ(f.Real("return sound_replace(snd_short, '" + file.string() + "', 0, 0)"), 1);
  // The replace returned 1, and the preload argument of 0 shows here. The replacement is 0.5 s
  // long, so it is still playing at 300 ms, when the old 0.1 s sample would be over; sound_discard
  // then stops it.
  EXPECT_EQ(f.Real("return sound_get_preload(snd_short)"), 0);
  f.Run("sound_play(snd_short)");
  rig->Advance(300);
  EXPECT_EQ(f.Real("return sound_isplaying(snd_short)"), 1);  // 0.5 s now, not 0.1 s
  f.Run("sound_discard(snd_short)");
  EXPECT_EQ(f.Real("return sound_isplaying(snd_short)"), 0);
  EXPECT_TRUE(f.errors.empty());
}

// The sound's bytes are written into the rig's folder, and its data is dropped from the table.
// Playing snd_media_b stops snd_media_a, since one media file plays at a time. Stopping
// snd_media_a afterwards leaves snd_media_b going, and its tone of amplitude 0.5 has a level near
// 0.35, over 0.3.
TEST_F(SoundGame, MultimediaSoundsPlayOneAtATimeFromTheTemporaryFolder) {
  f.Run("sound_play(snd_media_a)");
  const std::string file = rig->system.MediaFileOf(2);
  // The extension from the game data is reduced to a plain one inside the folder.
  EXPECT_EQ(fs::path(file).parent_path(), folder_);
  EXPECT_EQ(fs::path(file).extension(), ".xwav");
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(f.game.sounds.Get(2)->data.has_value());
  EXPECT_EQ(f.Real("return sound_isplaying(snd_media_a)"), 1);
  f.Run("sound_loop(snd_media_b)");
  EXPECT_EQ(f.Real("return sound_isplaying(snd_media_a)"), 0);
  f.Run("sound_stop(snd_media_a)");  // not the player's file: the player goes on
  EXPECT_EQ(f.Real("return sound_isplaying(snd_media_b)"), 1);
  rig->Advance(100);
  EXPECT_GT(rig->Level(0, 0, 100), 0.3);

  // A replaced multimedia sound gets a file of its own; the old one goes.
  const fs::path source = folder_ / "new.ogg";
  // Replacing copies the new file into a new file with its own extension, .ogg, and removes the
  // old one. The replacement is not audio, so playing it ends at once and both media sounds then
  // report not playing. Shutdown deletes the file that is left.
  std::ofstream(source, std::ios::binary) << "not really audio";
  EXPECT_EQ(f.Real("return sound_replace(snd_media_a, '" + source.string() + "', 3, 1)"), 1);
  const std::string replaced = rig->system.MediaFileOf(2);
  EXPECT_NE(replaced, file);
  EXPECT_EQ(fs::path(replaced).extension(), ".ogg");
  EXPECT_FALSE(fs::exists(file));
  f.Run("sound_play(snd_media_a)");  // no decoder reads it: played and over at once
  EXPECT_EQ(f.Real("return sound_isplaying(snd_media_a) + sound_isplaying(snd_media_b)"), 0);
  rig->system.Shutdown();
  EXPECT_FALSE(fs::exists(replaced));
}

// The added sound takes index 4. Its file is written with no bytes, and the play finds nothing to
// play, without raising an error.
TEST_F(SoundGame, AMultimediaSoundWithEmptyDataGetsAnEmptyFile) {
  AddSound("snd_media_empty", kSoundKindMultimedia, Bytes{}, ".wav");
  f.Run("sound_play(snd_media_empty)");
  const std::string file = rig->system.MediaFileOf(4);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_EQ(f.Real("return sound_isplaying(snd_media_empty)"), 0);  // nothing to play
  EXPECT_TRUE(f.errors.empty());
}

// Global volumes of 0 and 1 give the two ends of the range, -10000 and 1000, and tempo 0 is
// clamped to 0.01. The effect bits reach the chain of snd_music, index 1: echo is present and
// chorus is absent, so the chorus parameters fall on nothing. A set of 0 clears the chain.
TEST_F(SoundGame, VolumeTempoAndEffectsReachTheMixer) {
  f.Run("sound_global_volume(0)");
  EXPECT_EQ(rig->system.GlobalVolumeMb(), -10000);
  f.Run("sound_global_volume(1)");
  EXPECT_EQ(rig->system.GlobalVolumeMb(), 1000);
  f.Run("sound_background_tempo(0)");
  EXPECT_DOUBLE_EQ(rig->system.Mixer().Tempo(), 0.01);
  f.Run("sound_effect_set(snd_music, se_echo | se_reverb)");
  EXPECT_NE(rig->system.FindEffect(1, kEffectEcho), nullptr);
  EXPECT_EQ(rig->system.FindEffect(1, kEffectChorus), nullptr);
  // Parameters for an effect the chain lacks change nothing and report nothing.
  f.Run("sound_effect_chorus(snd_music, 50, 10, 25, 1, 1, 16, 3)");
  f.Run("sound_effect_set(snd_music, 0)");
  EXPECT_EQ(rig->system.FindEffect(1, kEffectEcho), nullptr);
  EXPECT_TRUE(f.errors.empty());
}

// The 100 ms sound comes out only between 200 and 300 ms, at its full level, with silence before
// and after.
TEST_F(SoundGame, EffectParametersReachTheFirstEffectOfTheirKind) {
  // All wet, no feedback, 200 ms: the sound is heard only as its echo.
  f.Run("sound_effect_set(snd_short, se_echo); sound_effect_echo(snd_short, 100, 0, 200, 200, 0)");
  f.Run("sound_play(snd_short)");
  rig->Advance(400);
  EXPECT_LT(rig->Level(0, 0, 100), 0.001);
  EXPECT_NEAR(rig->Level(0, 200, 300), testing::ToneRms(0.5), 0.01);
  EXPECT_LT(rig->Level(0, 310, 400), 0.001);
  EXPECT_TRUE(f.errors.empty());
}

// Every CD query reads 0, even after cd_play, and the MCI command answers with an empty string.
TEST_F(SoundGame, TheMachineHasNoCdDrive) {
  EXPECT_EQ(f.Real("cd_init(); return cd_present() + cd_number() + cd_playing() + cd_paused()"), 0);
  EXPECT_EQ(f.Real("cd_play(0, 2); return cd_track() + cd_length() + cd_track_length(1) + "
                   "cd_position() + cd_track_position()"),
            0);
  EXPECT_EQ(f.Run("return MCI_command('status cdaudio mode')").text.Str(), "");
  EXPECT_EQ(f.Real("return action_cd_present() + action_cd_playing()"), 0);
}

// The sender records each command and answers as a drive with five tracks. A first track of 0 goes
// out as 1, and the end is the track after the last, 3. With a last track of 9, past the five, no
// end is sent. ReplyNumber keeps the digits of a reply, so a1b2c gives 12, and a reply with no
// digits gives 0.
TEST(SoundCd, CdPlayAsksForTheTracksFromItsFirstToTheStartOfTheOneAfterItsLast) {
  std::vector<std::string> sent;
  CCdAudio cd([&](std::string_view command) -> std::string {
    sent.emplace_back(command);
    if (command == "status cdaudio media present") return "true";
    if (command == "status cdaudio number of tracks") return "5";
    return "";
  });
  cd.Play(0, 2);
  EXPECT_EQ(sent.back(), "play cdaudio from 1 to 3");
  cd.Play(2, 9);
  EXPECT_EQ(sent.back(), "play cdaudio from 2");
  EXPECT_EQ(CCdAudio::ReplyNumber("a1b2c"), 12);
  EXPECT_EQ(CCdAudio::ReplyNumber("none"), 0);
}

}  // namespace
}  // namespace vrun
