// libsndfile reads from memory through its virtual I/O; libmpg123 is fed the bytes whole.
#include "sound/decoded_audio.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vrun {

namespace {

// The bytes libsndfile reads through the callbacks below, with the read position, which MemorySeek
// and MemoryRead keep within 0..size.
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// SEEK_SET and any other whence count from 0; the result is clamped into 0..size, so with 100
// bytes at position 90, SEEK_CUR +20 stops at 100.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? size : 0;
  file->position = std::clamp<sf_count_t>(base + offset, 0, size);
  return file->position;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->bytes.size());
  // At most what remains is copied; at the end, or for a negative count, 0 is returned.
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - file->position);
  if (n > 0) std::memcpy(out, file->bytes.data() + file->position, static_cast<std::size_t>(n));
  file->position += n;
  return n;
}

// The file is opened for reading only; any write reports 0 bytes written.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t MemoryTell(void* user) {
  return static_cast<MemoryFile*>(user)->position;
}

// Mono is copied to both sides; of more channels the first two are kept.
void AppendAsStereo(const float* frames, std::int64_t count, int channels,
                    std::vector<float>& out) {
  // Each frame holds `channels` floats, so a 6-channel frame keeps its first two.
  for (std::int64_t i = 0; i < count; ++i) {
    const float* frame = frames + i * channels;
    out.push_back(frame[0]);
    out.push_back(channels > 1 ? frame[1] : frame[0]);
  }
}

// Outside these bounds a decoder gives no result.
bool UsableFormat(long rate, int channels) {
  return rate >= 1000 && rate <= 384000 && channels >= 1 && channels <= 64;
}

}  // namespace

// 14 bytes is the size of the standard MIDI header chunk (4 id, 4 length, 6 data).
bool IsMidiData(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 14 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

// `memory` lives on the stack until sf_close, after which libsndfile no longer calls back. The
// result is none when libsndfile cannot open the bytes or the format is unusable.
std::optional<CDecodedAudio> DecodeWithSndfile(std::span<const std::uint8_t> bytes) {
  MemoryFile memory{bytes, 0};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (file == nullptr) return std::nullopt;
  std::optional<CDecodedAudio> result;
  if (UsableFormat(info.samplerate, info.channels)) {
    CDecodedAudio audio;
    audio.sampleRate = info.samplerate;
    // At 44100 Hz the limit is 600 * 44100 = 26,460,000 frames; the block that crosses it is
    // trimmed by `keep`.
    const std::int64_t limit = kMaxDecodedSeconds * info.samplerate;
    constexpr sf_count_t kBlockFrames = 4096;
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames * info.channels));
    std::int64_t total = 0;
    while (total < limit) {
      const sf_count_t got = sf_readf_float(file, block.data(), kBlockFrames);
      // 0 or less marks the end of the data or a read error.
      if (got <= 0) break;
      const std::int64_t keep = std::min<std::int64_t>(got, limit - total);
      AppendAsStereo(block.data(), keep, info.channels, audio.samples);
      total += keep;
    }
    // Float files may hold any value; the mixer takes only finite ones.
    for (float& sample : audio.samples)
      if (!std::isfinite(sample)) sample = 0;
    result = std::move(audio);
  }
  // Closed on every path once opened.
  sf_close(file);
  return result;
}

namespace {

// An MP3 file starts with an ID3 tag or an MPEG frame header; anything else is not tried, so
// that damaged data of another format is not played as noise.
bool LooksLikeMpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0) return true;
  return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

}  // namespace

// The output is restricted to 32-bit float, mono or stereo, at every rate the library supports, so
// each read yields floats. The whole file is fed at once, and reading goes on until the library
// asks for more or fails.
std::optional<CDecodedAudio> DecodeWithMpg123(std::span<const std::uint8_t> bytes) {
  if (!LooksLikeMpeg(bytes)) return std::nullopt;
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (handle == nullptr) return std::nullopt;
  // Keeps the library's messages off the console.
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(handle);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i)
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  std::optional<CDecodedAudio> result;
  if (mpg123_open_feed(handle) == MPG123_OK &&
      mpg123_feed(handle, bytes.data(), bytes.size()) == MPG123_OK) {
    CDecodedAudio audio;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<unsigned char> block(16384);
    std::int64_t limit = 0;
    for (;;) {
      std::size_t done = 0;
      const int status = mpg123_read(handle, block.data(), block.size(), &done);
      // The first read reports the format; an unusable one ends decoding with no samples, so the
      // result is none.
      if (status == MPG123_NEW_FORMAT) {
        mpg123_getformat(handle, &rate, &channels, &encoding);
        if (!UsableFormat(rate, channels) || encoding != MPG123_ENC_FLOAT_32) break;
        audio.sampleRate = static_cast<int>(rate);
        limit = kMaxDecodedSeconds * rate;
        continue;
      }
      // Bytes before a format is known (channels 0) are not appended.
      if (channels > 0 && done > 0) {
        const auto frames =
            static_cast<std::int64_t>(done / (sizeof(float) * static_cast<std::size_t>(channels)));
        std::vector<float> floats(static_cast<std::size_t>(frames * channels));
        std::memcpy(floats.data(), block.data(), floats.size() * sizeof(float));
        // Trims the block that crosses the limit, so exactly `limit` frames remain.
        AppendAsStereo(floats.data(), std::min(frames, limit - audio.Frames()), channels,
                       audio.samples);
        if (audio.Frames() >= limit) break;
      }
      // NEED_MORE after the whole file was fed, DONE and errors all end the loop.
      if (status != MPG123_OK) break;
    }
    for (float& sample : audio.samples)
      if (!std::isfinite(sample)) sample = 0;
    // A result needs a known format and at least one frame.
    if (channels > 0 && audio.Frames() > 0) result = std::move(audio);
  }
  // Deleted on every path once created.
  mpg123_delete(handle);
  return result;
}

// MIDI is picked by its header; libmpg123 is tried only when libsndfile cannot open the bytes or
// gives an unusable format.
std::optional<CDecodedAudio> DecodeAudio(std::span<const std::uint8_t> bytes) {
  if (IsMidiData(bytes)) return RenderMidi(bytes);
  if (auto audio = DecodeWithSndfile(bytes)) return audio;
  return DecodeWithMpg123(bytes);
}

}  // namespace vrun
