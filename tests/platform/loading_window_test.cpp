// Loading window: BMP decoding, text conversion, and the set-up, progress and pixels of the
// loading window on the headless backend and on a real SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bmp_image.h"
#include "platform/loading_window.h"
#include "platform/loading_window_pictures.h"
#include "platform/text_encoding.h"
#include "runner/settings.h"

namespace vrun {
namespace {

// Writes the low `size` bytes of `value`, least significant first: 0x1234 with size 2 gives 0x34
// then 0x12. Bytes above `size` are dropped, so a 3-byte pixel loses its alpha byte.
void PutLe(Bytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A BMP file with a 40-byte info header; 24 bits per pixel stores rows bottom-up, 32 bits top
// down (negative height) with the alpha byte kept.
Bytes MakeBmp(const ArgbImage& image, int bitsPerPixel = 24, std::uint32_t compression = 0) {
  const int bytesPerPixel = bitsPerPixel / 8;
  // Each row is padded to a multiple of four bytes: 3 pixels at 3 bytes are 9 bytes, rounded up to
  // 12.
  const int rowBytes = (image.width * bytesPerPixel + 3) / 4 * 4;
  const bool topDown = bitsPerPixel == 32;
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  // The file size is the 14-byte file header plus the 40-byte info header (54) plus the padded
  // pixel rows.
  PutLe(out, static_cast<std::uint32_t>(54 + rowBytes * image.height), 4);
  PutLe(out, 0, 4);
  // Pixel data starts straight after the two headers, at offset 54.
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<std::uint32_t>(image.width), 4);
  // A negative height marks top-down rows; the cast keeps the two's-complement bits of -height.
  PutLe(out, static_cast<std::uint32_t>(topDown ? -image.height : image.height), 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
  // Compression 0 is plain pixels; the rejection test passes 1 to get a run-length file whose
  // pixels are still plain.
  PutLe(out, compression, 4);
  PutLe(out, static_cast<std::uint32_t>(rowBytes * image.height), 4);
  // The two resolution fields and the two palette counts are left at zero.
  for (int i = 0; i < 4; ++i)
    PutLe(out, 0, 4);
  for (int row = 0; row < image.height; ++row) {
    // Bottom-up files store the last image row first, so row 0 of the file is y = height - 1.
    const int y = topDown ? row : image.height - 1 - row;
    for (int x = 0; x < image.width; ++x)
      PutLe(out, image.At(x, y), bytesPerPixel);
    for (int pad = image.width * bytesPerPixel; pad < rowBytes; ++pad)
      out.push_back(0);
  }
  return out;
}

ArgbImage Solid(int width, int height, std::uint32_t colour) {
  return ArgbImage(width, height, colour);
}

TEST(LoadingWindowBmp, DecodesHandMadeFiles) {
  ArgbImage image(3, 2);
  image.At(0, 0) = 0xFFFF0000u;
  image.At(1, 0) = 0xFF00FF00u;
  image.At(2, 0) = 0xFF0000FFu;
  image.At(0, 1) = 0xFF123456u;
  image.At(1, 1) = 0xFFFFFFFFu;
  image.At(2, 1) = 0xFF000000u;
  // 3 pixels of 24 bits need a padded row, and the rows are stored bottom-up.
  EXPECT_EQ(DecodeBmp(MakeBmp(image, 24)), image);

  // Alpha 0x80 can only survive the 32-bit layout, because 24-bit pixels carry no alpha byte.
  ArgbImage translucent(2, 2, 0x80102030u);
  translucent.At(1, 1) = 0xFF405060u;
  EXPECT_EQ(DecodeBmp(MakeBmp(translucent, 32)), translucent);

  // 32-bit files written without alpha (all zero) are opaque.
  ArgbImage noAlpha(2, 1, 0x00ABCDEFu);
  EXPECT_EQ(DecodeBmp(MakeBmp(noAlpha, 32)), Solid(2, 1, 0xFFABCDEFu));
}

TEST(LoadingWindowBmp, RejectsWhatItCannotRead) {
  const Bytes valid = MakeBmp(Solid(4, 4, 0xFF336699u));
  // Byte 18 is the width field (14-byte file header plus the 4-byte header size), so these three
  // bytes replace the width's low bytes.
  Bytes huge = valid;  // claims 100000 x 4 pixels with 64 bytes of data
  huge[18] = 0xA0;
  huge[19] = 0x86;
  huge[20] = 0x01;
  Bytes tall = valid;  // within bounds, but far more rows than bytes
  // Bytes 22 and 23 are the height's low bytes: 0x1000 gives 4096 rows of 12 bytes, against the 48
  // pixel bytes present.
  tall[22] = 0x00;
  tall[23] = 0x10;
  Bytes zeroWidth = valid;
  // The width was 4 and its other bytes are zero, so this makes it 0.
  zeroWidth[18] = 0;
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Padded to 80 bytes, longer than the 54-byte BMP headers, so its length alone cannot be what
  // rejects it.
  png.resize(80, 0);
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"magic only", {'B', 'M'}},
      {"header cut short", Bytes(valid.begin(), valid.begin() + 30)},
      {"huge width", huge},
      {"rows missing", tall},
      {"zero width", zeroWidth},
      {"run-length compressed", MakeBmp(Solid(4, 4, 0xFF000000u), 24, 1)},
      {"not a BMP", png},
  };
  // Each case must give an empty optional, and its name is printed if it does not.
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(DecodeBmp(bytes).has_value()) << name;
  }
}

