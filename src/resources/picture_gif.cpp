// GIF decoding: the block structure, LZW, interlaced rows, transparency and the composition of
// the frames onto one canvas. Every length is checked against the bytes present; a frame
// reaching past the canvas is clipped; the frames together may not pass the image cap.
#include <array>
#include <cstring>

#include "resources/picture_load.h"

namespace vrun {

namespace {

// Reads a GIF's header, global palette and block sequence with a bounds-checked cursor,
// LZW-decodes each image's colour indices and paints them onto one canvas, copying the canvas out
// as a frame after each image. GifReader never reads past its span: a short read sets the failure
// flag and moves the cursor to the end, after which reads give 0, so callers check Failed once
// after a group of reads. A graphic control block sets transparency and disposal for the next
// image only. A bad signature, a failed read, an unknown block or frames passing kMaxImageBytes
// give nothing.
class GifReader {
 public:
  explicit GifReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Written as a subtraction from what remains, which cannot wrap since the cursor never passes
  // the end.
  bool Has(std::size_t count) const { return count <= bytes_.size() - at_; }
  std::uint8_t Byte() { return Has(1) ? bytes_[at_++] : Fail(); }
  // Little-endian: low byte first.
  std::uint32_t Word() {
    std::uint32_t low = Byte();
    return low | (std::uint32_t{Byte()} << 8);
  }
  void Skip(std::size_t count) {
    if (Has(count)) {
      at_ += count;
    } else {
      Fail();
    }
  }
  // Sub-blocks up to the empty one; their bytes appended to `out` when given.
  void SubBlocks(std::vector<std::uint8_t>* out) {
    // Each sub-block is a size byte followed by that many bytes; a size of 0 ends the chain.
    for (;;) {
      std::uint8_t size = Byte();
      if (failed_ || size == 0) return;
      if (!Has(size)) {
        Fail();
        return;
      }
      if (out) out->insert(out->end(), bytes_.begin() + at_, bytes_.begin() + at_ + size);
      at_ += size;
    }
  }
  bool Failed() const { return failed_; }
  bool AtEnd() const { return at_ >= bytes_.size(); }

 private:
  std::uint8_t Fail() {
    failed_ = true;
    at_ = bytes_.size();
    return 0;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

using Palette = std::array<Bgra, 256>;

// Callers pass 2 << n for a 3-bit field, so 2 to 256 entries, all within the array.
Palette ReadPalette(GifReader& reader, int entries) {
  Palette palette;
  palette.fill(Bgra{0, 0, 0, 255});  // indices past the table's end paint black
  for (int i = 0; i < entries; ++i) {
    std::uint8_t r = reader.Byte();
    std::uint8_t g = reader.Byte();
    std::uint8_t b = reader.Byte();
    palette[static_cast<std::size_t>(i)] = Bgra{b, g, r, 255};
  }
  return palette;
}

// LZW-decodes up to `count` colour indices; a short or damaged stream gives fewer.
std::vector<std::uint8_t> DecodeLzw(const std::vector<std::uint8_t>& data, int minCodeSize,
                                    std::size_t count) {
  std::vector<std::uint8_t> out;
  if (minCodeSize < 2 || minCodeSize > 8) return out;
  // The reservation is capped, so a huge count claimed by a frame allocates nothing before data is
  // decoded.
  out.reserve(std::min<std::size_t>(count, std::size_t{1} << 20));
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::array<std::uint16_t, 4096> prefix{};
  std::array<std::uint8_t, 4096> suffix{};
  // One slot more than the table, for the extra byte pushed by the not-yet-defined code below.
  std::array<std::uint8_t, 4097> stack{};
  for (int i = 0; i < clear; ++i)
    suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  int codeSize = minCodeSize + 1;
  int next = clear + 2;
  int previous = -1;
  std::uint8_t first = 0;
  std::uint32_t buffer = 0;
  int bits = 0;
  std::size_t in = 0;
  while (out.size() < count) {
    while (bits < codeSize && in < data.size()) {
      buffer |= std::uint32_t{data[in++]} << bits;
      bits += 8;
    }
    if (bits < codeSize) break;
    // Codes are packed least significant bit first.
    int code = static_cast<int>(buffer & ((1u << codeSize) - 1));
    buffer >>= codeSize;
    bits -= codeSize;
    // A clear code resets the code size and table, and the next code must then be a literal.
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code >= clear) break;
      first = static_cast<std::uint8_t>(code);
      out.push_back(first);
      previous = code;
      continue;
    }
    int walk = code;
    std::size_t depth = 0;
    // The code about to be defined: its string is the previous string plus that string's first
    // byte, so with previous standing for "ab" it decodes to "aba".
    if (code >= next) {
      if (code > next) break;  // a code not yet defined: damaged data
      stack[depth++] = first;
      walk = previous;
    }
    while (walk >= clear) {
      stack[depth++] = suffix[static_cast<std::size_t>(walk)];
      walk = prefix[static_cast<std::size_t>(walk)];
    }
    first = static_cast<std::uint8_t>(walk);
    stack[depth++] = first;
    while (depth > 0 && out.size() < count)
      out.push_back(stack[--depth]);
    // At 4096 entries the table stops growing and codes stay 12 bits until a clear. With
    // minCodeSize 2, codes start at 3 bits and widen to 4 when next reaches 8.
    if (next < 4096) {
      prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
      suffix[static_cast<std::size_t>(next)] = first;
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    previous = code;
  }
  return out;
}

// The row of the frame that the n-th decoded row is, for interlaced frames.
std::size_t InterlacedRow(std::size_t n, std::size_t height) {
  // For height 10 the decoded order is rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so decoded row 3 is
  // frame row 2; an n past every row gives height.
  static constexpr std::size_t kStart[4] = {0, 4, 2, 1};
  static constexpr std::size_t kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    std::size_t rows =
        height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < rows) return kStart[pass] + n * kStep[pass];
    n -= rows;
  }
  return height;
}

// Settings from the last graphic control extension, reset after each image.
struct Control {
  int disposal = 0;
  bool transparent = false;
  std::uint8_t transparentIndex = 0;
};

}  // namespace

