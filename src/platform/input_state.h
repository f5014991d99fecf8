// The keyboard and mouse state that window input writes between steps and the next step reads,
// and the input handlers that apply each arriving event to it (the window and the scripted
// input both feed these handlers, at the same points of the game loop).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vrun {

inline constexpr int kKeyCodeCount = 256;
inline constexpr int kMouseButtonCount = 3;  // 1 left, 2 right, 3 middle
inline constexpr std::int32_t kEscapeKeyCode = 27;
inline constexpr std::size_t kKeyboardStringLimit = 1024;

struct CInputState {
  std::array<bool, kKeyCodeCount> keyHeld{};
  std::array<bool, kKeyCodeCount> keyPressed{};
  std::array<bool, kKeyCodeCount> keyReleased{};
  std::int32_t keyboardKey = 0;      // the key held now, 0 for none
  std::int32_t keyboardLastKey = 0;  // the last key pressed
  std::string keyboardLastChar;      // empty or one character
  std::string keyboardString;        // the characters typed, 8-bit
  // Indexed by button number - 1.
  std::array<bool, kMouseButtonCount> buttonHeld{};
  std::array<bool, kMouseButtonCount> buttonPressed{};
  std::array<bool, kMouseButtonCount> buttonReleased{};
  std::int32_t mouseButton = 0;
  std::int32_t mouseLastButton = 0;
  bool wheelUp = false;
  bool wheelDown = false;
  // Where the pointer is, in window pixels; the display turns it into room coordinates.
  std::int32_t mouseWindowX = 0;
  std::int32_t mouseWindowY = 0;
  // Virtual key -> key code; the identity until the game changes it.
  std::array<std::int32_t, kKeyCodeCount> keyboardMap = IdentityMap();

  // Clears the keyboard and mouse state as io_clear does: typed text, last character, current
  // and last key and button, and every held, pressed and released mark. The keyboard map,
  // the wheel flags and the pointer position stay.
  void Clear();
  // End of a step: pressed and released marks and the wheel flags; held marks stay.
  void ClearPressed();

  static std::array<std::int32_t, kKeyCodeCount> IdentityMap();
};

// Where window input arrives. Keys are virtual key codes 0..255, characters 8-bit.
class IInputSink {
 public:
  virtual ~IInputSink() = default;
  virtual void OnKeyDown(std::int32_t virtualKey) = 0;
  virtual void OnKeyUp(std::int32_t virtualKey) = 0;
  virtual void OnCharTyped(char c) = 0;
  virtual void OnMouseButtonDown(std::int32_t button) = 0;  // 1 left, 2 right, 3 middle
  virtual void OnMouseButtonUp(std::int32_t button) = 0;
  virtual void OnMouseMove(std::int32_t windowX, std::int32_t windowY) = 0;
  virtual void OnWheel(bool up) = 0;
  virtual void OnCloseRequest() = 0;
};

// Game information or a splash screen shown inside the game window: while it is shown it takes
// key releases and the close request, and the game's own input handling is off.
class IInputOverlay {
 public:
  virtual ~IInputOverlay() = default;
  virtual bool IsShown() const = 0;
  virtual void OnKeyUp(std::int32_t virtualKey) = 0;
  virtual void OnCloseRequest() = 0;
};

class CInputHandlers : public IInputSink {
 public:
  CInputState& State() { return state_; }
  const CInputState& State() const { return state_; }

  // The game setting that makes the close button act as a press of Escape.
  void SetCloseActsAsEscape(bool on) { closeActsAsEscape_ = on; }
  void SetOverlay(IInputOverlay* overlay) { overlay_ = overlay; }

  // True once after a close request that is the game's to handle (its close-button event).
  bool TakeCloseButtonRequest();

  void OnKeyDown(std::int32_t virtualKey) override;
  void OnKeyUp(std::int32_t virtualKey) override;
  void OnCharTyped(char c) override;
  void OnMouseButtonDown(std::int32_t button) override;
  void OnMouseButtonUp(std::int32_t button) override;
  void OnMouseMove(std::int32_t windowX, std::int32_t windowY) override;
  void OnWheel(bool up) override;
  void OnCloseRequest() override;

 private:
  bool OverlayShown() const { return overlay_ != nullptr && overlay_->IsShown(); }
  // The key code that a virtual key maps to, or -1 when the map sends it outside 0..255.
  std::int32_t MapKey(std::int32_t virtualKey) const;

  CInputState state_;
  IInputOverlay* overlay_ = nullptr;
  bool closeActsAsEscape_ = true;
  bool closeButtonRequested_ = false;
};

}  // namespace vrun