TEST(LoadingWindowText, ConvertsBetweenCp1252AndUtf8) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Loading", "Loading"},
      {"\x80", "\xE2\x82\xAC"},    // euro sign
      {"caf\xE9", "caf\xC3\xA9"},  // e acute
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x81", "\xC2\x81"},  // unassigned byte survives
      {"\xFF", "\xC3\xBF"},
  };
  // Each pair is checked both ways, so every mapping listed is also reversible.
  for (const auto& [cp1252, utf8] : pairs) {
    EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
  }
  // Each character with no Windows-1252 form becomes a single '?', whether it takes three UTF-8
  // bytes or four.
  EXPECT_EQ(Utf8ToCp1252("\xE2\x86\x92 \xF0\x9F\x98\x80"), "? ?");  // no 8-bit form
  EXPECT_EQ(Utf8ToCp1252("a\xE9z"), "a\xE9z");                      // not UTF-8: kept
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "\xC0\xAF");                  // overlong form is not UTF-8
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "\xE2\x82");                  // cut-off sequence
}

// The width is percent × barWidth / 100, rounded to the nearest whole number with ties to even. It
// is not clamped, which is why -50% of 5 (-2.5) gives -2.
TEST(LoadingWindowProgress, WidthRoundsToNearestHalvesToEven) {
  struct Case {
    int percent;
    int barWidth;
    int expected;
  };
  // Traced: 50% of 5 is 2.5 → 2; 50% of 3 is 1.5 → 2; 70% of 5 is 3.5 → 4; 33% of 352 is 116.16 →
  // 116; 1% of 49 is 0.49 → 0; 1% of 51 is 0.51 → 1.
  const Case cases[] = {
      {0, 352, 0}, {100, 352, 352}, {50, 5, 2},     {50, 3, 2}, {10, 5, 0}, {30, 5, 2},
      {70, 5, 4},  {33, 352, 116},  {49, 352, 172}, {1, 49, 0}, {1, 51, 1}, {-50, 5, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressBarWidth(c.percent, c.barWidth), c.expected)
        << c.percent << "% of " << c.barWidth;
  }
}

class LoadingWindowSetup : public ::testing::Test {
 protected:
  // Each test gets a new headless window set up for a 1024×768 screen, along with default
  // settings.
  std::unique_ptr<ILoadingWindow> window_ = CreateHeadlessLoadingWindow(1024, 768);
  CGameSettings settings_;
};

