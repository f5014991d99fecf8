// Fields of a record read from or written to room that CStream::ReadRoom or WriteRoom handed
// out: the room for the whole record is checked (or made) once, then each field is taken or put
// without another check, in the stream's own little-endian forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vrun {

struct RFieldReader {
  const std::uint8_t* at;

  std::int32_t Integer() {
    std::int32_t value;
    std::memcpy(&value, at, 4);
    at += 4;
    return value;
  }
  // `count` integers in a row into `out`, in one copy.
  void Integers(std::int32_t* out, std::size_t count) {
    std::memcpy(out, at, count * 4);
    at += count * 4;
  }
  bool Boolean() { return Integer() > 0; }
  double Real() {
    double value;
    std::memcpy(&value, at, 8);
    at += 8;
    return value;
  }
};

struct RFieldWriter {
  std::uint8_t* at;

  void Integer(std::int32_t value) {
    std::memcpy(at, &value, 4);
    at += 4;
  }
  void Integers(const std::int32_t* values, std::size_t count) {
    std::memcpy(at, values, count * 4);
    at += count * 4;
  }
  void Boolean(bool value) { Integer(value ? 1 : 0); }
  void Real(double value) {
    std::memcpy(at, &value, 8);
    at += 8;
  }
  void Raw(const void* data, std::size_t count) {
    if (count > 0) std::memcpy(at, data, count);
    at += count;
  }
};

}  // namespace vrun
