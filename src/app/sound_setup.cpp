/*
 * Makes a CSoundSystem over the game's sounds and starts it on the sound card or, when headless or
 * the card fails, on a device paced by the clock. It then optionally opens the recording, installs
 * the system and prepares the preloaded sounds.
 */
#include "app/sound_setup.h"

#include "platform/audio_device.h"
#include "platform/messages.h"

namespace vrun {

std::unique_ptr<CSoundSystem> StartSoundSystem(GameData& game, const std::string& temporaryFolder,
                                               IClock& clock, bool headless,
                                               const std::string& audioOut) {
  auto sound = std::make_unique<CSoundSystem>(game.sounds, temporaryFolder);
  const bool started = !headless && sound->Start(CreateSdlAudioDevice());
  if (!started) {
    if (!headless) ShowMessage(kNoSoundDeviceMessage);
    sound->Start(CreatePacedAudioDevice(clock));
  }
  // A recording failure returns before SetSoundSystem, so the new system is destroyed and none is
  // installed.
  if (!audioOut.empty() && !sound->RecordTo(audioOut)) {
    ShowMessage("Cannot write the audio file " + audioOut + ".");
    return nullptr;
  }
  SetSoundSystem(sound.get());
  sound->PrepareAtStart();
  return sound;
}

}  // namespace vrun
