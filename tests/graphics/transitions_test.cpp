// The built-in transitions drawn from two flat pictures into a 32 × 32 back buffer: which
// pixels come from the old room (red) and which from the new one (blue) at a given fraction.
#include "graphics/transitions.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/gl_test_support.h"

namespace vrun::test {
namespace {

constexpr std::int32_t kRed = 255;
constexpr std::int32_t kBlue = 16711680;

class TransitionsSdl : public GlDeviceTest {
 protected:
  // Draws frame t of the kind and gives the back buffer as rows of 'A', 'B' or '?' per pixel
  // sampled every 4 pixels.
  std::string Frame(std::int32_t kind, double t, std::int32_t steps = 8) {
    const std::int32_t a = device_->CreateTexture(Flat(kRed));
    const std::int32_t b = device_->CreateTexture(Flat(kBlue));
    device_->Clear(0, 1);
    CTransitions::DrawBuiltin(*device_, kind, a, b, 32, 32, steps, t);
    const TBitmap32 picture = BackBuffer();
    device_->FreeTexture(a);
    device_->FreeTexture(b);
    std::string rows;
    for (std::int32_t y = 2; y < 32; y += 4) {
      for (std::int32_t x = 2; x < 32; x += 4) {
        const Bgra p = picture.Pixel(x, y);
        rows += p.r == 255 && p.b == 0 ? 'A' : (p.b == 255 && p.r == 0 ? 'B' : '?');
      }
      rows += '\n';
    }
    return rows;
  }
  static TBitmap32 Flat(std::int32_t colour) {
    return PictureOf(32, 32, std::vector<std::int32_t>(32 * 32, colour));
  }
};

TEST_F(TransitionsSdl, EdgeRevealsAndSlidesFollowTheFraction) {
  const std::string leftHalf =
      "BBBBAAAA\nBBBBAAAA\nBBBBAAAA\nBBBBAAAA\n"
      "BBBBAAAA\nBBBBAAAA\nBBBBAAAA\nBBBBAAAA\n";
  EXPECT_EQ(Frame(1, 0.5), leftHalf);   // revealed from the left
  EXPECT_EQ(Frame(6, 0.5), leftHalf);   // pushed in from the left
  EXPECT_EQ(Frame(14, 0.5), leftHalf);  // both pictures slide right
  const std::string bottomHalf =
      "AAAAAAAA\nAAAAAAAA\nAAAAAAAA\nAAAAAAAA\n"
      "BBBBBBBB\nBBBBBBBB\nBBBBBBBB\nBBBBBBBB\n";
  EXPECT_EQ(Frame(4, 0.5), bottomHalf);
  EXPECT_EQ(Frame(9, 0.5), bottomHalf);
  const std::string all(8, 'A');
  EXPECT_EQ(Frame(2, 0), all + "\n" + all + "\n" + all + "\n" + all + "\n" + all + "\n" + all +
                             "\n" + all + "\n" + all + "\n");
}

TEST_F(TransitionsSdl, TheCentreRevealGrowsFromTheMiddle) {
  EXPECT_EQ(Frame(5, 0.5),
            "AAAAAAAA\nAAAAAAAA\nAABBBBAA\nAABBBBAA\n"
            "AABBBBAA\nAABBBBAA\nAAAAAAAA\nAAAAAAAA\n");
}

// At t = 0.5 the fade shows both rooms at half strength over each other.
TEST_F(TransitionsSdl, TheFadeMixesBothPicturesHalfway) {
  const std::int32_t a = device_->CreateTexture(Flat(kRed));
  const std::int32_t b = device_->CreateTexture(Flat(kBlue));
  CTransitions::DrawBuiltin(*device_, 20, a, b, 32, 32, 8, 0.5);
  const Bgra mixed = BackBuffer().Pixel(16, 16);
  EXPECT_NEAR(mixed.r, 127, 1);
  EXPECT_NEAR(mixed.b, 128, 1);
  device_->Clear(0, 1);
  CTransitions::DrawBuiltin(*device_, 21, a, b, 32, 32, 8, 0.25);
  const Bgra dark = BackBuffer().Pixel(16, 16);
  EXPECT_NEAR(dark.r, 128, 1);
  EXPECT_EQ(dark.b, 0);
}

TEST_F(TransitionsSdl, InterlacedBandsCoverAllAtTheEnd) {
  EXPECT_EQ(Frame(10, 1),
            std::string("BBBBBBBB\n")
                .append(std::string("BBBBBBBB\n"))
                .append("BBBBBBBB\nBBBBBBBB\nBBBBBBBB\nBBBBBBBB\nBBBBBBBB\nBBBBBBBB\n"));
  // Halfway with 8 steps: c = 4, g = 4: bands 0..4 of width 4 at x = 0, 8, 16, 24, 32.
  EXPECT_EQ(Frame(10, 0.5),
            "BABABABA\nBABABABA\nBABABABA\nBABABABA\n"
            "BABABABA\nBABABABA\nBABABABA\nBABABABA\n");
}

TEST(Transitions, KindsAreValidWhenBuiltInOrDefined) {
  CTransitions transitions;
  EXPECT_TRUE(transitions.Exists(1));
  EXPECT_TRUE(transitions.Exists(21));
  EXPECT_FALSE(transitions.Exists(0));
  EXPECT_FALSE(transitions.Exists(22));
  EXPECT_TRUE(transitions.Define(22, 100000, "scr_wipe"));
  EXPECT_TRUE(transitions.Exists(22));
  EXPECT_FALSE(transitions.Define(1000000, 100000, "scr_wipe"));
  EXPECT_FALSE(transitions.Define(0, 100000, "scr_wipe"));
}

}  // namespace
}  // namespace vrun::test
