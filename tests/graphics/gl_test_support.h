// Shared pieces of the drawing device tests: a hidden window with a device in it (the test is
// skipped with the reason when no OpenGL 3.3 context can be made), vertex helpers, and the
// comparison of a read-back picture against a golden image in tests/graphics/golden/.
// VRUN_UPDATE_GOLDEN=1 writes the pictures as the new goldens instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/gl_device.h"
#include "platform/gl_context.h"
#include "resources/picture_load.h"
#include "resources/picture_write.h"

namespace vrun::test {

inline CVertex Vertex(double x, double y, std::int32_t colour = 0xFFFFFF, double alpha = 1,
                      double u = 0, double v = 0) {
  CVertex vertex;
  vertex.x = static_cast<float>(x);
  vertex.y = static_cast<float>(y);
  SetVertexColour(vertex, colour, alpha);
  vertex.u = static_cast<float>(u);
  vertex.v = static_cast<float>(v);
  return vertex;
}

// A filled rectangle from (x1, y1) to (x2, y2) as two triangles.
inline void FillRectangle(CGlDevice& device, double x1, double y1, double x2, double y2,
                          std::int32_t colour, double alpha = 1) {
  const CVertex corners[4] = {Vertex(x1, y1, colour, alpha), Vertex(x2, y1, colour, alpha),
                              Vertex(x2, y2, colour, alpha), Vertex(x1, y2, colour, alpha)};
  device.Draw(EPrimitive::TriangleFan, -1, corners);
}

// An image drawn 1:1 with its top left at (x, y): corners offset by half a pixel, texture
// coordinates to the image's u/v scale.
inline void DrawImage(CGlDevice& device, std::int32_t texture, double x, double y, double width,
                      double height, std::int32_t colour = 0xFFFFFF, double alpha = 1) {
  const double u = device.TextureUScale(texture), v = device.TextureVScale(texture);
  const CVertex corners[4] = {Vertex(x - 0.5, y - 0.5, colour, alpha, 0, 0),
                              Vertex(x + width - 0.5, y - 0.5, colour, alpha, u, 0),
                              Vertex(x + width - 0.5, y + height - 0.5, colour, alpha, u, v),
                              Vertex(x - 0.5, y + height - 0.5, colour, alpha, 0, v)};
  device.DrawQuad(texture, corners);
}

// A picture from game colours, one per pixel, rows from the top.
inline TBitmap32 PictureOf(std::int32_t width, std::int32_t height,
                           const std::vector<std::int32_t>& colours, std::uint8_t alpha = 255) {
  TBitmap32 picture = *TBitmap32::Create(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x)
      picture.SetPixel(x, y, ColourToBgra(colours[static_cast<std::size_t>(y * width + x)], alpha));
  }
  return picture;
}

inline std::string DescribePixel(Bgra p) {
  return "(r " + std::to_string(p.r) + ", g " + std::to_string(p.g) + ", b " + std::to_string(p.b) +
         ", a " + std::to_string(p.a) + ")";
}

// Every channel of every pixel within `tolerance` of the golden NAME.png.
inline ::testing::AssertionResult MatchesGolden(const TBitmap32& picture, const std::string& name,
                                                int tolerance = 0) {
  const std::filesystem::path path =
      std::filesystem::path(VRUN_SOURCE_DIR) / "tests" / "graphics" / "golden" / (name + ".png");
  const char* update = std::getenv("VRUN_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    if (!SavePng(picture, path.string()))
      return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  const std::optional<TBitmap32> golden = DecodePictureExact(bytes);
  if (!golden) {
    return ::testing::AssertionFailure()
           << "no golden image " << path << " (VRUN_UPDATE_GOLDEN=1 writes it)";
  }
  if (golden->Width() != picture.Width() || golden->Height() != picture.Height()) {
    return ::testing::AssertionFailure()
           << name << ": size " << picture.Width() << "x" << picture.Height() << ", golden "
           << golden->Width() << "x" << golden->Height();
  }
  int differing = 0;
  std::string first;
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    for (std::int32_t x = 0; x < picture.Width(); ++x) {
      const Bgra got = picture.Pixel(x, y), want = golden->Pixel(x, y);
      const bool close =
          std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
          std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
      if (close) continue;
      if (differing++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + DescribePixel(got) +
                ", golden " + DescribePixel(want);
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ beyond "
                                       << tolerance << "; first " << first;
}

// A hidden 64 × 64 window with a device whose back buffer is 32 × 32.
class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeDevice(64, 64, 32, 32); }
  void TearDown() override {
    device_.reset();
    context_.reset();
  }

  void MakeDevice(std::int32_t windowWidth, std::int32_t windowHeight, std::int32_t width,
                  std::int32_t height) {
    device_.reset();
    context_.reset();
    std::string error;
    context_ = CGlContext::CreateHidden(windowWidth, windowHeight, error);
    if (context_ == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context: " << error;
    device_ = CGlDevice::Create(*context_, width, height, error);
    ASSERT_NE(device_, nullptr) << error;
  }

  TBitmap32 BackBuffer() {
    return *device_->ReadPixels(-1, 0, 0, device_->DrawnWidth(), device_->DrawnHeight());
  }

  std::unique_ptr<CGlContext> context_;
  std::unique_ptr<CGlDevice> device_;
};

}  // namespace vrun::test
