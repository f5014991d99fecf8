// Conversions between TBitmap32 and the platform layer's ArgbImage (what windows, dialogs and
// the loading screen draw with).
#pragma once

#include "platform/bmp_image.h"
#include "resources/bitmap32.h"

namespace vrun {

// An image without any alpha (every pixel's 0) comes out opaque, as the platform's pictures
// carry no alpha of their own.
TBitmap32 BitmapFromArgb(const ArgbImage& image);
ArgbImage ArgbFromBitmap(const TBitmap32& image);

}  // namespace vrun
