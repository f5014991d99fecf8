// The compressed formats decode to the sound they hold: OGG Vorbis and FLAC through
// libsndfile, MP3 through libmpg123 as well. The files are made here with libsndfile's own
// writers; a format this machine's libsndfile cannot write is skipped.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "sound/decoded_audio.h"
#include "sound/sound_test_audio.h"

namespace vrun {
namespace {

using testing::Rms;
using testing::ToneRms;

// A file libsndfile writes into memory.
struct MemoryOut {
  std::vector<std::uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t OutLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryOut*>(user)->bytes.size());
}

sf_count_t OutSeek(sf_count_t offset, int whence, void* user) {
  auto* out = static_cast<MemoryOut*>(user);
  const sf_count_t base = whence == SEEK_CUR   ? out->position
                          : whence == SEEK_END ? static_cast<sf_count_t>(out->bytes.size())
                                               : 0;
  out->position = std::max<sf_count_t>(0, base + offset);
  return out->position;
}

sf_count_t OutRead(void* to, sf_count_t count, void* user) {
  auto* out = static_cast<MemoryOut*>(user);
  const auto size = static_cast<sf_count_t>(out->bytes.size());
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - std::min(size, out->position));
  if (n > 0) std::memcpy(to, out->bytes.data() + out->position, static_cast<std::size_t>(n));
  out->position += n;
  return n;
}

sf_count_t OutWrite(const void* from, sf_count_t count, void* user) {
  auto* out = static_cast<MemoryOut*>(user);
  const auto end = static_cast<std::size_t>(out->position + count);
  if (out->bytes.size() < end) out->bytes.resize(end);
  std::memcpy(out->bytes.data() + out->position, from, static_cast<std::size_t>(count));
  out->position += count;
  return count;
}

sf_count_t OutTell(void* user) {
  return static_cast<MemoryOut*>(user)->position;
}

// A tone on the left (and a quieter one of another pitch on the right, in stereo) encoded in
// `format`; empty when libsndfile cannot write it.
std::vector<std::uint8_t> Encode(int format, int rate, int channels, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  if (sf_format_check(&info) == 0) return {};
  MemoryOut out;
  SF_VIRTUAL_IO io{OutLength, OutSeek, OutRead, OutWrite, OutTell};
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &out);
  if (file == nullptr) return {};
  const auto frames = static_cast<int>(seconds * rate);
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t)));
    if (channels == 2)
      samples.push_back(static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * 660 * t)));
  }
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  return out.bytes;
}

struct FormatCase {
  const char* name;
  int format;
  int channels;
  bool lossless;
};

TEST(SoundDecoding, CompressedFilesDecodeToTheirSound) {
  const FormatCase cases[] = {
      {"FLAC mono", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, true},
      {"FLAC stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, true},
      {"OGG Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, false},
      {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, false},
  };
  constexpr int kRate = 44100;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = Encode(c.format, kRate, c.channels, 0.5);
    if (bytes.empty()) {
      std::printf("(%s: libsndfile cannot write it here, not checked)\n", c.name);
      continue;
    }
    const std::optional<CDecodedAudio> audio = DecodeAudio(bytes);
    ASSERT_TRUE(audio.has_value());
    EXPECT_EQ(audio->sampleRate, kRate);
    EXPECT_FALSE(audio->midi);
    // Lossy coders add a little silence at the ends, never take any sound away.
    EXPECT_GE(audio->Frames(), kRate / 2 - (c.lossless ? 0 : 1200));
    EXPECT_LE(audio->Frames(), kRate / 2 + (c.lossless ? 0 : 4000));
    // Mono plays on both sides; stereo keeps its sides apart. Measured away from the ends.
    const double tolerance = c.lossless ? 0.001 : 0.02;
    EXPECT_NEAR(Rms(audio->samples, 0, 4410, 17640), ToneRms(0.5), tolerance);
    EXPECT_NEAR(Rms(audio->samples, 1, 4410, 17640), ToneRms(c.channels == 2 ? 0.25 : 0.5),
                tolerance);
  }
}

TEST(SoundDecoding, Mpg123ReadsMp3OnItsOwn) {
  const std::vector<std::uint8_t> bytes =
      Encode(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 1, 0.5);
  if (bytes.empty()) GTEST_SKIP() << "libsndfile cannot write MP3 here";
  const std::optional<CDecodedAudio> audio = DecodeWithMpg123(bytes);
  ASSERT_TRUE(audio.has_value());
  EXPECT_EQ(audio->sampleRate, 22050);
  EXPECT_GE(audio->Frames(), 11025 - 600);
  EXPECT_NEAR(Rms(audio->samples, 0, 2205, 8820), ToneRms(0.5), 0.02);
  EXPECT_NEAR(Rms(audio->samples, 1, 2205, 8820), ToneRms(0.5), 0.02);
  // Not MP3 data at all: no sound rather than noise.
  const auto wav = testing::ToneWav(440, 0.1, 0.5);
  EXPECT_FALSE(DecodeWithMpg123(wav).has_value());
}

TEST(SoundDecoding, ACutOffFileGivesAtMostWhatItHolds) {
  const FormatCase cases[] = {
      {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, true},
      {"OGG Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, false},
      {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, false},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = Encode(c.format, 44100, c.channels, 1);
    if (bytes.empty()) continue;
    bytes.resize(bytes.size() / 2);
    const std::optional<CDecodedAudio> audio = DecodeAudio(bytes);
    if (!audio) continue;  // refusing the file is as good as playing its first half
    EXPECT_LT(audio->Frames(), 44100);
    for (float sample : audio->samples)
      ASSERT_TRUE(std::isfinite(sample) && std::abs(sample) <= 1.5f);
  }
}

}  // namespace
}  // namespace vrun
