// TLoadForm: what the loading window shows, independent of any window system. It decides the
// pictures, the geometry of LoadImage, LoadEmptyShape, LoadFullShape and LoadLabel, the
// transparent colour and alpha from the game settings, tracks the progress, and composes the
// window's pixels. Both loading window backends present this one model.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/bmp_image.h"

namespace vrun {

// The settings the loading window reads; image spans hold complete BMP files and are empty
// when the game has no such image.
struct LoadingWindowSettings {
  bool showProgressBar = true;
  std::span<const std::uint8_t> progressBackImage;
  std::span<const std::uint8_t> progressFrontImage;
  std::span<const std::uint8_t> loadingImage;
  bool loadingImageTransparent = false;
  int loadingImageAlpha = 255;
  bool scaleBarImage = true;
};

struct LoadRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const LoadRect&) const = default;
};

enum class PictureSource { kNone, kBuiltIn, kGame };

struct LoadPictureComponent {
  LoadRect bounds;
  bool visible = false;
  bool stretch = false;
  PictureSource source = PictureSource::kNone;
  ArgbImage picture;
};

struct LoadLabelComponent {
  LoadRect bounds;
  bool visible = false;
  std::string caption;  // 8-bit engine text
};

class TLoadForm {
 public:
  static constexpr int kBarLeft = 24;
  static constexpr int kLabelLeft = 32;
  static constexpr int kBarBottomMargin = 32;  // tops sit this far above the bottom
  static constexpr int kDefaultBarHeight = 16;
  static constexpr int kMaxBarHeight = kBarBottomMargin;

  // Builds the components from the settings and centres the window on a screen of the given
  // size. Bar pictures are decoded only when the bar is shown.
  void Setup(const LoadingWindowSettings& settings, bool debugMode, int screenWidth,
             int screenHeight);
  // Filled width = percent of the empty bar's width, rounded to nearest (halves to even) and
  // kept inside the bar; the label takes the text.
  void Progress(int percent, std::string_view text);
  // Drops the three pictures; the geometry stays readable.
  void FreeImages();

  // The client area's pixels as the window shows them (opaque).
  ArgbImage Compose() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  int Percent() const { return percent_; }
  // 0x00RRGGBB of LoadImage's bottom-left pixel when the loading image is to be transparent.
  std::optional<std::uint32_t> TransparentColour() const { return transparentColour_; }
  // 0..255; below 255 the window is alpha-blended.
  int Alpha() const { return alpha_; }

  const LoadPictureComponent& LoadImage() const { return loadImage_; }
  const LoadPictureComponent& LoadEmptyShape() const { return loadEmptyShape_; }
  const LoadPictureComponent& LoadFullShape() const { return loadFullShape_; }
  const LoadLabelComponent& LoadLabel() const { return loadLabel_; }

 private:
  int left_ = 0;
  int top_ = 0;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int percent_ = 0;
  std::optional<std::uint32_t> transparentColour_;
  int alpha_ = 255;
  LoadPictureComponent loadImage_;
  LoadPictureComponent loadEmptyShape_;
  LoadPictureComponent loadFullShape_;
  LoadLabelComponent loadLabel_;
};

// percent x width / 100 rounded to the nearest integer, halves to even.
int ProgressBarWidth(int percent, int barWidth);

}  // namespace vrun
