// The audio output: a stereo float stream at 44.1 kHz that pulls its samples from a render
// function. The real backend is an SDL audio device whose thread pulls as the sound card
// plays; the paced backend pulls, on the caller's thread, exactly the samples of the time that
// passed on a clock (the virtual clock when headless, so what is played is repeatable).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clock.h"

namespace vrun {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;

// Fills `frames` stereo frames (2 x frames floats, interleaved left, right).
using AudioRenderer = std::function<void(float* interleaved, int frames)>;

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;

  // Starts pulling from `render`; false when there is no device to play on.
  virtual bool Open(AudioRenderer render) = 0;
  // Stops pulling; `render` is not called after this returns.
  virtual void Close() = 0;

  // Around every change of what `render` reads: the real device holds its thread off, the
  // paced device first renders the time that passed, so a change lands at its moment.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Renders the time that passed (paced device); the real device needs nothing.
  virtual void CatchUp() = 0;
};

class CAudioLock {
 public:
  explicit CAudioLock(IAudioDevice* device) : device_(device) {
    if (device_) device_->Lock();
  }
  ~CAudioLock() {
    if (device_) device_->Unlock();
  }
  CAudioLock(const CAudioLock&) = delete;
  CAudioLock& operator=(const CAudioLock&) = delete;

 private:
  IAudioDevice* device_;
};

// The device pulled at the pace of `clock`, which must outlive it.
std::unique_ptr<IAudioDevice> CreatePacedAudioDevice(IClock& clock);
// The sound card through SDL; Open fails when there is none.
std::unique_ptr<IAudioDevice> CreateSdlAudioDevice();

}  // namespace vrun
