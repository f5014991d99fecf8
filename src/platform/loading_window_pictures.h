// The loading window's built-in pictures, drawn by code: the background shown when the game
// brings no loading image of its own, and the empty and filled progress bar.
#pragma once

#include "platform/bmp_image.h"

namespace vrun {

inline constexpr int kDefaultLoadImageWidth = 400;
inline constexpr int kDefaultLoadImageHeight = 200;

ArgbImage DrawDefaultLoadImage();
ArgbImage DrawDefaultEmptyBar(int width, int height);
ArgbImage DrawDefaultFullBar(int width, int height);

}  // namespace vrun
