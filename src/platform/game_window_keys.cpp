// The key table from SDL keys to virtual key codes.
#include "platform/game_window_keys.h"

namespace vrun {

namespace {

// Every lookup below returns this for "no code". VirtualKeyFromSdl then tries the next lookup, and
// if none matches it passes the -1 on to the caller.
constexpr std::int32_t kNoKey = -1;

// Does a linear search of the table. A scancode that is not a keypad key gives kNoKey, so the
// caller falls through to NamedKey. Example: KP_4 with Num Lock off gives 37, the same code
// NamedKey gives the Left arrow, so games see the keypad as arrows.
std::int32_t KeypadKey(SDL_Scancode scancode, bool numLock) {
  // Without Num Lock the keypad digits are the navigation keys printed on them.
  struct Entry {
    SDL_Scancode scancode;
    std::int32_t withNumLock;
    std::int32_t withoutNumLock;
  };
  // The operator keys and keypad Enter have the same code in both columns, so Num Lock changes
  // only the digits and the period.
  static constexpr Entry kKeypad[] = {
      {SDL_SCANCODE_KP_0, 96, 45},        {SDL_SCANCODE_KP_1, 97, 35},
      {SDL_SCANCODE_KP_2, 98, 40},        {SDL_SCANCODE_KP_3, 99, 34},
      {SDL_SCANCODE_KP_4, 100, 37},       {SDL_SCANCODE_KP_5, 101, 12},
      {SDL_SCANCODE_KP_6, 102, 39},       {SDL_SCANCODE_KP_7, 103, 36},
      {SDL_SCANCODE_KP_8, 104, 38},       {SDL_SCANCODE_KP_9, 105, 33},
      {SDL_SCANCODE_KP_PERIOD, 110, 46},  {SDL_SCANCODE_KP_MULTIPLY, 106, 106},
      {SDL_SCANCODE_KP_PLUS, 107, 107},   {SDL_SCANCODE_KP_MINUS, 109, 109},
      {SDL_SCANCODE_KP_DIVIDE, 111, 111}, {SDL_SCANCODE_KP_ENTER, 13, 13},
  };
  for (const Entry& entry : kKeypad) {
    // Each scancode appears once in the table, so the first match is the only match.
    if (entry.scancode == scancode) return numLock ? entry.withNumLock : entry.withoutNumLock;
  }
  return kNoKey;
}

// Handles keys whose code does not depend on the layout: editing, modifier, lock and navigation
// keys, then the function keys by range.
std::int32_t NamedKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_BACKSPACE:
      return 8;
    case SDL_SCANCODE_TAB:
      return 9;
    case SDL_SCANCODE_CLEAR:
      return 12;
    case SDL_SCANCODE_RETURN:
      return 13;
    // Both Return scancodes give 13, as keypad Enter does in KeypadKey, so games cannot tell the
    // Enter keys apart.
    case SDL_SCANCODE_RETURN2:
      return 13;
    // The left and right variants share one code, so games see a single Shift, Ctrl or Alt.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return 16;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return 17;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return 18;
    case SDL_SCANCODE_PAUSE:
      return 19;
    case SDL_SCANCODE_CAPSLOCK:
      return 20;
    case SDL_SCANCODE_ESCAPE:
      return 27;
    case SDL_SCANCODE_SPACE:
      return 32;
    case SDL_SCANCODE_PAGEUP:
      return 33;
    case SDL_SCANCODE_PAGEDOWN:
      return 34;
    case SDL_SCANCODE_END:
      return 35;
    case SDL_SCANCODE_HOME:
      return 36;
    case SDL_SCANCODE_LEFT:
      return 37;
    case SDL_SCANCODE_UP:
      return 38;
    case SDL_SCANCODE_RIGHT:
      return 39;
    case SDL_SCANCODE_DOWN:
      return 40;
    case SDL_SCANCODE_SELECT:
      return 41;
    case SDL_SCANCODE_EXECUTE:
      return 43;
    case SDL_SCANCODE_PRINTSCREEN:
      return 44;
    case SDL_SCANCODE_INSERT:
      return 45;
    case SDL_SCANCODE_DELETE:
      return 46;
    case SDL_SCANCODE_HELP:
      return 47;
    case SDL_SCANCODE_LGUI:
      return 91;
    case SDL_SCANCODE_RGUI:
      return 92;
    case SDL_SCANCODE_APPLICATION:
      return 93;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return 144;
    case SDL_SCANCODE_SCROLLLOCK:
      return 145;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 226;
    default:
      break;
  }
  // Relies on F1..F12 being consecutive scancodes; F5 gives 112 + 4 = 116.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return 112 + (scancode - SDL_SCANCODE_F1);
  }
  // F13 continues right after F12, which is 112 + 11 = 123. F13 gives 124 and F24 gives 124 + 11 =
  // 135.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    return 124 + (scancode - SDL_SCANCODE_F13);
  }
  return kNoKey;
}

