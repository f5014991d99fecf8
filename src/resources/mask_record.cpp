// The stored mask record: box in the order left, right, bottom, top, then one 4-byte boolean
// per pixel, row by row, while the mask itself keeps its bits column by column.
#include <cstring>

#include "resources/mask.h"

namespace vrun {

bool ReadMaskRecord(CStream& stream, TMask& mask) {
  if (stream.ReadInteger() != kMaskRecordVersion) return false;
  TMask read;
  read.width = stream.ReadInteger();
  read.height = stream.ReadInteger();
  read.box.left = stream.ReadInteger();
  read.box.right = stream.ReadInteger();
  read.box.bottom = stream.ReadInteger();
  read.box.top = stream.ReadInteger();
  std::optional<std::size_t> storedBytes = ImageByteCount(read.width, read.height);
  if (!storedBytes) return false;
  // Four bytes a bit, exactly as many as the image's pixel bytes; checked before allocating.
  if (*storedBytes > stream.Remaining()) throw StreamError("mask record shorter than its size");
  std::size_t width = static_cast<std::size_t>(read.width);
  std::size_t height = static_cast<std::size_t>(read.height);
  read.bits.assign(width * height, 0);
  const std::uint8_t* source = stream.Data() + stream.Position();
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x, source += 4) {
      std::int32_t value;
      std::memcpy(&value, source, 4);
      read.bits[x * height + y] = value > 0 ? 1 : 0;
    }
  }
  stream.Skip(*storedBytes);
  mask = std::move(read);
  return true;
}

void WriteMaskRecord(CStream& stream, const TMask& mask) {
  stream.WriteInteger(kMaskRecordVersion);
  stream.WriteInteger(mask.width);
  stream.WriteInteger(mask.height);
  stream.WriteInteger(mask.box.left);
  stream.WriteInteger(mask.box.right);
  stream.WriteInteger(mask.box.bottom);
  stream.WriteInteger(mask.box.top);
  std::size_t width = static_cast<std::size_t>(std::max(mask.width, 0));
  std::size_t height = static_cast<std::size_t>(std::max(mask.height, 0));
  std::vector<std::uint8_t> rows(width * height * 4, 0);
  std::uint8_t* out = rows.data();
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x, out += 4) {
      *out = mask.bits[x * height + y] ? 1 : 0;
    }
  }
  stream.WriteBuffer(rows.data(), rows.size());
}

}  // namespace vrun
