// The paced audio device: renders on the caller's thread the frames that the clock's time
// stands for, counted from when the device was opened.
#include <vector>

#include "platform/audio_device.h"

namespace vrun {

namespace {

constexpr int kChunkFrames = 1024;
constexpr std::int64_t kMicrosPerSecond = 1000000;

class CPacedAudioDevice : public IAudioDevice {
 public:
  explicit CPacedAudioDevice(IClock& clock) : clock_(clock) {}

  bool Open(AudioRenderer render) override {
    render_ = std::move(render);
    originMicros_ = clock_.NowMicros();
    renderedFrames_ = 0;
    return true;
  }
  void Close() override {
    CatchUp();
    render_ = nullptr;
  }
  void Lock() override { CatchUp(); }
  void Unlock() override {}

  void CatchUp() override {
    if (!render_ || rendering_) return;
    rendering_ = true;
    // Whole frames of the time that passed; the product stays far inside 64 bits for any
    // run shorter than thousands of years.
    const std::int64_t elapsed = clock_.NowMicros() - originMicros_;
    const std::int64_t due = elapsed * kAudioSampleRate / kMicrosPerSecond;
    buffer_.resize(std::size_t{kChunkFrames} * kAudioChannels);
    while (renderedFrames_ < due) {
      const int frames =
          static_cast<int>(std::min<std::int64_t>(kChunkFrames, due - renderedFrames_));
      render_(buffer_.data(), frames);
      renderedFrames_ += frames;
    }
    rendering_ = false;
  }

 private:
  IClock& clock_;
  AudioRenderer render_;
  std::int64_t originMicros_ = 0;
  std::int64_t renderedFrames_ = 0;
  bool rendering_ = false;
  std::vector<float> buffer_;
};

}  // namespace

std::unique_ptr<IAudioDevice> CreatePacedAudioDevice(IClock& clock) {
  return std::make_unique<CPacedAudioDevice>(clock);
}

}  // namespace vrun
