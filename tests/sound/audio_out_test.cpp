// The whole program: a game that plays sounds from its events, run headless with --audio-out;
// the WAV file holds what the mixer rendered at the virtual clock's pace.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/sound_test_audio.h"
#include "support/run_program.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(SoundAudioOut, TheRecordingHoldsWhatTheGamePlayed) {
  const fs::path game = fs::path(VRUN_SOURCE_DIR) / "tests" / "games" / "sound_playing";
  const fs::path folder = fs::temp_directory_path() / "vrun-audio-out-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path packed = folder / "game.vgame";
  const fs::path wav = folder / "played.wav";
  ASSERT_EQ(test::RunProgram(std::string(VPACK_BINARY) + " build " + test::Quote(game.string()) +
                             " -o " + test::Quote(packed.string()))
                .exitStatus,
            0);
  const test::ProgramResult run =
      test::RunProgram(std::string(VRUN_BINARY) + " --headless --frames 12 --audio-out " +
                       test::Quote(wav.string()) + " " + test::Quote(packed.string()));
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_FALSE(fs::exists(wav.string() + ".tmp"));

  std::ifstream in(wav, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  fs::remove_all(folder);
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(U32At(bytes, 24), 44100u);             // rate
  EXPECT_EQ(bytes[22] | bytes[23] << 8, 2);        // channels
  EXPECT_EQ(bytes[34] | bytes[35] << 8, 16);       // bits
  EXPECT_EQ(U32At(bytes, 40), bytes.size() - 44);  // data size
  std::vector<float> played;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
    played.push_back(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8) / 32768.0f);

  // 12 steps at 30 per second: the game ran for about 0.4 s of virtual time.
  const std::size_t frames = played.size() / 2;
  EXPECT_NEAR(static_cast<double>(frames), 0.4 * 44100, 0.04 * 44100);
  using testing::FramesAt;
  using testing::Rms;
  // The beep (0.2 s, centred) and the music (panned left) from the first step...
  EXPECT_GT(Rms(played, 1, 0, FramesAt(150)), 0.2);
  // ...then the music alone, left of centre, until it stops at the tenth step.
  const double left = Rms(played, 0, FramesAt(220), FramesAt(280));
  const double right = Rms(played, 1, FramesAt(220), FramesAt(280));
  EXPECT_GT(left, 0.01);
  EXPECT_GT(left, right * 3);
}

}  // namespace
}  // namespace vrun
