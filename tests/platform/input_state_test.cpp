// The input handlers: key, character, button and wheel marks, the keyboard map, the close
// request, the overlay, and both kinds of clearing.
#include "platform/input_state.h"

#include <gtest/gtest.h>

namespace vrun {
namespace {

// Only the first key down of a hold sets keyPressed. A repeat while held keeps keyHeld and the
// current and last key, but sets no new press.
TEST(InputState, KeyDownMarksPressedOnlyWhenNotHeld) {
  CInputHandlers handlers;
  CInputState& state = handlers.State();
  handlers.OnKeyDown(37);
  EXPECT_TRUE(state.keyPressed[37]);
  state.ClearPressed();
  handlers.OnKeyDown(37);  // repeat while held
  EXPECT_FALSE(state.keyPressed[37]);
  EXPECT_TRUE(state.keyHeld[37]);
  EXPECT_EQ(state.keyboardKey, 37);
  EXPECT_EQ(state.keyboardLastKey, 37);
}

// Releasing a key other than the current one leaves keyboardKey alone, while releasing the current
// one sets it to 0. keyboardLastKey keeps 66 after both releases.
TEST(InputState, KeyUpReleasesAndResetsOnlyTheCurrentKey) {
  CInputHandlers handlers;
  CInputState& state = handlers.State();
  handlers.OnKeyDown(65);
  handlers.OnKeyDown(66);
  handlers.OnKeyUp(65);
  EXPECT_EQ(state.keyboardKey, 66);
  EXPECT_FALSE(state.keyHeld[65]);
  EXPECT_TRUE(state.keyReleased[65]);
  handlers.OnKeyUp(66);
  EXPECT_EQ(state.keyboardKey, 0);
  EXPECT_EQ(state.keyboardLastKey, 66);
}

// With no ClearPressed between the two calls, the press and release marks from the same step both
// stay set.
TEST(InputState, PressAndReleaseBetweenStepsLeavesBothMarks) {
  CInputHandlers handlers;
  handlers.OnKeyDown(32);
  handlers.OnKeyUp(32);
  const CInputState& state = handlers.State();
  EXPECT_TRUE(state.keyPressed[32]);
  EXPECT_TRUE(state.keyReleased[32]);
  EXPECT_FALSE(state.keyHeld[32]);
}

// keyboardMap is applied before marking: 65 becomes 37. A mapped value of 300 and the raw code 999
// lie outside the key arrays and are dropped, so keyboardLastKey stays 37.
TEST(InputState, KeyboardMapTranslatesAndDropsCodesOutsideTheRange) {
  CInputHandlers handlers;
  CInputState& state = handlers.State();
  state.keyboardMap[65] = 37;
  state.keyboardMap[66] = 300;
  handlers.OnKeyDown(65);
  handlers.OnKeyDown(66);
  handlers.OnKeyDown(999);
  EXPECT_TRUE(state.keyHeld[37]);
  EXPECT_FALSE(state.keyHeld[65]);
  EXPECT_EQ(state.keyboardLastKey, 37);
}

// A tab is not added to the string, and backspace removes the last character ("abc" becomes "ab")
// while becoming keyboardLastChar. The byte 0xE9 is stored as it is.
TEST(InputState, TypedCharactersBuildTheKeyboardString) {
  CInputHandlers handlers;
  const CInputState& state = handlers.State();
  for (char c : std::string("ab\tc"))
    handlers.OnCharTyped(c);
  handlers.OnCharTyped('\b');
  EXPECT_EQ(state.keyboardString, "ab");
  EXPECT_EQ(state.keyboardLastChar, "\b");
  handlers.OnCharTyped('\xE9');
  EXPECT_EQ(state.keyboardString, "ab\xE9");
}

TEST(InputState, KeyboardStringKeepsTheLastCharacters) {
  CInputHandlers handlers;
  const CInputState& state = handlers.State();
  for (int i = 0; i < 1030; ++i)
    handlers.OnCharTyped(static_cast<char>('a' + i % 26));
  // Trimmed to 1024 before each character is added, so it never holds more than 1025.
  EXPECT_EQ(state.keyboardString.size(), 1025U);
  // 1029 % 26 is 15, so the last character kept is 'p'.
  EXPECT_EQ(state.keyboardString.back(), static_cast<char>('a' + 1029 % 26));
}

// Buttons are numbered from 1 but indexed from 0, so button 2 uses index 1. Button 4 is ignored
// and leaves mouseButton at 2.
TEST(InputState, MouseButtonsAndWheel) {
  CInputHandlers handlers;
  CInputState& state = handlers.State();
  handlers.OnMouseButtonDown(2);
  handlers.OnMouseButtonDown(4);  // not a button the game knows
  EXPECT_EQ(state.mouseButton, 2);
  EXPECT_EQ(state.mouseLastButton, 2);
  EXPECT_TRUE(state.buttonHeld[1] && state.buttonPressed[1]);
  handlers.OnMouseButtonUp(2);
  EXPECT_EQ(state.mouseButton, 0);
  EXPECT_TRUE(state.buttonReleased[1]);
  EXPECT_FALSE(state.buttonHeld[1]);
  // Turning the wheel up sets only wheelUp.
  handlers.OnWheel(true);
  EXPECT_TRUE(state.wheelUp);
  EXPECT_FALSE(state.wheelDown);
}

// A key up for 21 with no key down still marks a release. ClearPressed drops per-step marks and
// the wheel, but keeps held keys and keyboardLastKey. Clear resets every key and button value and
// both strings, but keeps keyboardMap.
TEST(InputState, ClearPressedKeepsHeldAndClearKeepsTheMap) {
  CInputHandlers handlers;
  CInputState& state = handlers.State();
  state.keyboardMap[10] = 20;
  handlers.OnKeyDown(20);
  handlers.OnKeyUp(21);
  handlers.OnMouseButtonDown(1);
  handlers.OnWheel(false);
  handlers.OnCharTyped('x');

  state.ClearPressed();
  EXPECT_TRUE(state.keyHeld[20]);
  EXPECT_TRUE(state.buttonHeld[0]);
  EXPECT_FALSE(state.keyPressed[20] || state.keyReleased[21] || state.buttonPressed[0]);
  EXPECT_FALSE(state.wheelDown);
  EXPECT_EQ(state.keyboardLastKey, 20);

  state.Clear();
  EXPECT_FALSE(state.keyHeld[20] || state.buttonHeld[0]);
  EXPECT_EQ(state.keyboardKey, 0);
  EXPECT_EQ(state.keyboardLastKey, 0);
  EXPECT_EQ(state.mouseButton, 0);
  EXPECT_EQ(state.mouseLastButton, 0);
  EXPECT_TRUE(state.keyboardString.empty());
  EXPECT_TRUE(state.keyboardLastChar.empty());
  EXPECT_EQ(state.keyboardMap[10], 20);
}

// By default a close request holds Escape (27) without a press mark and raises no close-button
// request.
TEST(InputState, CloseActsAsEscapeWithoutAPress) {
  CInputHandlers handlers;
  handlers.OnCloseRequest();
  const CInputState& state = handlers.State();
  EXPECT_TRUE(state.keyHeld[27]);
  EXPECT_FALSE(state.keyPressed[27]);
  EXPECT_EQ(state.keyboardKey, 27);
  EXPECT_EQ(state.keyboardLastKey, 27);
  EXPECT_FALSE(handlers.TakeCloseButtonRequest());
}

// With the Escape behaviour off, key state is untouched. The request is reported by
// TakeCloseButtonRequest once, and that call clears it.
TEST(InputState, CloseIsTheGamesEventWhenItDoesNotActAsEscape) {
  CInputHandlers handlers;
  handlers.SetCloseActsAsEscape(false);
  handlers.OnCloseRequest();
  EXPECT_FALSE(handlers.State().keyHeld[27]);
  EXPECT_EQ(handlers.State().keyboardLastKey, 0);
  EXPECT_TRUE(handlers.TakeCloseButtonRequest());
  EXPECT_FALSE(handlers.TakeCloseButtonRequest());
}

// Records what the handlers pass on while IsShown returns shown.
class FakeOverlay : public IInputOverlay {
 public:
  bool IsShown() const override { return shown; }
  void OnKeyUp(std::int32_t virtualKey) override { keysUp.push_back(virtualKey); }
  void OnCloseRequest() override { ++closes; }

