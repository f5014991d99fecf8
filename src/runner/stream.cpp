// CStream primitives, zlib blocks and hexadecimal forms.
#include "runner/stream.h"

#include <sys/mman.h>
#include <zlib.h>

#include "platform/file_read.h"
#include "platform/memory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

namespace vrun {

// Integers are read and written in host order, which matches the stored little-endian form only on
// such a host.
static_assert(std::endian::native == std::endian::little,
              "the stream assumes a little-endian host");

// The stream reads bytes it does not own; keeper keeps them alive (for example a file mapping) for
// as long as this stream holds it.
CStream CStream::View(std::span<std::uint8_t> bytes, std::shared_ptr<void> keeper) {
  CStream stream;
  stream.data_ = bytes.data();
  stream.size_ = bytes.size();
  stream.keeper_ = std::move(keeper);
  stream.view_ = true;
  return stream;
}

// A copy owns its bytes, even the copy of a view: it may outlive what the view reads.
CStream::CStream(const CStream& other) : position_(other.position_) {
  // The copy does not take keeper_, so it never keeps a mapping alive; the position is kept as it
  // is.
  if (other.IsView()) {
    ReserveLarge(bytes_, other.size_);
    bytes_.assign(other.data_, other.data_ + other.size_);
  } else {
    other.Trim();
    bytes_ = other.bytes_;
  }
  Track();
}

// other.Trim() runs inside the initializer, before bytes_ is moved; the source is left empty,
// owning and at position 0, and stays usable.
CStream::CStream(CStream&& other) noexcept
    : bytes_((other.Trim(), std::move(other.bytes_))),
      data_(other.data_),
      size_(other.size_),
      keeper_(std::move(other.keeper_)),
      view_(other.view_),
      position_(other.position_) {
  if (!view_) Track();
  other.bytes_.clear();
  other.Release();
  other.Track();
  other.position_ = 0;
}

CStream& CStream::operator=(const CStream& other) {
  // Going through a copy means a view source still gives an owning result.
  if (this != &other) *this = CStream(other);
  return *this;
}

CStream& CStream::operator=(CStream&& other) noexcept {
  if (this == &other) return *this;
  other.Trim();
  bytes_ = std::move(other.bytes_);
  keeper_ = std::move(other.keeper_);
  view_ = other.view_;
  position_ = other.position_;
  // A view takes the raw pointer and size directly; owned bytes go through Track instead.
  if (view_) {
    data_ = other.data_;
    size_ = other.size_;
  } else {
    Track();
  }
  other.bytes_.clear();
  other.Release();
  other.Track();
  other.position_ = 0;
  return *this;
}

// Turns a view into an owning copy of its size_ bytes and drops the keeper; the position is not
// changed.
void CStream::Own() const {
  if (!IsView()) {
    Trim();
    return;
  }
  Bytes copy;
  ReserveLarge(copy, size_);
  copy.assign(data_, data_ + size_);
  bytes_ = std::move(copy);
  Release();
  Track();
}

// Leaves the stream empty at position 0; a view is copied first, so the returned bytes never point
// into a mapping.
Bytes CStream::TakeContent() {
  Own();
  position_ = 0;
  Bytes taken = std::move(bytes_);
  bytes_.clear();
  Track();
  return taken;
}

void CStream::Narrow(std::size_t begin, std::size_t count) {
  // Written as count > size_ - begin so that begin + count cannot overflow: with size 100, begin
  // 90 and count 20, 20 > 10 throws.
  if (begin > size_ || count > size_ - begin) throw StreamError("read past the end of the stream");
  // A view only moves its window, with no copy; owned bytes are shifted down and cut to count.
  if (IsView()) {
    data_ += begin;
    size_ = count;
  } else {
    Trim();
    if (begin > 0) std::memmove(bytes_.data(), bytes_.data() + begin, count);
    bytes_.resize(count);
    Track();
  }
  position_ = 0;
}

// On failure the stream keeps its previous contents.
bool CStream::LoadFromFile(const std::string& path) {
  std::optional<Bytes> data = ReadRegularFile(path);
  if (!data) return false;
  *this = CStream(std::move(*data));
  return true;
}

namespace {

// Files below this size are read: mapping them saves nothing worth a mapping.
constexpr std::size_t kMappedFileSize = std::size_t{1} << 20;

}  // namespace

bool CStream::MapFromFile(const std::string& path) {
  CRegularFile file(path);
  if (!file.Open()) return false;
  const auto size = static_cast<std::size_t>(file.Size());
  // Private and writable: the loader unscrambles in place; the pages it changes are copied for
  // this process only. Populating at once costs less than a page fault for every page.
  void* address = size < kMappedFileSize ? MAP_FAILED
                                         : mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                                MAP_PRIVATE | MAP_POPULATE, file.Descriptor(), 0);
  // Files under 1 MiB, or a failed mmap, are read into owned bytes instead of being mapped.
  if (address == MAP_FAILED) {
    std::optional<Bytes> data = file.ReadAll();
    if (!data) return false;
    *this = CStream(std::move(*data));
    return true;
  }
  // munmap runs when the last holder of the keeper goes; copies of the stream own their bytes and
  // do not hold it.
  std::shared_ptr<void> mapping(address, [size](void* mapped) { munmap(mapped, size); });
  *this =
      View(std::span<std::uint8_t>(static_cast<std::uint8_t*>(address), size), std::move(mapping));
  return true;
}

