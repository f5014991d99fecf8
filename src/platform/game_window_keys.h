// SDL keys to the virtual key codes that games test (letters 65..90, digits 48..57, F1 112,
// Escape 27, arrows 37..40, ...), and the control characters some keys type.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace vrun {

// The virtual key code of a key, or -1 when games have no code for it. Letters follow the
// keyboard layout; the digit row, the keypad and punctuation without a layout meaning follow
// the key's position. The keypad gives navigation keys while Num Lock is off.
std::int32_t VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t modifiers);

// The character that a key types besides text input (backspace 8, tab 9, enter 13, escape 27),
// or 0.
char ControlCharOfVirtualKey(std::int32_t virtualKey);

}  // namespace vrun
