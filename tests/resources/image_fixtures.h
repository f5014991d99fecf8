// Small images for the resource tests, built pixel by pixel so that each test shows exactly
// the pixels it is about.
#pragma once

#include <initializer_list>
#include <string>

#include "resources/bitmap32.h"

namespace vrun::test {

// An image from rows of characters: '.' transparent (alpha 0), '#' opaque black, digits
// '1'..'9' alpha 28 × digit; every pixel's colour is white unless the character is '#'.
inline TBitmap32 ImageFromRows(std::initializer_list<std::string> rows) {
  std::int64_t height = static_cast<std::int64_t>(rows.size());
  std::int64_t width = height ? static_cast<std::int64_t>(rows.begin()->size()) : 0;
  TBitmap32 image = *TBitmap32::Create(width, height);
  std::int64_t y = 0;
  for (const std::string& row : rows) {
    for (std::int64_t x = 0; x < width; ++x) {
      char c = row[static_cast<std::size_t>(x)];
      Bgra pixel{255, 255, 255, 0};
      if (c == '#') pixel = Bgra{0, 0, 0, 255};
      if (c >= '1' && c <= '9') pixel.a = static_cast<std::uint8_t>((c - '0') * 28);
      image.SetPixel(x, y, pixel);
    }
    ++y;
  }
  return image;
}

// A width × height image of one pixel value.
inline TBitmap32 SolidImage(std::int64_t width, std::int64_t height, Bgra pixel) {
  TBitmap32 image = *TBitmap32::Create(width, height);
  image.Fill(pixel);
  return image;
}

}  // namespace vrun::test