TEST_F(LoadingWindowSetup, GeometryFollowsTheLoadingImage) {
  struct Case {
    int width;
    int height;
    LoadRect window;
    int barTop;
    int barWidth;
  };
  // The window is centred with integer division: (1024-301)/2 = 361 and (768-151)/2 = 308. The bar
  // starts 24 pixels in, is width - 48 wide (never below 0: 40 gives 0), and sits at top height -
  // 32, which is not clamped (20 gives -12).
  const Case cases[] = {
      {300, 150, {362, 309, 300, 150}, 118, 252},
      {301, 151, {361, 308, 301, 151}, 119, 253},
      {1100, 800, {-38, -16, 1100, 800}, 768, 1052},  // larger than the screen
      {40, 20, {492, 374, 40, 20}, -12, 0},           // narrower than the bar's margins
  };
  for (const Case& c : cases) {
    const Bytes bmp = MakeBmp(Solid(c.width, c.height, 0xFF204060u));
    settings_.loadingImage = bmp;
    // Setup runs again on the same window for every case, and each call replaces the geometry from
    // the last.
    window_->Setup(settings_, true);
    const TLoadForm& form = window_->Form();
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_TRUE(window_->IsShown());
    EXPECT_EQ(window_->WindowBounds(), c.window);
    EXPECT_EQ(form.LoadImage().source, PictureSource::kGame);
    EXPECT_EQ(form.LoadImage().bounds, (LoadRect{0, 0, c.width, c.height}));
    // The empty shape spans the whole bar, while the full shape starts with no width and only
    // grows through Progress.
    EXPECT_EQ(form.LoadEmptyShape().bounds,
              (LoadRect{24, c.barTop, c.barWidth, TLoadForm::kDefaultBarHeight}));
    EXPECT_EQ(form.LoadFullShape().bounds,
              (LoadRect{24, c.barTop, 0, TLoadForm::kDefaultBarHeight}));
    // The label sits 8 pixels to the right of the bar's left edge, on the bar's top line.
    EXPECT_EQ(form.LoadLabel().bounds.left, 32);
    EXPECT_EQ(form.LoadLabel().bounds.top, c.barTop);
    EXPECT_EQ(form.LoadLabel().caption, "Loading");
    EXPECT_EQ(form.Percent(), 0);
  }
}

TEST_F(LoadingWindowSetup, ProgressFillsTheBarAndSetsTheText) {
  settings_.loadingImage = MakeBmp(Solid(300, 150, 0xFF000000u));  // bar 252 wide
  window_->Setup(settings_, true);
  const TLoadForm& form = window_->Form();
  // Against the 252-pixel bar: 5% is 12.6 → 13, 45% is 113.4 → 113. Progress clamps where
  // ProgressBarWidth does not, so 150% stops at 252 and -10% stays at 0.
  const std::vector<std::pair<int, int>> steps = {{5, 13},    {45, 113},  {50, 126},
                                                  {100, 252}, {150, 252}, {-10, 0}};
  for (const auto& [percent, width] : steps) {
    window_->Progress(percent, "Loading sprites");
    EXPECT_EQ(form.LoadFullShape().bounds.width, width) << percent;
  }
  // The caption shows the text from the most recent Progress call.
  EXPECT_EQ(form.LoadLabel().caption, "Loading sprites");
  EXPECT_EQ(form.LoadFullShape().bounds.left, 24);
}

TEST_F(LoadingWindowSetup, VisibilityFollowsBarAndDebugMode) {
  for (bool bar : {false, true}) {
    for (bool debug : {false, true}) {
      settings_.showProgressBar = bar;
      // The same window is set up four times. The shapes follow only showProgressBar, and the
      // label also needs debug mode.
      window_->Setup(settings_, debug);
      const TLoadForm& form = window_->Form();
      EXPECT_EQ(form.LoadEmptyShape().visible, bar);
      EXPECT_EQ(form.LoadFullShape().visible, bar);
      EXPECT_EQ(form.LoadLabel().visible, bar && debug) << "bar " << bar << " debug " << debug;
    }
  }
}

TEST_F(LoadingWindowSetup, LabelTextIsDrawnOnlyWhenVisible) {
  // On a white picture the label's white text would vanish; its black shadow shows.
  settings_.loadingImage = MakeBmp(Solid(300, 150, 0xFFFFFFFFu));
  // The bar pictures are white as well, so the only black pixels can come from the label's shadow.
  settings_.progressBackImage = MakeBmp(Solid(4, 16, 0xFFFFFFFFu));
  settings_.progressFrontImage = MakeBmp(Solid(4, 16, 0xFFFFFFFFu));
  // Counts the opaque black pixels in a freshly composed frame.
  auto countDark = [&] {
    int dark = 0;
    for (std::uint32_t pixel : window_->Form().Compose().pixels)
      dark += pixel == 0xFF000000u;
    return dark;
  };
  window_->Setup(settings_, false);
  EXPECT_EQ(countDark(), 0);
  window_->Setup(settings_, true);
  EXPECT_GT(countDark(), 10);
}

