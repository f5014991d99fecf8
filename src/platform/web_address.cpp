// Web addresses through SDL, which starts the desktop's opener as its own process.
#include "platform/web_address.h"

#include <SDL.h>

#include <string>

#include "platform/messages.h"
#include "platform/text_encoding.h"

namespace vrun {

bool OpenWebAddress(std::string_view address) {
  // An address that starts like an option would be read as one by the opener.
  if (address.empty() || address.front() == '-' || address.find('\0') != std::string_view::npos)
    return false;
  if (GetMessageOutput() == MessageOutput::StandardError) return true;
  const std::string utf8 = Cp1252ToUtf8(address);
  return SDL_OpenURL(utf8.c_str()) == 0;
}

}  // namespace vrun
