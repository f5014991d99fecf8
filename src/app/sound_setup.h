// Starting the sound system at "Preparing sounds": the audio device that the mode calls for,
// the recording of --audio-out, and the sounds marked for preloading.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "resources/game_data.h"
#include "sound/sound_system.h"

namespace vrun {

// Headless, the mixer is pulled at the pace of `clock` (the virtual clock); otherwise it plays
// on the sound card, and with none it says so and goes on, still pulled at the clock's pace
// so that sounds end when they should. The result is installed as SoundSystem(); it must not
// outlive `game` or `clock`. None when the recording cannot be created (after its message).
std::unique_ptr<CSoundSystem> StartSoundSystem(GameData& game, const std::string& temporaryFolder,
                                               IClock& clock, bool headless,
                                               const std::string& audioOut);

}  // namespace vrun