TEST_F(LoadingWindowSetup, BarImagesAreIgnoredWhenTheBarIsOff) {
  const ArgbImage background = Solid(300, 150, 0xFF405060u);
  settings_.loadingImage = MakeBmp(background);
  settings_.progressBackImage = MakeBmp(Solid(8, 16, 0xFFFF0000u));
  settings_.progressFrontImage = MakeBmp(Solid(8, 16, 0xFF00FF00u));
  settings_.showProgressBar = false;
  window_->Setup(settings_, true);
  const TLoadForm& form = window_->Form();
  // With the bar off, the bar images are not even loaded, so nothing of theirs can be drawn.
  EXPECT_EQ(form.LoadEmptyShape().source, PictureSource::kNone);
  EXPECT_EQ(form.LoadFullShape().source, PictureSource::kNone);
  EXPECT_TRUE(form.LoadEmptyShape().picture.Empty());
  window_->Progress(100, "Ready");
  // Even at 100%, the composed frame is exactly the loading picture.
  EXPECT_EQ(form.Compose(), background);
}

TEST_F(LoadingWindowSetup, DamagedImagesFallBackToBuiltInPictures) {
  // This is a BMP magic with no header after it, then three bytes with no magic, then nothing;
  // each one falls back on its own.
  settings_.loadingImage = Bytes{'B', 'M', 1, 2, 3};
  settings_.progressBackImage = Bytes{0, 1, 2};
  settings_.progressFrontImage = Bytes{};
  window_->Setup(settings_, false);
  const TLoadForm& form = window_->Form();
  EXPECT_EQ(form.LoadImage().source, PictureSource::kBuiltIn);
  EXPECT_EQ(form.LoadImage().picture, DrawDefaultLoadImage());
  EXPECT_EQ(form.ClientWidth(), kDefaultLoadImageWidth);
  EXPECT_EQ(form.ClientHeight(), kDefaultLoadImageHeight);
  EXPECT_EQ(form.LoadEmptyShape().source, PictureSource::kBuiltIn);
  EXPECT_EQ(form.LoadFullShape().source, PictureSource::kBuiltIn);
  // The built-in bar keeps the same 24-pixel margin on each side as a game picture does.
  EXPECT_EQ(form.LoadEmptyShape().picture.width, kDefaultLoadImageWidth - 48);
}

TEST_F(LoadingWindowSetup, TransparencyAndAlpha) {
  ArgbImage picture = Solid(300, 150, 0xFF000000u);
  // The bottom-left pixel is the first one stored in a bottom-up file, and that is the one taken
  // as the transparent colour.
  picture.At(0, 149) = 0xFFFF00FFu;
  settings_.loadingImage = MakeBmp(picture);
  window_->Setup(settings_, false);
  EXPECT_FALSE(window_->Form().TransparentColour().has_value());
  EXPECT_EQ(window_->Form().Alpha(), 255);

  settings_.loadingImageTransparent = true;
  settings_.loadingImageAlpha = 128;
  window_->Setup(settings_, false);
  // The colour comes back with its alpha byte cleared, so 0xFFFF00FF becomes 0x00FF00FF.
  EXPECT_EQ(window_->Form().TransparentColour(), 0x00FF00FFu);
  EXPECT_EQ(window_->Form().Alpha(), 128);

  // Alpha values above 255 are clamped to 255.
  settings_.loadingImageAlpha = 1000;
  window_->Setup(settings_, false);
  EXPECT_EQ(window_->Form().Alpha(), 255);
}

