// The scrambled main block of the game data: unscrambling for the runner, and the exact
// inverse for the packer.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>

#include "runner/stream.h"

namespace vrun {

namespace {

// Reads a filler count and checks that that many integers actually follow.
std::size_t ReadFillerCount(CStream& stream) {
  std::int32_t count = stream.ReadInteger();
  if (count < 0) throw StreamError("negative filler count");
  return static_cast<std::size_t>(count);
}

}  // namespace

namespace {

struct ScrambledBlock {
  std::uint8_t table[256];
  std::size_t length = 0;
};

// Reads the counts, filler and table, and checks that the scrambled bytes are all there; the
// stream is left at the first scrambled byte.
ScrambledBlock ReadScrambledHeader(CStream& stream) {
  ScrambledBlock block;
  std::size_t fillerBefore = ReadFillerCount(stream);
  std::size_t fillerAfter = ReadFillerCount(stream);
  stream.Skip(fillerBefore * 4);
  stream.ReadBuffer(block.table, 256);
  stream.Skip(fillerAfter * 4);
  std::int32_t length = stream.ReadInteger();
  if (length < 0 || static_cast<std::size_t>(length) > stream.Remaining()) {
    throw StreamError("scrambled block longer than the data");
  }
  block.length = static_cast<std::size_t>(length);
  return block;
}

// Below this size a second thread costs more than it saves.
constexpr std::size_t kParallelFirstPass = std::size_t{16} << 20;

void Unscramble(std::uint8_t* d, std::size_t length, const std::uint8_t (&table)[256]) {
  if (length == 0) return;
  std::uint8_t inverse[256];
  for (int i = 0; i < 256; ++i)
    inverse[table[i]] = static_cast<std::uint8_t>(i);
  // First pass. Each byte uses its scrambled neighbour below, so it can run upwards as long as
  // that neighbour is remembered before it is overwritten; a large block is split in two
  // halves on two threads, the upper half starting from its neighbour saved beforehand.
  auto firstPass = [&](std::size_t begin, std::size_t end, std::uint8_t previous) {
    for (std::size_t i = begin; i < end; ++i) {
      std::uint8_t scrambled = d[i];
      d[i] =
          static_cast<std::uint8_t>(inverse[scrambled] - previous - static_cast<std::uint8_t>(i));
      previous = scrambled;
    }
  };
  if (length >= kParallelFirstPass) {
    std::size_t middle = length / 2;
    std::uint8_t belowMiddle = d[middle - 1];
    std::thread upper(firstPass, middle, length, belowMiddle);
    firstPass(1, middle, d[0]);
    upper.join();
  } else {
    firstPass(1, length, d[0]);
  }
  // Second pass, downwards. From index 255 up no exchange partner can fall below 0, so the
  // bulk of the block needs no clamp.
  std::size_t i = length;
  while (i > 256) {
    --i;
    std::size_t j = i - table[i & 255];
    std::uint8_t t = d[i];
    d[i] = d[j];
    d[j] = t;
  }
  while (i > 0) {
    --i;
    std::size_t shift = table[i & 255];
    std::size_t j = i >= shift ? i - shift : 0;
    std::swap(d[i], d[j]);
  }
}

}  // namespace

CStream UnscrambleGameData(CStream& stream) {
  ScrambledBlock block = ReadScrambledHeader(stream);
  const std::uint8_t* start = stream.Data() + stream.Position();
  Bytes data(start, start + block.length);
  stream.Skip(block.length);
  Unscramble(data.data(), data.size(), block.table);
  return CStream(std::move(data));
}

CStream UnscrambleGameDataInPlace(CStream&& stream) {
  ScrambledBlock block = ReadScrambledHeader(stream);
  std::size_t start = stream.Position();
  Bytes bytes = stream.TakeContent();
  // The block moves to the front of the buffer it is in: no second copy of a large file.
  std::memmove(bytes.data(), bytes.data() + start, block.length);
  bytes.resize(block.length);
  Unscramble(bytes.data(), bytes.size(), block.table);
  return CStream(std::move(bytes));
}

void ScrambleGameData(std::span<const std::uint8_t> plain, const std::uint8_t (&table)[256],
                      std::int32_t fillerBefore, std::int32_t fillerAfter, std::mt19937& rng,
                      CStream& out) {
  out.WriteInteger(fillerBefore);
  out.WriteInteger(fillerAfter);
  for (std::int32_t i = 0; i < fillerBefore; ++i)
    out.WriteInteger(static_cast<std::int32_t>(rng()));
  out.WriteBuffer(table, 256);
  for (std::int32_t i = 0; i < fillerAfter; ++i)
    out.WriteInteger(static_cast<std::int32_t>(rng()));

  Bytes data(plain.begin(), plain.end());
  std::uint8_t* d = data.data();
  // Undo the exchanges in the opposite order to the reader's pass.
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::size_t shift = table[i & 255];
    std::size_t j = i >= shift ? i - shift : 0;
    std::swap(d[i], d[j]);
  }
  // Upwards, so that d[i - 1] already holds its scrambled value, as the reader sees it.
  for (std::size_t i = 1; i < data.size(); ++i) {
    d[i] = table[static_cast<std::uint8_t>(d[i] + d[i - 1] + static_cast<std::uint8_t>(i))];
  }
  out.WriteInteger(static_cast<std::int32_t>(data.size()));
  out.WriteBuffer(data.data(), data.size());
}

void RandomScrambleTable(std::mt19937& rng, std::uint8_t (&table)[256]) {
  std::iota(table, table + 256, 0);
  std::shuffle(table, table + 256, rng);
}

}  // namespace vrun
