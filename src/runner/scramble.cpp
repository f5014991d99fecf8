// The scrambled main block of the game data: unscrambling for the runner, and the exact
// inverse for the packer.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>

#include "runner/scramble_vector.h"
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

// One exchange of the second pass: byte i with the byte table[i & 255] below it (at least 0).
inline void Exchange(std::uint8_t* d, std::size_t i, const std::uint8_t (&table)[256]) {
  std::size_t shift = table[i & 255];
  std::size_t j = i >= shift ? i - shift : 0;
  std::swap(d[i], d[j]);
}

// The aligned runs of the second pass, one byte at a time (see GatherRunsVector).
void GatherRuns(std::uint8_t* d, std::size_t top, const std::uint16_t (&source)[512]) {
  std::uint8_t window[512];
  std::uint8_t carried[256];
  std::memcpy(window + 256, d + top - 256, 256);
  for (std::size_t b = top - 256; b >= 256; b -= 256) {
    std::memcpy(window, d + b - 256, 256);
    for (std::size_t p = 0; p < 256; ++p)
      d[b + p] = window[source[256 + p]];
    for (std::size_t p = 0; p < 256; ++p)
      carried[p] = window[source[p]];
    std::memcpy(window + 256, carried, 256);
  }
  std::memcpy(d, window + 256, 256);
}

// Second pass: the exchanges from the top byte down to byte 0. Done one at a time, every
// exchange waits for the ones before it through memory. But the exchanges of an aligned run of
// 256 bytes at b (b >= 256) touch only [b - 256, b + 256), and the shifts repeat every 256
// bytes, so all those runs move their 512 bytes by the same permutation: it is worked out once,
// and each run becomes a gather through a small window whose lower half carries over to the run
// below.
void SecondPass(std::uint8_t* d, std::size_t length, const std::uint8_t (&table)[256]) {
  std::size_t top = length / 256 * 256;
  std::size_t i = length;
  if (top < 512) {
    while (i > 0)
      Exchange(d, --i, table);
    return;
  }
  while (i > top)
    Exchange(d, --i, table);
  // Window slot p stands for byte b - 256 + p; source[p] is the slot whose byte ends in p.
  std::uint16_t source[512];
  std::iota(source, source + 512, std::uint16_t{0});
  for (std::size_t r = 256; r-- > 0;)
    std::swap(source[256 + r], source[256 + r - table[r]]);
  if (HaveVectorUnscramble()) {
    GatherRunsVector(d, top, source);
  } else {
    GatherRuns(d, top, source);
  }
  for (i = 256; i > 0;)
    Exchange(d, --i, table);
}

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
  if (HaveVectorUnscramble()) {
    // Fast enough that a second thread would not pay for itself.
    FirstPassVector(d, 1, length, d[0], inverse);
    SecondPass(d, length, table);
    return;
  }
  if (length >= kParallelFirstPass) {
    std::size_t middle = length / 2;
    std::uint8_t belowMiddle = d[middle - 1];
    std::thread upper(firstPass, middle, length, belowMiddle);
    firstPass(1, middle, d[0]);
    upper.join();
  } else {
    firstPass(1, length, d[0]);
  }
  SecondPass(d, length, table);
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
  Unscramble(stream.Data() + start, block.length, block.table);
  // The stream shrinks to the block where it is: no second copy of a large file.
  CStream main = std::move(stream);
  main.Narrow(start, block.length);
  return main;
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