  bool shown = true;
  std::vector<std::int32_t> keysUp;
  int closes = 0;
};

// While the overlay is shown it receives key releases and the close request. Key downs,
// characters, buttons and the wheel are dropped and change no state.
TEST(InputState, ShownOverlayTakesKeyReleasesAndTheCloseRequest) {
  CInputHandlers handlers;
  FakeOverlay overlay;
  handlers.SetOverlay(&overlay);
  handlers.OnKeyDown(27);
  handlers.OnKeyUp(27);
  handlers.OnCharTyped('a');
  handlers.OnMouseButtonDown(1);
  handlers.OnWheel(true);
  handlers.OnCloseRequest();
  const CInputState& state = handlers.State();
  EXPECT_FALSE(state.keyHeld[27] || state.keyReleased[27] || state.buttonHeld[0]);
  EXPECT_FALSE(state.wheelUp);
  EXPECT_TRUE(state.keyboardString.empty());
  EXPECT_EQ(overlay.keysUp, std::vector<std::int32_t>{27});
  EXPECT_EQ(overlay.closes, 1);

  // Once the overlay is hidden the close request goes back to acting as Escape: the overlay is not
  // called again, and keyboardLastKey becomes 27.
  overlay.shown = false;
  handlers.OnCloseRequest();
  EXPECT_EQ(overlay.closes, 1);
  EXPECT_EQ(state.keyboardLastKey, 27);
}

}  // namespace
}  // namespace vrun
