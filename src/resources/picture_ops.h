// Operations on whole images that sprites and backgrounds share: keying out the background
// colour, softening the edges of transparent areas, filling in the colours of transparent
// pixels, cutting a strip into frames, resizing by averaged samples and taking alpha from
// another image's brightness.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/bitmap32.h"

namespace vrun {

// Every pixel with the colour of the bottom-left pixel gets alpha 0 (its colour stays).
void RemoveBackground(TBitmap32& image);
// For each transparent pixel, in reading order, every pixel of its 3 × 3 neighbourhood with
// alpha of at least 32 loses 32.
void SmoothEdges(TBitmap32& image);
// Transparent pixels take the colour of an opaque neighbour (left, right, above, below).
void FillTransparentColours(TBitmap32& image);
// The treatment of a frame from a file or a bitmap: remove background, smooth edges, fill in.
void TreatFrame(TBitmap32& image, bool removeBackground, bool smoothEdges);

// `frames` (at least 1) frames side by side, each width / frames wide and the full height.
std::vector<TBitmap32> SplitStrip(const TBitmap32& picture, std::int64_t frames);

// The image at width × height, each target pixel the average of samples × samples source
// pixels (colour only from samples that are not transparent). Sizes below 1 become 1, the same
// size is a plain copy, and a size that fails the checks leaves the image as it is.
TBitmap32 ResizeImage(const TBitmap32& image, std::int64_t width, std::int64_t height,
                      std::int64_t samples = 1);

// Over the area both images share, alpha × (red + green + blue) / 765 of `other`'s pixel.
void MultiplyAlphaByBrightness(TBitmap32& image, const TBitmap32& other);

// When no pixel has alpha, the image carried none: every pixel becomes opaque.
void OpaqueWhenNoAlpha(TBitmap32& image);

// Every pixel's alpha becomes 255, its colour kept.
void MakeOpaque(TBitmap32& image);

}  // namespace vrun
