// The SDL audio device: float stereo at 44.1 kHz, pulled by SDL's audio thread.
#include <SDL.h>

#include <algorithm>

#include "platform/audio_device.h"
#include "platform/sdl_start.h"

namespace vrun {

namespace {

// The number of frames SDL is asked for per callback.
constexpr Uint16 kBufferFrames = 1024;

class CSdlAudioDevice : public IAudioDevice {
 public:
  ~CSdlAudioDevice() override { Close(); }

  bool Open(AudioRenderer render) override {
    // subsystem_ records the start, so Close quits only what Open started.
    if (!StartSdlSubsystem(SDL_INIT_AUDIO)) return false;
    subsystem_ = true;
    // render_ is stored before the device opens, because the callback may run as soon as the
    // device is unpaused.
    render_ = std::move(render);
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &CSdlAudioDevice::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // With allowed changes 0, SDL converts to the wanted format itself, so Fill can always write
    // 32-bit float stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
      Close();
      return false;
    }
    // SDL opens the device paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // Closing the device stops its callback thread before render_ is cleared. The flags make
  // repeated calls, such as the destructor's, do nothing.
  void Close() override {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    if (subsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
    }
    render_ = nullptr;
  }

  void Lock() override {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  void Unlock() override {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  void CatchUp() override {}

 private:
  // This runs on SDL's audio thread with length in bytes, 8 per stereo float frame. When no
  // renderer is set, silence is written.
  static void Fill(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<CSdlAudioDevice*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = length / static_cast<int>(sizeof(float) * kAudioChannels);
    if (self->render_) {
      self->render_(out, frames);
    } else {
      std::fill(out, out + frames * kAudioChannels, 0.0f);
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  AudioRenderer render_;
};

}  // namespace

std::unique_ptr<IAudioDevice> CreateSdlAudioDevice() {
  return std::make_unique<CSdlAudioDevice>();
}

}  // namespace vrun