TEST_F(LoadingWindowSetup, FrontImageIsStretchedOrClipped) {
  constexpr std::uint32_t kBack = 0xFF101010u;
  constexpr std::uint32_t kLeft = 0xFFFF0000u;
  constexpr std::uint32_t kRight = 0xFF00FF00u;
  ArgbImage front(8, 10, kLeft);
  for (int y = 0; y < 10; ++y) {
    for (int x = 4; x < 8; ++x)
      front.At(x, y) = kRight;
  }
  settings_.loadingImage = MakeBmp(Solid(300, 150, 0xFF000000u));
  settings_.progressBackImage = MakeBmp(Solid(2, 10, kBack));
  settings_.progressFrontImage = MakeBmp(front);
  // The bar top is the picture height minus 32, which gives 118.
  const int barTop = 150 - 32;

  settings_.scaleBarImage = true;
  window_->Setup(settings_, false);
  EXPECT_EQ(window_->Form().LoadEmptyShape().bounds.height, 10);  // the back image's height
  // Stretched to 126 pixels, the front picture's red half covers about x 0–62 and its green half
  // runs from 64 on; pixel 63 is on the boundary and is not checked.
  window_->Progress(50, "");                                      // 126 of 252 pixels
  ArgbImage frame = window_->Form().Compose();
  EXPECT_EQ(frame.At(24, barTop), kLeft);
  EXPECT_EQ(frame.At(24 + 62, barTop + 9), kLeft);
  EXPECT_EQ(frame.At(24 + 64, barTop + 9), kRight);
  EXPECT_EQ(frame.At(24 + 125, barTop), kRight);
  // Past the filled part, the back picture stretched across the 252-pixel bar shows through.
  EXPECT_EQ(frame.At(24 + 126, barTop), kBack);
  EXPECT_EQ(frame.At(24 + 251, barTop + 9), kBack);
  EXPECT_EQ(frame.At(24 + 252, barTop), 0xFF000000u);
  // The bar is only 10 rows high, so the row below it shows the black loading picture.
  EXPECT_EQ(frame.At(24, barTop + 10), 0xFF000000u);

  settings_.scaleBarImage = false;
  window_->Setup(settings_, false);
  window_->Progress(50, "");
  frame = window_->Form().Compose();
  // Unscaled, the front picture is drawn once at its own 8 pixels and the back picture shows after
  // it, even though 126 pixels are filled.
  EXPECT_EQ(frame.At(24 + 3, barTop), kLeft);
  EXPECT_EQ(frame.At(24 + 7, barTop + 9), kRight);
  EXPECT_EQ(frame.At(24 + 8, barTop), kBack);
  // 2% of 252 is 5.04, which rounds to 5 pixels.
  window_->Progress(2, "");  // 5 pixels: the picture is cut, not squeezed
  frame = window_->Form().Compose();
  EXPECT_EQ(frame.At(24 + 4, barTop), kRight);
  EXPECT_EQ(frame.At(24 + 5, barTop), kBack);
}

TEST_F(LoadingWindowSetup, BarHeightIsBounded) {
  settings_.progressBackImage = MakeBmp(Solid(4, 80, 0xFF000000u));
  window_->Setup(settings_, false);
  // The back picture's 80-row height is capped at kMaxBarHeight.
  EXPECT_EQ(window_->Form().LoadEmptyShape().bounds.height, TLoadForm::kMaxBarHeight);
}

TEST_F(LoadingWindowSetup, CloseHidesAndFreesPictures) {
  window_->Setup(settings_, false);
  window_->Close();
  EXPECT_FALSE(window_->IsShown());
  EXPECT_TRUE(window_->Form().LoadImage().picture.Empty());
  EXPECT_TRUE(window_->Form().LoadEmptyShape().picture.Empty());
  EXPECT_TRUE(window_->Form().LoadFullShape().picture.Empty());
  // A second Close on a closed window must also go through.
  window_->Close();
}

TEST(LoadingWindowSdl, ShowsABorderlessWindowOfThePictureSize) {
  // The last argument 0 keeps any video driver that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  CGameSettings settings;
  ArgbImage picture = Solid(320, 160, 0xFF224466u);
  settings.loadingImage = MakeBmp(picture);
  settings.loadingImageTransparent = true;  // not supported offscreen: shown plain
  settings.loadingImageAlpha = 100;
  auto window = CreateLoadingWindow(false);
  window->Setup(settings, true);
  // Without a usable video driver the window is never shown, and the test is skipped rather than
  // failed.
  if (!window->IsShown()) GTEST_SKIP() << "no video driver";
  const LoadRect bounds = window->WindowBounds();
  EXPECT_EQ(bounds.width, 320);
  EXPECT_EQ(bounds.height, 160);
  // The transparent colour is still recorded from the bottom-left pixel, with its alpha byte
  // cleared, even though it is not applied.
  EXPECT_EQ(window->Form().TransparentColour(), 0x00224466u);
  // Progress steps 0, 25, 50, 75 and 100, so the bar ends full.
  for (int percent = 0; percent <= 100; percent += 25)
    window->Progress(percent, "Loading");
  // At 100% the bar is 320 - 48 = 272 pixels.
  EXPECT_EQ(window->Form().LoadFullShape().bounds.width, 272);
  window->Close();
  EXPECT_FALSE(window->IsShown());
  window->Close();
}

}  // namespace
}  // namespace vrun
