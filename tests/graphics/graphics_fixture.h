// A running game that draws, for tests of the drawing functions: a GameFixture with one
// 32 × 32 room and a graphics system on a hidden window (the test is skipped with the reason
// when no OpenGL 3.3 context can be made), installed as the running graphics while the test
// lives. Game code runs with Run / Real and what it drew is read back with Picture.
//
// Suites built on it open a context, so their names have "Sdl" in them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/gl_test_support.h"
#include "graphics/graphics_system.h"
#include "runtime/game_fixture.h"

namespace vrun::test {

class GraphicsFixture : public ::testing::Test {
 protected:
  static constexpr std::int32_t kSize = 32;

  void SetUp() override {
    std::string error;
    auto context = CGlContext::CreateHidden(64, 64, error);
    if (context == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context: " << error;
    auto device = CGlDevice::Create(*context, kSize, kSize, error);
    ASSERT_NE(device, nullptr) << error;
    graphics_ =
        std::make_unique<CGraphicsSystem>(std::move(context), std::move(device), game_.game, true);
    SetRunningGraphics(graphics_.get());
  }

  void TearDown() override {
    SetRunningGraphics(nullptr);
    graphics_.reset();
  }

  // A sprite whose frames are the given pictures, with origin (xOrigin, yOrigin).
  std::int32_t AddSprite(const std::string& name, std::vector<TBitmap32> frames,
                         std::int32_t xOrigin = 0, std::int32_t yOrigin = 0) {
    CSprite sprite;
    sprite.frames = std::move(frames);
    sprite.xOrigin = xOrigin;
    sprite.yOrigin = yOrigin;
    const std::int32_t index = game_.game.sprites.Add("", std::move(sprite));
    game_.game.sprites.slots[static_cast<std::size_t>(index)]->name = name;
    return index;
  }

  std::int32_t AddBackground(const std::string& name, TBitmap32 picture) {
    const std::int32_t index = game_.game.backgrounds.Add("", CBackground(std::move(picture)));
    game_.game.backgrounds.slots[static_cast<std::size_t>(index)]->name = name;
    return index;
  }

  // Enters the room (once the resources are added) with a black region of the room's size.
  void Start() {
    CRoom room;
    room.width = kSize;
    room.height = kSize;
    game_.AddRoom("room_draw", room);
    game_.Start();
    graphics_->MakeResourceTextures();
    graphics_->SetRegionSize(kSize, kSize, false);
    graphics_->Device().Clear(0, 1);
  }

  RValue Run(const std::string& code, CInstance* self = nullptr) { return game_.Run(code, self); }
  double Real(const std::string& code) { return game_.Real(code); }

  TBitmap32 Picture() { return *graphics_->Device().ReadPixels(-1, 0, 0, kSize, kSize); }

  testing::GameFixture game_;
  std::unique_ptr<CGraphicsSystem> graphics_;
};

// Whether the pixel shows the game colour (opaque).
inline bool HasColour(const TBitmap32& picture, std::int32_t x, std::int32_t y,
                      std::int32_t colour) {
  const Bgra p = picture.Pixel(x, y);
  return p.r == (colour & 0xFF) && p.g == ((colour >> 8) & 0xFF) && p.b == ((colour >> 16) & 0xFF);
}

inline std::int32_t ColourAt(const TBitmap32& picture, std::int32_t x, std::int32_t y) {
  const Bgra p = picture.Pixel(x, y);
  return p.r + p.g * 256 + p.b * 65536;
}

}  // namespace vrun::test
