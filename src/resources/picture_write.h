// Writing images as files: PNG (RGBA, one IDAT chunk, rows with filter 0) and Windows bitmap
// (32 bits a pixel, rows from the bottom, alpha kept in the fourth byte).
#pragma once

#include <string>

#include "resources/bitmap32.h"

namespace vrun {

Bytes EncodePng(const TBitmap32& image);
Bytes EncodeBmp(const TBitmap32& image);
// False when the file cannot be written; the file appears whole or not at all.
bool SavePng(const TBitmap32& image, const std::string& path);
bool SaveBmp(const TBitmap32& image, const std::string& path);

}  // namespace vrun
