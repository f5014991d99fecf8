// The input handlers: how each key, character, button, wheel and close event changes the state.
#include "platform/input_state.h"

namespace vrun {

namespace {

// A code that can index the 256-entry key arrays.
bool IsKeyCode(std::int32_t code) {
  return code >= 0 && code < kKeyCodeCount;
}
bool IsButton(std::int32_t button) {
  return button >= 1 && button <= kMouseButtonCount;
}

}  // namespace

// Identity map: map[k] == k for every k, so a virtual key is its own key code until the game
// changes an entry.
std::array<std::int32_t, kKeyCodeCount> CInputState::IdentityMap() {
  std::array<std::int32_t, kKeyCodeCount> map{};
  for (std::int32_t key = 0; key < kKeyCodeCount; ++key)
    map[static_cast<std::size_t>(key)] = key;
  return map;
}

void CInputState::Clear() {
  keyboardString.clear();
  keyboardLastChar.clear();
  keyboardKey = 0;
  keyboardLastKey = 0;
  mouseButton = 0;
  mouseLastButton = 0;
  keyHeld.fill(false);
  keyPressed.fill(false);
  keyReleased.fill(false);
  buttonHeld.fill(false);
  buttonPressed.fill(false);
  buttonReleased.fill(false);
}

void CInputState::ClearPressed() {
  keyPressed.fill(false);
  keyReleased.fill(false);
  buttonPressed.fill(false);
  buttonReleased.fill(false);
  wheelUp = false;
  wheelDown = false;
}

std::int32_t CInputHandlers::MapKey(std::int32_t virtualKey) const {
  if (!IsKeyCode(virtualKey)) return -1;
  // Two checks: the virtual key must index the map, and the entry (which the game can change) must
  // index the state arrays. If map[65] is 300, MapKey returns -1 and the key is ignored.
  const std::int32_t code = state_.keyboardMap[static_cast<std::size_t>(virtualKey)];
  return IsKeyCode(code) ? code : -1;
}

bool CInputHandlers::TakeCloseButtonRequest() {
  const bool requested = closeButtonRequested_;
  closeButtonRequested_ = false;
  return requested;
}

void CInputHandlers::OnKeyDown(std::int32_t virtualKey) {
  if (OverlayShown()) return;
  const std::int32_t code = MapKey(virtualKey);
  if (code < 0) return;
  const auto index = static_cast<std::size_t>(code);
  state_.keyboardLastKey = code;
  state_.keyboardKey = code;
  // Pressed is set only when the key was not already held, so repeated key-downs of a held key do
  // not press it again; the current and last key are still updated each time.
  if (!state_.keyHeld[index]) state_.keyPressed[index] = true;
  state_.keyHeld[index] = true;
}

void CInputHandlers::OnKeyUp(std::int32_t virtualKey) {
  if (OverlayShown()) {
    overlay_->OnKeyUp(virtualKey);
    return;
  }
  const std::int32_t code = MapKey(virtualKey);
  if (code < 0) return;
  const auto index = static_cast<std::size_t>(code);
  // Only releasing the current key clears keyboardKey; releasing another held key leaves it.
  if (code == state_.keyboardKey) state_.keyboardKey = 0;
  state_.keyHeld[index] = false;
  state_.keyReleased[index] = true;
}

void CInputHandlers::OnCharTyped(char c) {
  if (OverlayShown()) return;
  state_.keyboardLastChar.assign(1, c);
  std::string& typed = state_.keyboardString;
  // Trimming happens before the append, so the string keeps at most the last 1024 characters plus
  // the new one. At 1025 it is cut to 1024, and the push brings it back to 1025.
  if (typed.size() > kKeyboardStringLimit) typed.erase(0, typed.size() - kKeyboardStringLimit);
  const auto byte = static_cast<unsigned char>(c);
  // Byte 8 removes the last character, if any. Other bytes below 32 are not added, though
  // keyboardLastChar still records them.
  if (byte == 8) {
    if (!typed.empty()) typed.pop_back();
  } else if (byte > 31) {
    typed.push_back(c);
  }
}

void CInputHandlers::OnMouseButtonDown(std::int32_t button) {
  if (OverlayShown() || !IsButton(button)) return;
  // Buttons 1..3 index the arrays as 0..2.
  const auto index = static_cast<std::size_t>(button - 1);
  state_.mouseButton = button;
  state_.mouseLastButton = button;
  state_.buttonHeld[index] = true;
  state_.buttonPressed[index] = true;
}

void CInputHandlers::OnMouseButtonUp(std::int32_t button) {
  if (OverlayShown() || !IsButton(button)) return;
  const auto index = static_cast<std::size_t>(button - 1);
  // Any button release clears mouseButton, even while another button is still held.
  state_.mouseButton = 0;
  state_.buttonHeld[index] = false;
  state_.buttonReleased[index] = true;
}

// The pointer position is updated even while the overlay is shown, unlike the other events.
void CInputHandlers::OnMouseMove(std::int32_t windowX, std::int32_t windowY) {
  state_.mouseWindowX = windowX;
  state_.mouseWindowY = windowY;
}

void CInputHandlers::OnWheel(bool up) {
  if (OverlayShown()) return;
  (up ? state_.wheelUp : state_.wheelDown) = true;
}

void CInputHandlers::OnCloseRequest() {
  if (OverlayShown()) {
    overlay_->OnCloseRequest();
  } else if (closeActsAsEscape_) {
    // Held but not pressed: the next step's special-key test sees it through the last key.
    state_.keyHeld[kEscapeKeyCode] = true;
    state_.keyboardKey = kEscapeKeyCode;
    state_.keyboardLastKey = kEscapeKeyCode;
  } else {
    // Taken only by TakeCloseButtonRequest, which clears it, so one request reports true once.
    closeButtonRequested_ = true;
  }
}

}  // namespace vrun
