// CStream primitives, zlib blocks and hexadecimal forms.
#include "runner/stream.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

namespace vrun {

static_assert(std::endian::native == std::endian::little,
              "the stream assumes a little-endian host");

bool CStream::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  Bytes data(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return false;
  bytes_ = std::move(data);
  position_ = 0;
  return true;
}

bool CStream::SaveToFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes_.data()),
            static_cast<std::streamsize>(bytes_.size()));
  return static_cast<bool>(out.flush());
}

void CStream::Need(std::size_t count) const {
  if (count > Remaining()) throw StreamError("read past the end of the stream");
}

void CStream::ReadBuffer(void* out, std::size_t count) {
  Need(count);
  if (count > 0) std::memcpy(out, bytes_.data() + position_, count);
  position_ += count;
}

void CStream::Skip(std::size_t count) {
  Need(count);
  position_ += count;
}

void CStream::WriteBuffer(const void* data, std::size_t count) {
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  if (count > 0) std::memcpy(bytes_.data() + position_, data, count);
  position_ += count;
}

void CStream::CopyFrom(CStream& source, std::size_t count) {
  source.Need(count);
  WriteBuffer(source.bytes_.data() + source.position_, count);
  source.position_ += count;
}

std::int32_t CStream::ReadInteger() {
  std::int32_t value;
  ReadBuffer(&value, 4);
  return value;
}

bool CStream::ReadBoolean() {
  return ReadInteger() > 0;
}

double CStream::ReadReal() {
  double value;
  ReadBuffer(&value, 8);
  return value;
}

std::string CStream::ReadString() {
  std::int32_t length = ReadInteger();
  if (length <= 0) return {};
  Need(static_cast<std::size_t>(length));
  std::string text(reinterpret_cast<const char*>(bytes_.data() + position_),
                   static_cast<std::size_t>(length));
  position_ += static_cast<std::size_t>(length);
  return text;
}

std::size_t CStream::ReadBlockLength() {
  std::int32_t length = ReadInteger();
  if (length < 0) throw StreamError("negative block length");
  Need(static_cast<std::size_t>(length));
  return static_cast<std::size_t>(length);
}

CStream CStream::ReadSubStream() {
  std::size_t length = ReadBlockLength();
  Bytes content(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + length));
  position_ += length;
  return CStream(std::move(content));
}

CStream CStream::ReadCompressedSubStream() {
  std::size_t length = ReadBlockLength();
  std::span<const std::uint8_t> compressed(bytes_.data() + position_, length);
  position_ += length;
  if (length == 0) return CStream();
  return CStream(InflateZlib(compressed));
}

std::optional<Bytes> CStream::ReadOptionalBitmapFile() {
  if (!ReadBoolean()) return std::nullopt;
  return ReadCompressedSubStream().TakeContent();
}

void CStream::WriteInteger(std::int32_t value) {
  WriteBuffer(&value, 4);
}

void CStream::WriteReal(double value) {
  WriteBuffer(&value, 8);
}

void CStream::WriteString(std::string_view text) {
  WriteInteger(static_cast<std::int32_t>(text.size()));
  WriteBuffer(text.data(), text.size());
}

void CStream::WriteSubStream(std::span<const std::uint8_t> content) {
  WriteInteger(static_cast<std::int32_t>(content.size()));
  WriteBuffer(content.data(), content.size());
}

void CStream::WriteCompressedSubStream(std::span<const std::uint8_t> content) {
  Bytes packed = DeflateZlib(content);
  WriteSubStream(packed);
}

void CStream::WriteOptionalBitmapFile(const std::optional<Bytes>& bmp) {
  WriteBoolean(bmp.has_value());
  if (bmp) WriteCompressedSubStream(*bmp);
}

Bytes InflateZlib(std::span<const std::uint8_t> compressed) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw StreamError("zlib could not start");
  // Deflate rarely does better than about 4:1 on game data; start there and double.
  std::size_t capacity =
      std::clamp<std::size_t>(compressed.size() * 4, 32768, CStream::kMaxInflatedSize);
  Bytes out(capacity);
  z.next_in = const_cast<Bytef*>(compressed.data());
  std::size_t inputLeft = compressed.size();
  std::size_t produced = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (produced == out.size()) {
      if (out.size() >= CStream::kMaxInflatedSize) {
        inflateEnd(&z);
        throw StreamError("inflated block too large");
      }
      out.resize(std::min(out.size() * 2, CStream::kMaxInflatedSize));
    }
    // zlib counts in 32-bit units, so feed at most 1 GiB at a time.
    uInt inChunk = static_cast<uInt>(std::min<std::size_t>(inputLeft, 1u << 30));
    uInt outChunk = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, 1u << 30));
    z.avail_in = inChunk;
    z.next_out = out.data() + produced;
    z.avail_out = outChunk;
    status = inflate(&z, Z_NO_FLUSH);
    inputLeft -= inChunk - z.avail_in;
    produced += outChunk - z.avail_out;
    bool stalled = status == Z_BUF_ERROR && inputLeft == 0;
    if (stalled || (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)) {
      inflateEnd(&z);
      throw StreamError("damaged compressed block");
    }
    if (status == Z_OK && inputLeft == 0 && z.avail_out != 0) {
      // All input consumed, room left, and still no end: the stream is truncated.
      inflateEnd(&z);
      throw StreamError("truncated compressed block");
    }
  }
  inflateEnd(&z);
  out.resize(produced);
  return out;
}

Bytes DeflateZlib(std::span<const std::uint8_t> plain) {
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
  destination = CStream(DeflateZlib(source.Content()));
}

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