std::optional<std::vector<TBitmap32>> DecodeGifFrames(std::span<const std::uint8_t> bytes,
                                                      Bgra canvasColour) {
  GifReader reader(bytes);
  char signature[6];
  for (char& c : signature)
    c = static_cast<char>(reader.Byte());
  // Only the first three signature bytes are compared; the version is not checked.
  if (reader.Failed() || std::memcmp(signature, "GIF", 3) != 0) return std::nullopt;
  std::uint32_t screenWidth = std::max<std::uint32_t>(reader.Word(), 1);
  std::uint32_t screenHeight = std::max<std::uint32_t>(reader.Word(), 1);
  std::uint8_t packed = reader.Byte();
  reader.Skip(2);  // background colour index, aspect ratio
  Palette global;
  global.fill(Bgra{0, 0, 0, 255});
  // Bit 7 says a global table follows; the low three bits give 2 << n entries.
  if (packed & 0x80) global = ReadPalette(reader, 2 << (packed & 7));
  if (reader.Failed()) return std::nullopt;

  // Each frame is a full canvas copy, so each adds one canvas's bytes to the running total checked
  // below.
  std::optional<std::size_t> frameBytes = ImageByteCount(screenWidth, screenHeight);
  if (!frameBytes) return std::nullopt;
  std::optional<TBitmap32> canvas = TBitmap32::Create(screenWidth, screenHeight);
  if (!canvas) return std::nullopt;
  // The caller's alpha is replaced by 255, so places no index paints stay opaque.
  Bgra opaqueCanvas{canvasColour.b, canvasColour.g, canvasColour.r, 255};
  canvas->Fill(opaqueCanvas);

  std::vector<TBitmap32> frames;
  std::size_t totalBytes = 0;
  Control control;
  while (!reader.Failed() && !reader.AtEnd()) {
    std::uint8_t block = reader.Byte();
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {
      std::uint8_t label = reader.Byte();
      if (label == 0xF9) {
        std::vector<std::uint8_t> data;
        reader.SubBlocks(&data);
        if (data.size() >= 4) {
          // Disposal is in bits 2 to 4 of the packed byte and the transparency flag in bit 0; the
          // transparent index is the fourth data byte.
          control.disposal = (data[0] >> 2) & 7;
          control.transparent = (data[0] & 1) != 0;
          control.transparentIndex = data[3];
        }
      } else {
        reader.SubBlocks(nullptr);
      }
      continue;
    }
    if (block != 0x2C) return std::nullopt;
    std::size_t left = reader.Word();
    std::size_t top = reader.Word();
    std::size_t width = reader.Word();
    std::size_t height = reader.Word();
    std::uint8_t imagePacked = reader.Byte();
    Palette palette = (imagePacked & 0x80) ? ReadPalette(reader, 2 << (imagePacked & 7)) : global;
    int minCodeSize = reader.Byte();
    std::vector<std::uint8_t> data;
    reader.SubBlocks(&data);
    if (reader.Failed()) return std::nullopt;

    totalBytes += *frameBytes;
    if (totalBytes > kMaxImageBytes) return std::nullopt;
    bool interlaced = (imagePacked & 0x40) != 0;
    // Only the rows that can reach the canvas are decoded: a frame may claim 65535 × 65535
    // pixels over a few bytes of data.
    std::size_t visibleRows =
        top < screenHeight ? std::min<std::size_t>(height, screenHeight - top) : 0;
    // An interlaced frame's visible rows are spread over every pass, so all its rows are decoded.
    std::size_t wanted = width * (interlaced ? height : visibleRows);
    wanted = std::min(wanted, kMaxImageBytes / 4);
    std::vector<std::uint8_t> indices = DecodeLzw(data, minCodeSize, wanted);
    for (std::size_t n = 0; n < indices.size(); ++n) {
      // A frame of width 0 asks for no indices, so this division only runs with a width above 0.
      std::size_t row = n / width;
      std::size_t column = n % width;
      if (interlaced) row = InterlacedRow(row, height);
      // Transparent indices leave the canvas as it was, which under disposal 1 shows the previous
      // frame.
      if (control.transparent && indices[n] == control.transparentIndex) continue;
      canvas->SetPixel(static_cast<std::int64_t>(left + column),
                       static_cast<std::int64_t>(top + row), palette[indices[n]]);
    }
    frames.push_back(*canvas);
    // Disposal 1 keeps this frame's pixels under the next one; every other value refills the
    // canvas.
    if (control.disposal != 1) canvas->Fill(opaqueCanvas);
    control = Control{};
  }
  if (frames.empty()) return std::nullopt;
  return frames;
}

}  // namespace vrun
