// TLoadForm: set-up of the loading window's components from the game settings, progress and
// composition of its pixels.
#include "platform/loading_window_form.h"

#include <algorithm>

#include "platform/loading_window_font.h"
#include "platform/loading_window_pictures.h"

namespace vrun {

namespace {

// Every pixel Compose writes is ORed with kOpaque, and the frame is filled with it, so alpha is
// always 0xFF. The label is white over a black copy shifted one pixel.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kLabelColour = 0xFFFFFFFFu;
constexpr std::uint32_t kLabelShadow = 0xFF000000u;

// The picture decoded from the game's BMP, or none when there is no image or it is damaged.
std::optional<ArgbImage> GamePicture(std::span<const std::uint8_t> file) {
  // An empty span means the game has no such image, so DecodeBmp is not called.
  if (file.empty()) return std::nullopt;
  return DecodeBmp(file);
}

// Copies picture into frame at bounds, scaled to fill them when stretch is set and otherwise
// at its own size clipped to them. Pixels are drawn opaque, as the window has no alpha.
void DrawPicture(ArgbImage& frame, const ArgbImage& picture, const LoadRect& bounds, bool stretch) {
  if (picture.Empty() || bounds.width <= 0 || bounds.height <= 0) return;
  // Right and bottom are clipped to the frame here; left and top are clamped to 0 by the loop
  // starts.
  const int right = std::min(frame.width, bounds.left + bounds.width);
  const int bottom = std::min(frame.height, bounds.top + bounds.height);
  for (int y = std::max(0, bounds.top); y < bottom; ++y) {
    const std::int64_t dy = y - bounds.top;
    int sy = static_cast<int>(dy);
    if (stretch) {
      // Stretch maps each frame row to a picture row in 64-bit arithmetic. Example: a picture 100
      // high in bounds 16 high gives dy 8 → sy 8*100/16 = 50.
      sy = static_cast<int>(dy * picture.height / bounds.height);
    } else if (sy >= picture.height) {
      // Unstretched, rows past the picture's end stop the loop, so the frame's existing pixels
      // show there.
      break;
    }
    for (int x = std::max(0, bounds.left); x < right; ++x) {
      const std::int64_t dx = x - bounds.left;
      int sx = static_cast<int>(dx);
      if (stretch) {
        sx = static_cast<int>(dx * picture.width / bounds.width);
      } else if (sx >= picture.width) {
        break;
      }
      frame.At(x, y) = picture.At(sx, sy) | kOpaque;
    }
  }
}

// The back picture's height wins over the front's, and 16 is used without either. The clamp to
// 1..32 keeps the bar, whose top is 32 above the bottom, inside the window; a 50-high picture
// gives 32.
int BarHeight(const std::optional<ArgbImage>& back, const std::optional<ArgbImage>& front) {
  int height = TLoadForm::kDefaultBarHeight;
  if (back) {
    height = back->height;
  } else if (front) {
    height = front->height;
  }
  return std::clamp(height, 1, TLoadForm::kMaxBarHeight);
}

}  // namespace

// The rounding works on the magnitude and then restores the sign. Example: 50% of 103 is 5150,
// giving quotient 51 and remainder 50; 51 is odd, so 52. 50% of 101 is 5050, giving 50, which is
// even and stays. -25% of 10 gives -2.
int ProgressBarWidth(int percent, int barWidth) {
  const std::int64_t product = std::int64_t{percent} * barWidth;
  const std::int64_t magnitude = product < 0 ? -product : product;
  std::int64_t quotient = magnitude / 100;
  const std::int64_t remainder = magnitude % 100;
  if (remainder > 50 || (remainder == 50 && quotient % 2 == 1)) ++quotient;
  return static_cast<int>(product < 0 ? -quotient : quotient);
}

// Assigning a fresh form first means repeated Setup calls keep nothing from before. The game's
// picture is used when it decodes, and the built-in 400 x 200 one otherwise.
void TLoadForm::Setup(const LoadingWindowSettings& settings, bool debugMode, int screenWidth,
                      int screenHeight) {
  *this = TLoadForm();

  if (auto picture = GamePicture(settings.loadingImage)) {
    loadImage_.picture = std::move(*picture);
    loadImage_.source = PictureSource::kGame;
  } else {
    loadImage_.picture = DrawDefaultLoadImage();
    loadImage_.source = PictureSource::kBuiltIn;
  }
  const ArgbImage& background = loadImage_.picture;
  loadImage_.visible = true;
  loadImage_.bounds = {0, 0, background.width, background.height};

  if (settings.loadingImageTransparent) {
    // The bottom-left pixel of the background, without its alpha byte, becomes the cut-out colour.
    transparentColour_ = background.At(0, background.height - 1) & 0x00FFFFFFu;
  }
  alpha_ = std::clamp(settings.loadingImageAlpha, 0, 255);

  // The bar's images are not even looked at when the bar is hidden.
  std::optional<ArgbImage> back;
  std::optional<ArgbImage> front;
  const bool bar = settings.showProgressBar;
  if (bar) {
    back = GamePicture(settings.progressBackImage);
    front = GamePicture(settings.progressFrontImage);
  }
  loadEmptyShape_.visible = bar;
  loadEmptyShape_.stretch = true;
  loadFullShape_.visible = bar;
  loadFullShape_.stretch = settings.scaleBarImage;
  loadLabel_.visible = debugMode && bar;

  clientWidth_ = background.width;
  clientHeight_ = background.height;
  // Integer division rounds toward zero, also for windows larger than the screen.
  left_ = (screenWidth - clientWidth_) / 2;
  top_ = (screenHeight - clientHeight_) / 2;

  const int barTop = clientHeight_ - kBarBottomMargin;
  const int barHeight = BarHeight(back, front);
  // The bar keeps kBarLeft free on both sides: a 400-wide window gives a bar 352 wide, and a
  // window narrower than 48 gives 0.
  const int barWidth = std::max(0, clientWidth_ - 2 * kBarLeft);
  loadEmptyShape_.bounds = {kBarLeft, barTop, barWidth, barHeight};
  // The filled part starts at zero width, and Progress sets it. The label's width comes from its
  // text.
  loadFullShape_.bounds = {kBarLeft, barTop, 0, barHeight};
  loadLabel_.bounds = {kLabelLeft, barTop, 0, barHeight};

  if (bar) {
    if (back) {
      loadEmptyShape_.picture = std::move(*back);
      loadEmptyShape_.source = PictureSource::kGame;
    } else {
      // Built-in bars are drawn at the bar's size. Game pictures keep their own size: the empty
      // bar is always stretched, and the full bar only with scaleBarImage.
      loadEmptyShape_.picture = DrawDefaultEmptyBar(barWidth, barHeight);
      loadEmptyShape_.source = PictureSource::kBuiltIn;
    }
    if (front) {
      loadFullShape_.picture = std::move(*front);
      loadFullShape_.source = PictureSource::kGame;
    } else {
      loadFullShape_.picture = DrawDefaultFullBar(barWidth, barHeight);
      loadFullShape_.source = PictureSource::kBuiltIn;
    }
  }

  // Sets the initial filled width and caption through the same path later updates use.
  Progress(0, "Loading");
}

void TLoadForm::Progress(int percent, std::string_view text) {
  percent_ = percent;
  const int barWidth = loadEmptyShape_.bounds.width;
  // The clamp keeps the filled part inside the bar for percents below 0 or above 100.
  loadFullShape_.bounds.width = std::clamp(ProgressBarWidth(percent, barWidth), 0, barWidth);
  loadLabel_.caption = std::string(text);
  loadLabel_.bounds.width = LoadFontTextWidth(text);
}

void TLoadForm::FreeImages() {
  loadImage_.picture = ArgbImage();
  loadEmptyShape_.picture = ArgbImage();
  loadFullShape_.picture = ArgbImage();
}

ArgbImage TLoadForm::Compose() const {
  // Draw order is background, empty bar, filled bar, then label, each over the one before. The
  // background is never stretched.
  ArgbImage frame(clientWidth_, clientHeight_, kOpaque);
  DrawPicture(frame, loadImage_.picture, loadImage_.bounds, false);
  if (loadEmptyShape_.visible) {
    DrawPicture(frame, loadEmptyShape_.picture, loadEmptyShape_.bounds, loadEmptyShape_.stretch);
  }
  if (loadFullShape_.visible) {
    DrawPicture(frame, loadFullShape_.picture, loadFullShape_.bounds, loadFullShape_.stretch);
  }
  if (loadLabel_.visible) {
    const LoadRect& label = loadLabel_.bounds;
    // Centres the 7-row glyph body in the bar: a bar 16 high puts the text top 4 rows down.
    const int textTop = label.top + (label.height - kLoadFontBodyHeight) / 2;
    DrawLoadFontText(frame, label.left + 1, textTop + 1, loadLabel_.caption, kLabelShadow);
    DrawLoadFontText(frame, label.left, textTop, loadLabel_.caption, kLabelColour);
  }
  return frame;
}

}  // namespace vrun
