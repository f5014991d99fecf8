// TMask: one collision mask. Bits are kept column by column (the bit of pixel (x, y) is entry
// y of column x) with an inclusive bounding box; the collision tests read them in that
// layout. Also the settings masks are built with, building them from images, merging the
// masks of several frames into one, and the stored mask record.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/bitmap32.h"
#include "runner/stream.h"

namespace vrun {

// An inclusive pixel box; empty when left > right or top > bottom.
struct RBox {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool IsEmpty() const { return left > right || top > bottom; }
  bool operator==(const RBox&) const = default;
};

enum class MaskShape : std::int32_t { Precise = 0, Rectangle = 1, Disk = 2, Diamond = 3 };
enum class MaskBoxKind : std::int32_t { Automatic = 0, FullImage = 1, Manual = 2 };

struct MaskSettings {
  MaskShape shape = MaskShape::Precise;
  MaskBoxKind boxKind = MaskBoxKind::Automatic;
  std::int32_t tolerance = 0;  // alpha above this counts for the precise shape
  RBox manualBox;
  bool operator==(const MaskSettings&) const = default;
};

struct TMask {
  std::int32_t width = 0;
  std::int32_t height = 0;
  RBox box;  // as stored or built; may reach outside the mask (see ClampedBox)
  std::vector<std::uint8_t> bits;  // width columns of height entries, 0 or 1

  bool Bit(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[Index(x, y)] != 0;
  }
  void SetBit(std::int64_t x, std::int64_t y, bool value) {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[Index(x, y)] = value ? 1 : 0;
  }
  // The box cut to the mask's own area: what collision code may read through. A box that lies
  // wholly outside comes out empty.
  RBox ClampedBox() const;

  bool operator==(const TMask&) const = default;

 private:
  std::size_t Index(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height) +
           static_cast<std::size_t>(y);
  }
};

// The box of the pixels whose alpha is above the tolerance; (width-1, height-1, 0, 0) when none.
RBox AutomaticBox(const TBitmap32& image, std::int32_t tolerance);

// A mask of the image's size. An empty image gives the empty mask (size 0, box 0,0,0,0).
TMask BuildMask(const TBitmap32& image, const MaskSettings& settings);

// Merges `other` (built with the same settings) into `mask`, which keeps its own size: the box
// becomes the union of both; precise bits are or-ed, the other shapes are drawn anew over the
// combined box.
void MergeMask(TMask& mask, const TMask& other, const MaskSettings& settings);

inline constexpr std::int32_t kMaskRecordVersion = 800;
// False for a wrong version or a negative or too large size; short data throws StreamError.
bool ReadMaskRecord(CStream& stream, TMask& mask);
void WriteMaskRecord(CStream& stream, const TMask& mask);

}  // namespace vrun