// Writes all size_ bytes, whatever the position.
bool CStream::SaveToFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data_), static_cast<std::streamsize>(size_));
  return static_cast<bool>(out.flush());
}

// Compared with Remaining rather than adding to the position, so a huge count cannot wrap.
void CStream::Need(std::size_t count) const {
  if (count > Remaining()) throw StreamError("read past the end of the stream");
}

void CStream::Skip(std::size_t count) {
  Need(count);
  position_ += count;
}

void CStream::Reserve(std::size_t count) {
  // This is the fast path: an owning stream at its end that already has count spare bytes past
  // size_. Otherwise bytes_ grows while size_ stays at the content length, so the extra bytes are
  // room and not content.
  if (!view_ && position_ == size_ && bytes_.size() - size_ >= count) return;
  Own();
  const std::size_t content = size_;
  bytes_.resize(content + count);
  data_ = bytes_.data();
  size_ = content;
}

void CStream::WriteBufferSlow(const void* data, std::size_t count) {
  std::uint8_t* at = WriteRoomSlow(count);
  // The copy is skipped for zero bytes, where data may be null.
  if (count > 0) std::memcpy(at, data, count);
}

// Writes at the position and may overwrite existing bytes; it grows only past the end. With
// capacity 100, position 90 and count 20, it reserves max(110, 200) = 200.
std::uint8_t* CStream::WriteRoomSlow(std::size_t count) {
  Own();
  if (position_ + count > bytes_.size()) {
    // Doubling keeps a long run of small writes linear.
    if (position_ + count > bytes_.capacity()) {
      bytes_.reserve(std::max(position_ + count, bytes_.capacity() * 2));
    }
    bytes_.resize(position_ + count);
    Track();
  }
  std::uint8_t* at = bytes_.data() + position_;
  position_ += count;
  return at;
}

void CStream::CopyFrom(CStream& source, std::size_t count) {
  // The source is checked before anything is written, so a short source throws and changes neither
  // stream.
  source.Need(count);
  WriteBuffer(source.data_ + source.position_, count);
  source.position_ += count;
}

bool CStream::ReadBoolean() {
  // Any positive integer is true; zero and negatives are false.
  return ReadInteger() > 0;
}

std::string CStream::ReadString() {
  std::int32_t length = ReadInteger();
  // A zero or negative length consumes only the integer and gives an empty string.
  if (length <= 0) return {};
  Need(static_cast<std::size_t>(length));
  std::string text(reinterpret_cast<const char*>(data_ + position_),
                   static_cast<std::size_t>(length));
  position_ += static_cast<std::size_t>(length);
  return text;
}

// Points into the stream's bytes, so it is valid only while those bytes stay in place.
std::string_view CStream::ReadStringView() {
  std::int32_t length = ReadInteger();
  if (length <= 0) return {};
  const std::uint8_t* at = ReadRoom(static_cast<std::size_t>(length));
  return {reinterpret_cast<const char*>(at), static_cast<std::size_t>(length)};
}

