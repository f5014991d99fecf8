// CWavFileWriter: records a float stereo stream into a 16-bit 44.1 kHz stereo WAV file. The
// samples go to a temporary name beside the target, which becomes the target on Finish, so a
// run that dies leaves no half-written file under the target's name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vrun {

class CWavFileWriter {
 public:
  CWavFileWriter() = default;
  ~CWavFileWriter();
  CWavFileWriter(const CWavFileWriter&) = delete;
  CWavFileWriter& operator=(const CWavFileWriter&) = delete;

  // False when the temporary file cannot be created.
  bool Open(const std::string& path);
  // Appends interleaved stereo frames; samples are clamped to -1..1.
  void Append(const float* interleaved, int frames);
  // Completes the header and renames the file to its target; false on any write failure.
  bool Finish();

  std::int64_t FramesWritten() const { return frames_; }

 private:
  void WriteHeader(std::uint32_t dataBytes);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string temporaryPath_;
  std::int64_t frames_ = 0;
  bool failed_ = false;
};

// The 16-bit sample for a float sample, rounded and clamped.
std::int16_t FloatToPcm16(float sample);

}  // namespace vrun
