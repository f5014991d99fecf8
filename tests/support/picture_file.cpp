/*
 * Loads a whole file into memory and passes it unchanged to the exact picture decoder, so tests
 * compare pixels as a program saved them.
 */
#include "support/picture_file.h"

#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "resources/picture_load.h"

namespace vrun::test {

// A missing file leaves the stream failed and the byte vector empty, and the decoder then receives
// an empty span.
std::optional<TBitmap32> ReadPictureFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return DecodePictureExact(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

}  // namespace vrun::test