// Checks that the bytes are present but leaves the position on them for the caller to consume.
std::size_t CStream::ReadBlockLength() {
  std::int32_t length = ReadInteger();
  if (length < 0) throw StreamError("negative block length");
  Need(static_cast<std::size_t>(length));
  return static_cast<std::size_t>(length);
}

CStream CStream::ReadSubStream() {
  std::size_t length = ReadBlockLength();
  Bytes content;
  ReserveLarge(content, length);
  content.assign(data_ + position_, data_ + position_ + length);
  position_ += length;
  return CStream(std::move(content));
}

// No copy is made: the span is valid only while the stream's bytes stay in place.
std::span<const std::uint8_t> CStream::ReadBlockView() {
  std::size_t length = ReadBlockLength();
  std::span<const std::uint8_t> view(data_ + position_, length);
  position_ += length;
  return view;
}

CStream CStream::ReadCompressedSubStream() {
  std::size_t length = ReadBlockLength();
  std::span<const std::uint8_t> compressed(data_ + position_, length);
  position_ += length;
  // An empty block gives an empty stream without calling zlib.
  if (length == 0) return CStream();
  return CStream(InflateZlib(compressed));
}

std::optional<Bytes> CStream::ReadOptionalBitmapFile() {
  // A flag, then a compressed block only when the flag is set; this is the form
  // WriteOptionalBitmapFile writes.
  if (!ReadBoolean()) return std::nullopt;
  return ReadCompressedSubStream().TakeContent();
}

void CStream::WriteString(std::string_view text) {
  // Raw bytes after an integer length, with no terminator.
  WriteInteger(static_cast<std::int32_t>(text.size()));
  WriteBuffer(text.data(), text.size());
}

void CStream::WriteSubStream(std::span<const std::uint8_t> content) {
  WriteInteger(static_cast<std::int32_t>(content.size()));
  WriteBuffer(content.data(), content.size());
}

// The length-prefixed compressed form that ReadCompressedSubStream reads back.
void CStream::WriteCompressedSubStream(std::span<const std::uint8_t> content) {
  Bytes packed = DeflateZlib(content);
  WriteSubStream(packed);
}

void CStream::WriteOptionalBitmapFile(const std::optional<Bytes>& bmp) {
  WriteBoolean(bmp.has_value());
  if (bmp) WriteCompressedSubStream(*bmp);
}

std::size_t ReadItemCount(CStream& stream, std::size_t minBytesPerItem) {
  std::int32_t count = stream.ReadInteger();
  // Zero or negative counts consume only the integer and give 0.
  if (count <= 0) return 0;
  // Multiplied rather than divided: this runs for every list of a large file.
  std::size_t needed = 0;
  // A count of 1000 at 8 bytes each needs 8000 bytes, so with 5000 remaining it throws; a product
  // that overflows also throws.
  if (__builtin_mul_overflow(static_cast<std::size_t>(count), minBytesPerItem, &needed) ||
      needed > stream.Remaining()) {
    throw StreamError("count larger than the data");
  }
  return static_cast<std::size_t>(count);
}

// The buffer never shrinks; the first kept bytes are copied across, capped at the old capacity.
void InflateBuffer::Grow(std::size_t size, std::size_t kept) {
  if (size <= capacity_) return;
  std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[size]);
  if (kept > 0) std::memcpy(grown.get(), data_.get(), std::min(kept, capacity_));
  data_ = std::move(grown);
  capacity_ = size;
}

