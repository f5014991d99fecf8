// Reading a PNG that a program under test wrote (a screenshot, a saved surface).
#pragma once

#include <filesystem>
#include <optional>

#include "resources/bitmap32.h"

namespace vrun::test {

// The picture in the file, exactly as stored; none when the file is missing or no picture.
std::optional<TBitmap32> ReadPictureFile(const std::filesystem::path& path);

}  // namespace vrun::test
