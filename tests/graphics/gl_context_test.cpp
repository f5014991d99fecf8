// OpenGL contexts in the game's SDL window: the window is made for OpenGL, a context and a
// device live in it next to the window's own plain black frame, and presenting goes through
// the window's presenter.
#include <gtest/gtest.h>

#include "graphics/gl_test_support.h"
#include "platform/game_window_sdl.h"

namespace vrun::test {
namespace {

TEST(GlContextSdl, TheGameWindowTakesTheDevice) {
  std::string error;
  std::unique_ptr<IGameWindow> window = CreateSdlGameWindow({"game", 48, 32, false}, error);
  if (window == nullptr) GTEST_SKIP() << "no SDL window: " << error;
  window->Present();  // the plain black frame before the device exists
  auto* sdlWindow = dynamic_cast<CSdlGameWindow*>(window.get());
  ASSERT_NE(sdlWindow, nullptr);
  std::unique_ptr<CGlContext> context = CGlContext::CreateForWindow(sdlWindow->Handle(), error);
  if (context == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context: " << error;
  std::unique_ptr<CGlDevice> device = CGlDevice::Create(*context, 24, 16, error);
  ASSERT_NE(device, nullptr) << error;
  FillRectangle(*device, 0, 0, 24, 16, 0x0000FF);
  window->SetPresenter([&] { device->ComposeWindow(DestinationRectangle(1, 48, 32, 24, 16), 0); });
  window->Present();
  const std::optional<TBitmap32> shown = device->ReadWindow();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->Pixel(11, 7), ColourToBgra(0, 255));
  EXPECT_EQ(shown->Pixel(12, 8), ColourToBgra(0x0000FF, 255));
  EXPECT_EQ(shown->Pixel(35, 23), ColourToBgra(0x0000FF, 255));
  EXPECT_EQ(shown->Pixel(36, 24), ColourToBgra(0, 255));
  device->Present(DestinationRectangle(1, 48, 32, 24, 16), 0);
  window->SetPresenter(nullptr);
  device.reset();
  context.reset();
}

TEST(GlContextSdl, WindowsNotMadeForOpenGlAreRefused) {
  std::string error;
  EXPECT_EQ(CGlContext::CreateForWindow(nullptr, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vrun::test