// Punctuation keys by the character they type.
std::int32_t PunctuationBySymbol(SDL_Keycode sym) {
  // This is tried before the position lookup, so on a layout that puts ';' on another key, the key
  // that actually types it still reports 186.
  switch (sym) {
    case SDLK_SEMICOLON:
      return 186;
    case SDLK_EQUALS:
      return 187;
    // Plus shares 187 with equals, so a layout whose key types '+' unshifted still gets that key's
    // code.
    case SDLK_PLUS:
      return 187;
    case SDLK_COMMA:
      return 188;
    case SDLK_MINUS:
      return 189;
    case SDLK_PERIOD:
      return 190;
    case SDLK_SLASH:
      return 191;
    case SDLK_BACKQUOTE:
      return 192;
    case SDLK_LEFTBRACKET:
      return 219;
    case SDLK_BACKSLASH:
      return 220;
    case SDLK_RIGHTBRACKET:
      return 221;
    case SDLK_QUOTE:
      return 222;
    default:
      return kNoKey;
  }
}

// Punctuation keys by where they sit on a US keyboard, for layouts whose characters differ.
std::int32_t PunctuationByPosition(SDL_Scancode scancode) {
  // This is the last resort, reached only when the symbol has no code. For example, a key typing
  // an accented letter on a non-US layout gets the code of the US key in the same place.
  switch (scancode) {
    case SDL_SCANCODE_SEMICOLON:
      return 186;
    case SDL_SCANCODE_EQUALS:
      return 187;
    case SDL_SCANCODE_COMMA:
      return 188;
    case SDL_SCANCODE_MINUS:
      return 189;
    case SDL_SCANCODE_PERIOD:
      return 190;
    case SDL_SCANCODE_SLASH:
      return 191;
    case SDL_SCANCODE_GRAVE:
      return 192;
    case SDL_SCANCODE_LEFTBRACKET:
      return 219;
    case SDL_SCANCODE_BACKSLASH:
      return 220;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 221;
    case SDL_SCANCODE_APOSTROPHE:
      return 222;
    default:
      return kNoKey;
  }
}

}  // namespace

std::int32_t VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t modifiers) {
  // Letters go by the symbol, so a layout that moves letters reports the letter typed. SDL's
  // letter keycodes are lowercase and contiguous, so 'q' gives 65 + 16 = 81.
  if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
  // The digit row goes by position, since on some layouts these keys type other characters
  // unshifted; SCANCODE_5 gives 49 + 4 = 53. SDL orders these scancodes 1..9 and then 0, so 0 is
  // checked on its own.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return 49 + (scancode - SDL_SCANCODE_1);
  }
  if (scancode == SDL_SCANCODE_0) return 48;
  // The keypad is checked before NamedKey so that Num Lock (KMOD_NUM in the modifiers) decides
  // between digits and navigation codes.
  if (const std::int32_t key = KeypadKey(scancode, (modifiers & KMOD_NUM) != 0); key != kNoKey) {
    return key;
  }
  if (const std::int32_t key = NamedKey(scancode); key != kNoKey) return key;
  if (const std::int32_t key = PunctuationBySymbol(sym); key != kNoKey) return key;
  // Letters are matched by position only when the symbol was neither a letter nor known
  // punctuation, so a letter key that types some other character still gives a letter code.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return 65 + (scancode - SDL_SCANCODE_A);
  }
  return PunctuationByPosition(scancode);
}

// Only the four codes that equal their own control character map to one; every other code gives 0,
// which HandleEvent treats as nothing typed. Keypad Enter also maps to 13, so it types 13 too.
char ControlCharOfVirtualKey(std::int32_t virtualKey) {
  switch (virtualKey) {
    case 8:
      return 8;
    case 9:
      return 9;
    case 13:
      return 13;
    case 27:
      return 27;
    default:
      return 0;
  }
}

}  // namespace vrun
