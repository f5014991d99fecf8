/*
 * Writes 16-bit stereo PCM WAV at 44.1 kHz into the path with ".tmp" added. Open writes a header
 * with a data size of 0, Append converts float frames and writes them, and Finish seeks back,
 * rewrites the header with the real sizes and renames the temporary file onto the path. Any failed
 * write sets failed_; after that, appends are skipped and Finish deletes the temporary file and
 * returns false. A writer destroyed while its file is still open also deletes the temporary file.
 */
#include "platform/audio_wav_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/audio_device.h"

namespace vrun {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// Each frame holds two 16-bit samples, so it takes 4 bytes.
constexpr std::uint32_t kBytesPerFrame = 2 * kAudioChannels;

// Values are stored little-endian, as WAV requires.
void PutU16(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value & 0xFF);
  out[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutU32(std::uint8_t* out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out + 2, value >> 16);
}

}  // namespace

std::int16_t FloatToPcm16(float sample) {
  // NaN is the only value not equal to itself.
  if (!(sample == sample)) return 0;  // NaN
  const float clamped = std::clamp(sample, -1.0f, 1.0f);
  // 1.0 becomes 32767, −1.0 becomes −32767, and 0.5 becomes 16384.
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

// A file that is still open means Finish was never reached, so the partial temporary file is
// deleted.
CWavFileWriter::~CWavFileWriter() {
  if (file_ != nullptr) {
    std::fclose(file_);
    std::remove(temporaryPath_.c_str());
  }
}

bool CWavFileWriter::Open(const std::string& path) {
  path_ = path;
  temporaryPath_ = path + ".tmp";
  file_ = std::fopen(temporaryPath_.c_str(), "wb");
  if (file_ == nullptr) return false;
  frames_ = 0;
  failed_ = false;
  WriteHeader(0);
  return !failed_;
}

void CWavFileWriter::WriteHeader(std::uint32_t dataBytes) {
  std::array<std::uint8_t, kHeaderBytes> header{};
  auto put = [&](std::size_t at, const char* tag) { std::copy(tag, tag + 4, header.begin() + at); };
  put(0, "RIFF");
  // The RIFF size counts everything after its first 8 bytes: the data plus 36.
  PutU32(&header[4], dataBytes + kHeaderBytes - 8);
  put(8, "WAVE");
  put(12, "fmt ");
  PutU32(&header[16], 16);
  PutU16(&header[20], 1);  // integer PCM
  PutU16(&header[22], kAudioChannels);
  PutU32(&header[24], kAudioSampleRate);
  // The byte rate is 44100 × 4 = 176400.
  PutU32(&header[28], kAudioSampleRate * kBytesPerFrame);
  PutU16(&header[32], kBytesPerFrame);
  PutU16(&header[34], 16);
  put(36, "data");
  PutU32(&header[40], dataBytes);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) failed_ = true;
}

void CWavFileWriter::Append(const float* interleaved, int frames) {
  if (file_ == nullptr || frames <= 0 || failed_) return;
  // A WAV file's sizes are 32-bit: samples past that are dropped, the file stays valid.
  const std::int64_t limit =
      (std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) / kBytesPerFrame;
  // The limit works out to (4294967295 − 44) / 4 = 1073741812 frames.
  const std::int64_t room = limit - frames_;
  if (room <= 0) return;
  const int count = static_cast<int>(std::min<std::int64_t>(frames, room));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kBytesPerFrame);
  for (int i = 0; i < count * kAudioChannels; ++i)
    PutU16(&bytes[static_cast<std::size_t>(i) * 2],
           static_cast<std::uint16_t>(FloatToPcm16(interleaved[i])));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  frames_ += count;
}

bool CWavFileWriter::Finish() {
  if (file_ == nullptr) return false;
  if (std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
  // The header rewrite is skipped after any failure, since the file will be removed anyway.
  if (!failed_) WriteHeader(static_cast<std::uint32_t>(frames_ * kBytesPerFrame));
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  // The path receives the file only when every write, the header rewrite and the close succeeded;
  // otherwise the temporary file is removed.
  if (failed_ || std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    std::remove(temporaryPath_.c_str());
    return false;
  }
  return true;
}

}  // namespace vrun
