// Backgrounds from files at run time: from a picture and from a background file (".zqbck");
// and the writing of background files. A failed load leaves the background unchanged.
#pragma once

#include <span>
#include <string>

#include "resources/background.h"
#include "resources/sprite.h"

namespace vrun {

inline constexpr const char* kBackgroundFileExtension = ".zqbck";

bool LoadBackgroundFromPicture(CBackground& background, const std::string& path,
                               FrameTreatment treatment);
// As from a picture, with the bitmap instead of the file.
void MakeBackgroundFromBitmap(CBackground& background, TBitmap32 image, FrameTreatment treatment);

bool LoadBackgroundFromFile(CBackground& background, const std::string& path);
bool ReadBackgroundFile(CBackground& background, std::span<const std::uint8_t> bytes);
Bytes WriteBackgroundFile(const CBackground& background);

}  // namespace vrun
