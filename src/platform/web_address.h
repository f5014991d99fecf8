// Opening a web address with the system's handler for it. The program is started directly,
// never through a shell. Without a display (message output on standard error) nothing is
// opened: a headless run starts no browser.
#pragma once

#include <string_view>

namespace vrun {

// False when the address could not be handed over (empty, looking like an option, or the
// handler failed to start).
bool OpenWebAddress(std::string_view address);

}  // namespace vrun
