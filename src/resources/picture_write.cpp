// PNG and bitmap encoders.
#include "resources/picture_write.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>

namespace vrun {

namespace {

// Appends all four bytes of `value`, most significant first, which is the order PNG uses for
// lengths, sizes and checksums. For example, 13 becomes 00 00 00 0D.
void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends the low `bytes` bytes of `value`, least significant first, which is the order bitmap
// header fields take. For example, 54 with 4 bytes becomes 36 00 00 00.
void PutLittleEndian(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Appends one PNG chunk: the length of the data alone, the four-byte type, the data, and then a
// CRC-32 over the type and data but not the length. `type` must point to at least four characters.
void PutChunk(Bytes& out, const char* type, std::span<const std::uint8_t> data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The checksum begins over the type's four bytes, read back from `out`, where they were just
  // appended.
  uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4));
  // crc32_z takes the data's full length, however large. Not for empty data: an empty span's
  // null pointer makes zlib start a new checksum (0) instead of carrying the type's on.
  if (!data.empty()) crc = crc32_z(crc, data.data(), data.size());
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Writes to `path` plus ".tmp` and renames that file onto `path` only after both the write and the
// close succeed. On any failure the temporary file is removed and the result is false.
bool SaveAtomically(const Bytes& bytes, const std::string& path) {
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is called even after a short fwrite, so the handle is always released. Its failure
  // counts as a failed write because closing flushes the buffered bytes.
  written = std::fclose(file) == 0 && written;
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  if (!written || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

// Each pixel's four stored bytes are reordered as 2, 1, 0, 3 to give the red, green, blue, alpha
// order that PNG colour type 6 stores.
Bytes EncodePng(const TBitmap32& image) {
  std::size_t width = static_cast<std::size_t>(image.Width());
  std::size_t height = static_cast<std::size_t>(image.Height());
  Bytes rows;
  // Each row takes one filter byte plus four per pixel. For example, an image 3 wide and 2 high
  // reserves 2 × 13 = 26 bytes.
  rows.reserve(height * (width * 4 + 1));
  std::span<const std::uint8_t> pixels = image.Bytes();
  for (std::size_t y = 0; y < height; ++y) {
    rows.push_back(0);
    const std::uint8_t* p = pixels.data() + y * width * 4;
    for (std::size_t x = 0; x < width; ++x, p += 4) {
      rows.insert(rows.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  Bytes header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // Bit depth 8 and colour type 6 (RGBA), followed by compression, filter and interlace methods,
  // all 0.
  header.insert(header.end(), {8, 6, 0, 0, 0});

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", DeflateZlib(rows));
  // IEND carries no data, so it is written with an empty span.
  PutChunk(out, "IEND", {});
  return out;
}

// 54 is the 14-byte file header plus the 40-byte info header. Pixel bytes are copied in their
// stored order, with no reordering.
Bytes EncodeBmp(const TBitmap32& image) {
  std::uint32_t width = static_cast<std::uint32_t>(image.Width());
  std::uint32_t height = static_cast<std::uint32_t>(image.Height());
  // The product is 32-bit; a 100 × 50 image gives 20000 bytes.
  std::uint32_t pixelBytes = width * height * 4;
  Bytes out = {'B', 'M'};
  PutLittleEndian(out, 54 + pixelBytes, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 54, 4);
  PutLittleEndian(out, 40, 4);  // BITMAPINFOHEADER
  PutLittleEndian(out, width, 4);
  PutLittleEndian(out, height, 4);  // positive: rows from the bottom
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 32, 2);
  PutLittleEndian(out, 0, 4);  // no compression
  PutLittleEndian(out, pixelBytes, 4);
  PutLittleEndian(out, 2835, 4);  // 72 dots per inch
  PutLittleEndian(out, 2835, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  std::span<const std::uint8_t> pixels = image.Bytes();
  // `row-- > 0` runs row from height − 1 down to 0 without unsigned wraparound, and for height 0
  // the body never runs.
  for (std::uint32_t row = height; row-- > 0;) {
    auto from = pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{row} * width * 4);
    out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(std::size_t{width} * 4));
  }
  return out;
}

bool SavePng(const TBitmap32& image, const std::string& path) {
  return SaveAtomically(EncodePng(image), path);
}

bool SaveBmp(const TBitmap32& image, const std::string& path) {
  return SaveAtomically(EncodeBmp(image), path);
}

}  // namespace vrun