std::size_t InflateZlibInto(std::span<const std::uint8_t> compressed, InflateBuffer& buffer) {
  // Room for four times the compressed size to start with, doubled whenever it runs out.
  constexpr std::size_t kMostToStartWith = std::size_t{64} << 20;
  // A 1000-byte block starts at 4000, raised to 32768; a 100 MiB block would start at 400 MiB, cut
  // to 64 MiB.
  buffer.Grow(std::clamp<std::size_t>(compressed.size() * 4, 32768, kMostToStartWith), 0);

  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw StreamError("zlib could not start");
  z.next_in = const_cast<Bytef*>(compressed.data());
  std::size_t inputLeft = compressed.size();
  std::size_t produced = 0;
  int status = Z_OK;
  const char* failure = nullptr;
  while (status != Z_STREAM_END && failure == nullptr) {
    // The buffer grows only when it is full, doubling up to kMaxInflatedSize; full at that size is
    // a failure.
    if (produced == buffer.Capacity()) {
      if (buffer.Capacity() >= CStream::kMaxInflatedSize) {
        failure = "inflated block too large";
        break;
      }
      buffer.Grow(std::min(buffer.Capacity() * 2, CStream::kMaxInflatedSize), produced);
    }
    // zlib counts in 32-bit units, so feed at most 1 GiB at a time.
    uInt inChunk = static_cast<uInt>(std::min<std::size_t>(inputLeft, 1u << 30));
    // Both chunks are recomputed on every pass, so a block over 1 GiB on either side is fed in
    // slices.
    uInt outChunk =
        static_cast<uInt>(std::min<std::size_t>(buffer.Capacity() - produced, 1u << 30));
    z.avail_in = inChunk;
    z.next_out = buffer.Data() + produced;
    z.avail_out = outChunk;
    status = inflate(&z, Z_NO_FLUSH);
    inputLeft -= inChunk - z.avail_in;
    produced += outChunk - z.avail_out;
    // Z_BUF_ERROR with no input left means no further progress is possible.
    bool stalled = status == Z_BUF_ERROR && inputLeft == 0;
    if (stalled || (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)) {
      failure = "damaged compressed block";
    } else if (status == Z_OK && inputLeft == 0 && z.avail_out != 0) {
      // All input consumed, room left, and still no end: the stream is truncated.
      failure = "truncated compressed block";
    }
  }
  // zlib's state is freed on every path before any throw.
  inflateEnd(&z);
  if (failure != nullptr) throw StreamError(failure);
  return produced;
}

Bytes InflateZlib(std::span<const std::uint8_t> compressed) {
  // Inflating goes into one scratch buffer kept between calls, then the exact size is copied
  // out, so each block's memory is touched once and holds no slack.
  thread_local InflateBuffer scratch;
  constexpr std::size_t kKeptScratch = std::size_t{64} << 20;
  std::size_t produced = 0;
  try {
    produced = InflateZlibInto(compressed, scratch);
  } catch (const StreamError&) {
    if (scratch.Capacity() > kKeptScratch) scratch.Release();
    throw;
  }
  Bytes out;
  ReserveLarge(out, produced);
  out.assign(scratch.Data(), scratch.Data() + produced);
  if (scratch.Capacity() > kKeptScratch) scratch.Release();
  return out;
}

Bytes DeflateZlib(std::span<const std::uint8_t> plain) {
  // compressBound is the worst case for this input, so one compress2 call always has room, and the
  // result is then cut to its real size.
  uLong bound = compressBound(static_cast<uLong>(plain.size()));
  Bytes out(bound);
  uLongf outSize = bound;
  if (compress2(out.data(), &outSize, plain.data(), static_cast<uLong>(plain.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw StreamError("zlib could not compress");
  }
  out.resize(outSize);
  return out;
}

void CompressStream(const CStream& source, CStream& destination) {
  // Whatever destination held before is replaced.
  destination = CStream(DeflateZlib(source.Content()));
}

// Two uppercase digits per byte over the whole stream, whatever the position: the byte 60 becomes
// "3C".
std::string ToHexString(const CStream& stream) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.resize(stream.Size() * 2);
  const std::uint8_t* data = stream.Data();
  for (std::size_t i = 0; i < stream.Size(); ++i) {
    text[2 * i] = kDigits[data[i] >> 4];
    text[2 * i + 1] = kDigits[data[i] & 15];
  }
  return text;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits are read in pairs, and a trailing odd character is ignored: "4A1" gives one byte and
// true. A bad pair stops decoding but keeps the bytes decoded before it, so "4AZ1" gives one byte
// and false.
bool FromHexString(CStream& stream, std::string_view text) {
  stream.Clear();
  Bytes bytes;
  bytes.reserve(text.size() / 2);
  bool ok = true;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int high = HexDigit(text[i]);
    int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) {
      ok = false;
      break;
    }
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  stream = CStream(std::move(bytes));
  return ok;
}

}  // namespace vrun
