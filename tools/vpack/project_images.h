// Images in the project folder: a TBitmap32 as a PNG file kept exactly (alpha included, even
// when every pixel's is 0), and a collision mask's bits as a black-and-white PNG.
#pragma once

#include <filesystem>
#include <string>

#include "resources/mask.h"
#include "vpack/project_io.h"

namespace vrun {

// Writes the image as `fileName` in `folder` and returns the JSON naming it: null for an empty
// image, which a PNG cannot hold.
Json WriteImageFile(const TBitmap32& image, const std::filesystem::path& folder,
                    const std::string& fileName);
// The image a member written by WriteImageFile names; `kind` is the folder's name for messages.
TBitmap32 ReadImageFile(const Json& member, const std::string& where,
                        const std::filesystem::path& folder, const std::string& kind);

// A stored mask: its size and box in JSON, its bits (white: set) in a PNG beside it.
Json WriteMaskFiles(const TMask& mask, const std::filesystem::path& folder,
                    const std::string& bitsFileName);
TMask ReadMaskFiles(const Json& value, const std::string& where,
                    const std::filesystem::path& folder, const std::string& kind);

}  // namespace vrun
