// Blending on the device: the four blend modes and explicit factors against the original
// device's formula, drawing alpha, and batching (one draw call per run of equal state, order
// kept, repeated settings free).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/gl_test_support.h"

namespace vrun::test {
namespace {

using GlBlendingSdl = GlDeviceTest;

// One channel's factor, all values 0..1, as the original device defined them.
double Factor(EBlendFactor factor, double source, double sourceAlpha, double destination,
              double destinationAlpha) {
  switch (factor) {
    case EBlendFactor::Zero:
      return 0;
    case EBlendFactor::One:
      return 1;
    case EBlendFactor::SourceColour:
      return source;
    case EBlendFactor::InverseSourceColour:
      return 1 - source;
    case EBlendFactor::SourceAlpha:
      return sourceAlpha;
    case EBlendFactor::InverseSourceAlpha:
      return 1 - sourceAlpha;
    case EBlendFactor::DestinationAlpha:
      return destinationAlpha;
    case EBlendFactor::InverseDestinationAlpha:
      return 1 - destinationAlpha;
    case EBlendFactor::DestinationColour:
      return destination;
    case EBlendFactor::InverseDestinationColour:
      return 1 - destination;
    case EBlendFactor::SourceAlphaSaturate:
      return std::min(sourceAlpha, 1 - destinationAlpha);
  }
  return 0;
}

TEST_F(GlBlendingSdl, BlendModesAndFactorsFollowTheFormula) {
  using F = EBlendFactor;
  const struct {
    const char* name;
    CBlendFactors factors;
  } cases[] = {
      {"normal", BlendModeFactors(EBlendMode::Normal)},
      {"add", BlendModeFactors(EBlendMode::Add)},
      {"max", BlendModeFactors(EBlendMode::Max)},
      {"subtract", BlendModeFactors(EBlendMode::Subtract)},
      {"unknown mode", BlendModeFactors(static_cast<EBlendMode>(7))},
      {"multiply", {F::DestinationColour, F::Zero}},
      {"one one", {F::One, F::One}},
      {"inverse destination", {F::InverseDestinationColour, F::SourceColour}},
      {"destination alpha", {F::DestinationAlpha, F::InverseDestinationAlpha}},
      {"saturate", {F::SourceAlphaSaturate, F::One}},
  };
  // Background (64, 128, 192) at alpha 0.75; source (255, 64, 0) at alpha 0.5.
  const std::int32_t background = 64 | (128 << 8) | (192 << 16);
  const std::int32_t source = 255 | (64 << 8);
  const double destination[3] = {64 / 255.0, 128 / 255.0, 192 / 255.0};
  const double sourceChannels[3] = {1, 64 / 255.0, 0};
  const double sourceAlpha = 128 / 255.0, destinationAlpha = 191 / 255.0;
  std::int32_t column = 0;
  for (const auto& c : cases) {
    device_->SetBlendMode(EBlendMode::Normal);
    device_->SetViewport(column, 0, 1, 1);
    device_->Clear(background, 0.75);
    device_->SetViewport(0, 0, 32, 32);
    device_->SetBlendFactors(c.factors);
    FillRectangle(*device_, column, 0, column + 1, 1, source, 0.5);
    ++column;
  }
  const TBitmap32 picture = BackBuffer();
  column = 0;
  for (const auto& c : cases) {
    const Bgra got = picture.Pixel(column++, 0);
    const std::uint8_t channels[3] = {got.r, got.g, got.b};
    for (int i = 0; i < 3; ++i) {
      const double s = sourceChannels[i], d = destination[i];
      const double expected =
          s * Factor(c.factors.source, s, sourceAlpha, d, destinationAlpha) +
          d * Factor(c.factors.destination, s, sourceAlpha, d, destinationAlpha);
      EXPECT_NEAR(channels[i], std::clamp(expected, 0.0, 1.0) * 255, 1.01)
          << c.name << " channel " << i;
    }
  }
  // The alpha channel blends with the same factors: normal gives 0.5 × 0.5 + 0.75 × 0.5.
  EXPECT_NEAR(picture.Pixel(0, 0).a, (128 * sourceAlpha + 191 * (1 - sourceAlpha)), 1.01);
}

TEST_F(GlBlendingSdl, DrawingAlphaMixesWithWhatIsThere) {
  FillRectangle(*device_, 0, 0, 32, 32, 0xFFFFFF);
  FillRectangle(*device_, 0, 0, 16, 16, 0x0000FF, 0.25);
  FillRectangle(*device_, 16, 0, 32, 16, 0x0000FF, 0);
  const TBitmap32 picture = BackBuffer();
  EXPECT_EQ(picture.Pixel(0, 0).r, 255);
  EXPECT_NEAR(picture.Pixel(0, 0).g, 191, 1);
  EXPECT_EQ(picture.Pixel(20, 0), ColourToBgra(0xFFFFFF, 255));
}

TEST_F(GlBlendingSdl, EqualStateSharesOneDrawCallAndOrderIsKept) {
  // Five images of one size class, interleaved: one page, one draw call.
  std::int32_t textures[5];
  for (std::int32_t i = 0; i < 5; ++i)
    textures[i] = device_->CreateTexture(PictureOf(1, 1, {0x000011 * (i + 1)}));
  device_->BeginFrame();
  for (std::int32_t i = 0; i < 20; ++i) {
    device_->SetBlendMode(EBlendMode::Normal);  // setting it again costs nothing
    device_->SetInterpolation(i % 2 == 0);
    device_->SetInterpolation(false);  // changed and back before drawing: no split
    DrawImage(*device_, textures[i % 5], i, 0, 1, 1);
  }
  device_->EndFrame();
  EXPECT_EQ(device_->DrawCallsThisFrame(), 1);
  const TBitmap32 images = BackBuffer();
  EXPECT_EQ(images.Pixel(3, 0).r, 0x44);
  EXPECT_EQ(images.Pixel(19, 0).r, 0x55);

  // Untextured draws ignore the texture settings; a change of blend mode or primitive class
  // splits the run, and the later draw stays on top.
  device_->BeginFrame();
  FillRectangle(*device_, 0, 4, 8, 8, 0x0000FF);
  device_->SetInterpolation(true);
  device_->SetTextureRepeat(true);
  FillRectangle(*device_, 0, 8, 8, 12, 0x0000FF);
  device_->SetBlendMode(EBlendMode::Add);
  FillRectangle(*device_, 0, 4, 4, 12, 0x00FF00);
  device_->SetBlendMode(EBlendMode::Normal);
  FillRectangle(*device_, 2, 4, 4, 12, 0xFF0000);
  const CVertex line[2] = {Vertex(0, 13, 0xFFFFFF), Vertex(8, 13, 0xFFFFFF)};
  device_->Draw(EPrimitive::LineList, -1, line);
  device_->EndFrame();
  EXPECT_EQ(device_->DrawCallsThisFrame(), 4);
  const TBitmap32 picture = BackBuffer();
  EXPECT_EQ(picture.Pixel(0, 4), ColourToBgra(0x00FFFF, 255));
  EXPECT_EQ(picture.Pixel(2, 4), ColourToBgra(0xFF0000, 255));
  EXPECT_EQ(picture.Pixel(6, 11), ColourToBgra(0x0000FF, 255));
  EXPECT_EQ(picture.Pixel(7, 13), ColourToBgra(0xFFFFFF, 255));

  // A texture index not in use draws nothing.
  device_->BeginFrame();
  DrawImage(*device_, 77, 0, 0, 4, 4);
  device_->EndFrame();
  EXPECT_EQ(device_->DrawCallsThisFrame(), 0);
}

TEST_F(GlBlendingSdl, AlphaTestDiscardsFaintPixels) {
  device_->SetAlphaTest(true, 127);
  FillRectangle(*device_, 0, 0, 4, 4, 0xFFFFFF, 0.49);
  FillRectangle(*device_, 4, 0, 8, 4, 0xFFFFFF, 1);
  device_->SetAlphaTest(false, 0);
  FillRectangle(*device_, 8, 0, 12, 4, 0xFFFFFF, 0.49);
  const TBitmap32 picture = BackBuffer();
  EXPECT_EQ(picture.Pixel(0, 0), ColourToBgra(0, 255));
  EXPECT_EQ(picture.Pixel(4, 0), ColourToBgra(0xFFFFFF, 255));
  EXPECT_NEAR(picture.Pixel(8, 0).r, 125, 1);
}

}  // namespace
}  // namespace vrun::test
