// CStream: the in-memory byte stream through which all game data is read and every binary
// dump the runner produces is written. Typed little-endian primitives, length-prefixed
// sub-blocks (raw or zlib-compressed), embedded BMP files, hexadecimal text forms and the
// scrambling of the main game-data block.
//
// A read that needs more bytes than remain throws StreamError: the whole read in progress is
// abandoned and the caller at the top of the load reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vrun {

class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

class CStream {
 public:
  // Largest content a compressed sub-stream may inflate to; a bigger one is damaged data.
  static constexpr std::size_t kMaxInflatedSize = std::size_t{1} << 30;

  CStream() = default;
  explicit CStream(Bytes bytes) : bytes_(std::move(bytes)) {}

  // Replaces the content with the file's bytes; false when it cannot be read.
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) const;

  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const {
    return position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  }
  // Any position is allowed; reading past the end fails, writing past it zero-fills the gap.
  void Seek(std::size_t position) { position_ = position; }
  void Clear() {
    bytes_.clear();
    position_ = 0;
  }
  const Bytes& Content() const { return bytes_; }
  Bytes TakeContent() {
    position_ = 0;
    return std::move(bytes_);
  }
  std::uint8_t* Data() { return bytes_.data(); }
  const std::uint8_t* Data() const { return bytes_.data(); }

  void ReadBuffer(void* out, std::size_t count);
  void Skip(std::size_t count);
  void WriteBuffer(const void* data, std::size_t count);
  // Copies count bytes from source's position (advancing it) to this stream's position.
  void CopyFrom(CStream& source, std::size_t count);

  std::int32_t ReadInteger();
  bool ReadBoolean();
  double ReadReal();
  std::string ReadString();
  CStream ReadSubStream();
  CStream ReadCompressedSubStream();
  // The N bytes of a sub-stream (raw or compressed) as a view into this stream's buffer, valid
  // until the stream changes.
  std::span<const std::uint8_t> ReadBlockView();
  // The embedded BMP file's bytes, or none when the flag is false.
  std::optional<Bytes> ReadOptionalBitmapFile();

  void WriteInteger(std::int32_t value);
  void WriteBoolean(bool value) { WriteInteger(value ? 1 : 0); }
  void WriteReal(double value);
  void WriteString(std::string_view text);
  void WriteSubStream(std::span<const std::uint8_t> content);
  void WriteCompressedSubStream(std::span<const std::uint8_t> content);
  void WriteOptionalBitmapFile(const std::optional<Bytes>& bmp);

 private:
  void Need(std::size_t count) const;
  // Length field of a sub-block: negative lengths and lengths beyond the data are errors.
  std::size_t ReadBlockLength();

  Bytes bytes_;
  std::size_t position_ = 0;
};

// A count of items read from the stream: negative counts mean no items; a count larger than the
// bytes left could hold (each item needs at least minBytesPerItem) is damaged data.
std::size_t ReadItemCount(CStream& stream, std::size_t minBytesPerItem);

// Reads a count, then that many items with readOne(stream, item) (false rejects the data).
// Items are added as they are read, so memory follows the data actually present, not the count.
template <typename T, typename ReadOne>
bool ReadItems(CStream& stream, std::size_t minBytesPerItem, std::vector<T>& items,
               ReadOne&& readOne) {
  std::size_t count = ReadItemCount(stream, minBytesPerItem);
  items.clear();
  items.reserve(count < 1024 ? count : 1024);
  for (std::size_t i = 0; i < count; ++i) {
    T item{};
    if (!readOne(stream, item)) return false;
    items.push_back(std::move(item));
  }
  return true;
}

// Inflates one complete zlib stream; throws StreamError when it is damaged, truncated or
// would exceed CStream::kMaxInflatedSize.
Bytes InflateZlib(std::span<const std::uint8_t> compressed);
// Deflates at zlib's default level into one zlib stream.
Bytes DeflateZlib(std::span<const std::uint8_t> plain);

// Deflates the whole source (from byte 0) into destination, which ends positioned at 0; the
// source's position is kept.
void CompressStream(const CStream& source, CStream& destination);

// Every byte of the stream's content as two upper-case hexadecimal digits.
std::string ToHexString(const CStream& stream);
// Clears the stream and fills it from pairs of hexadecimal digits (a trailing odd character is
// ignored), leaving it at position 0. False when a pair is not two hexadecimal digits.
bool FromHexString(CStream& stream, std::string_view text);

// Reads the scrambled main block at the stream's position and returns its plain content.
CStream UnscrambleGameData(CStream& stream);
// The same, using up the stream: the block is unscrambled inside the stream's own buffer, so a
// large file is never held twice.
CStream UnscrambleGameDataInPlace(CStream&& stream);

// The inverse: writes a scrambled block holding `plain`, with the given permutation table and
// filler counts (the filler integers come from rng).
void ScrambleGameData(std::span<const std::uint8_t> plain, const std::uint8_t (&table)[256],
                      std::int32_t fillerBefore, std::int32_t fillerAfter, std::mt19937& rng,
                      CStream& out);
// A fresh random permutation of 0..255 for ScrambleGameData.
void RandomScrambleTable(std::mt19937& rng, std::uint8_t (&table)[256]);

}  // namespace vrun
