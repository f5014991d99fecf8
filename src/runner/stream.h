// CStream: the in-memory byte stream through which all game data is read and every binary
// dump the runner produces is written. Typed little-endian primitives, length-prefixed
// sub-blocks (raw or zlib-compressed), embedded BMP files, hexadecimal text forms and the
// scrambling of the main game-data block.
//
// A read that needs more bytes than remain throws StreamError: the whole read in progress is
// abandoned and the caller at the top of the load reports it.
//
// A stream owns its bytes, or is a view of bytes kept elsewhere (a mapped game file, a block
// inflated into a reused buffer), so that large data is read where it lies instead of copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
  explicit CStream(Bytes bytes) : bytes_(std::move(bytes)) { Track(); }
  // A stream reading `bytes` where they lie, without a copy. The bytes must stay alive (kept by
  // `keeper` when given) and unchanged by others while the stream reads them. Writing to the
  // stream or asking for its content as a vector copies them first.
  static CStream View(std::span<std::uint8_t> bytes, std::shared_ptr<void> keeper = nullptr);

  CStream(const CStream& other);
  CStream(CStream&& other) noexcept;
  CStream& operator=(const CStream& other);
  CStream& operator=(CStream&& other) noexcept;
  ~CStream() = default;

  // Replaces the content with the file's bytes; false when it cannot be read.
  bool LoadFromFile(const std::string& path);
  // The same, mapping a large file into memory instead of reading it: the content is then a
  // view of the mapping (a private one: changes stay in this process).
  bool MapFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) const;

  std::size_t Size() const { return size_; }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }
  // Any position is allowed; reading past the end fails, writing past it zero-fills the gap.
  void Seek(std::size_t position) { position_ = position; }
  void Clear() {
    Release();
    bytes_.clear();
    Track();
    position_ = 0;
  }
  const Bytes& Content() const {
    Own();
    return bytes_;
  }
  Bytes TakeContent();
  std::uint8_t* Data() { return data_; }
  const std::uint8_t* Data() const { return data_; }
  // True when the stream reads bytes it does not own (see View).
  bool IsView() const { return view_; }
  // Shrinks the content to [begin, begin + count) of what it is now, in place, position 0.
  void Narrow(std::size_t begin, std::size_t count);

  void ReadBuffer(void* out, std::size_t count) {
    if (count > Remaining()) Need(count);  // throws
    if (count > 0) std::memcpy(out, data_ + position_, count);
    position_ += count;
  }
  // The next `count` bytes where they lie, the position moved past them: a reader that checks
  // the room for a whole record once and then takes its fields without further checks. Throws
  // when fewer bytes remain.
  const std::uint8_t* ReadRoom(std::size_t count) {
    if (count > Remaining()) Need(count);  // throws
    const std::uint8_t* at = data_ + position_;
    position_ += count;
    return at;
  }
  void Skip(std::size_t count);
  void WriteBuffer(const void* data, std::size_t count) {
    // Appending within the reserved room is the common case of every writer; it stays inline.
    if (!view_ && position_ == size_ && bytes_.size() - size_ >= count) {
      if (count > 0) std::memcpy(data_ + size_, data, count);
      size_ += count;
      position_ = size_;
      return;
    }
    WriteBufferSlow(data, count);
  }
  // `count` bytes appended at the position, for the caller to fill at once (growing the
  // content as WriteBuffer would); valid until the stream changes again.
  std::uint8_t* WriteRoom(std::size_t count) {
    if (!view_ && position_ == size_ && bytes_.size() - size_ >= count) {
      std::uint8_t* at = data_ + size_;
      size_ += count;
      position_ = size_;
      return at;
    }
    return WriteRoomSlow(count);
  }
  // Makes room for count more bytes after the end, so that writing them allocates nothing.
  // Room already there (see Restart) is kept as it is.
  void Reserve(std::size_t count);
  // Empties the content, position 0, keeping the memory and the room reserved after the end,
  // so that a buffer written again and again is neither allocated nor cleared again.
  void Restart() {
    if (view_) {
      Clear();
      return;
    }
    size_ = 0;
    position_ = 0;
  }
  // Copies count bytes from source's position (advancing it) to this stream's position.
  void CopyFrom(CStream& source, std::size_t count);

  std::int32_t ReadInteger() {
    std::int32_t value;
    ReadBuffer(&value, 4);
    return value;
  }
  bool ReadBoolean();
  double ReadReal() {
    double value;
    ReadBuffer(&value, 8);
    return value;
  }
  std::string ReadString();
  // The same text where it lies in the stream, valid while the stream's bytes are.
  std::string_view ReadStringView();
  CStream ReadSubStream();
  CStream ReadCompressedSubStream();
  // The N bytes of a sub-stream (raw or compressed) as a view into this stream's buffer, valid
  // until the stream changes.
  std::span<const std::uint8_t> ReadBlockView();
  // The embedded BMP file's bytes, or none when the flag is false.
  std::optional<Bytes> ReadOptionalBitmapFile();

  void WriteInteger(std::int32_t value) { WriteBuffer(&value, 4); }
  void WriteBoolean(bool value) { WriteInteger(value ? 1 : 0); }
  void WriteReal(double value) { WriteBuffer(&value, 8); }
  void WriteString(std::string_view text);
  void WriteSubStream(std::span<const std::uint8_t> content);
  void WriteCompressedSubStream(std::span<const std::uint8_t> content);
  void WriteOptionalBitmapFile(const std::optional<Bytes>& bmp);

 private:
  void WriteBufferSlow(const void* data, std::size_t count);
  std::uint8_t* WriteRoomSlow(std::size_t count);
  void Need(std::size_t count) const;
  // Length field of a sub-block: negative lengths and lengths beyond the data are errors.
  std::size_t ReadBlockLength();

  // Points data_ and size_ at bytes_.
  void Track() const {
    data_ = bytes_.data();
    size_ = bytes_.size();
  }
  // Drops the reserved room after the content, so that bytes_ is the content exactly.
  void Trim() const {
    if (!view_ && bytes_.size() != size_) bytes_.resize(size_);
  }
  // A view becomes a copy of its bytes that the stream owns; an owned content is trimmed.
  void Own() const;
  void Release() const {
    keeper_.reset();
    view_ = false;
  }

  // What is read: bytes_ itself (its first size_ bytes: Reserve leaves zeroed room after them
  // that writes fill in place), or a view of bytes outside it. Mutable so that a view can be
  // copied into bytes_ when Content() is asked for.
  mutable Bytes bytes_;
  mutable std::uint8_t* data_ = nullptr;
  mutable std::size_t size_ = 0;
  mutable std::shared_ptr<void> keeper_;
  mutable bool view_ = false;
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
// A buffer that blocks are inflated into, reused from block to block. New room is left
// uninitialised, since inflating writes every byte before it is read: memory never touched costs
// nothing.
class InflateBuffer {
 public:
  std::uint8_t* Data() { return data_.get(); }
  std::size_t Capacity() const { return capacity_; }
  // Makes room for `size` bytes, keeping the first `kept`.
  void Grow(std::size_t size, std::size_t kept);
  void Release() {
    data_.reset();
    capacity_ = 0;
  }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t capacity_ = 0;
};

// Inflates one complete zlib stream into `buffer`, which grows as needed (never past
// CStream::kMaxInflatedSize); returns how many of its bytes the content fills. Throws as
// InflateZlib does.
std::size_t InflateZlibInto(std::span<const std::uint8_t> compressed, InflateBuffer& buffer);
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
