// The scrambled main block of the game data: unscrambling for the runner, and the exact
// inverse for the packer.
#include <algorithm>
#include <numeric>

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

CStream UnscrambleGameData(CStream& stream) {
  std::size_t fillerBefore = ReadFillerCount(stream);
  std::size_t fillerAfter = ReadFillerCount(stream);
  stream.Skip(fillerBefore * 4);
  std::uint8_t table[256];
  stream.ReadBuffer(table, 256);
  stream.Skip(fillerAfter * 4);

  std::uint8_t inverse[256];
  for (int i = 0; i < 256; ++i)
    inverse[table[i]] = static_cast<std::uint8_t>(i);

  std::int32_t length = stream.ReadInteger();
  if (length < 0) throw StreamError("negative scrambled length");
  Bytes data(static_cast<std::size_t>(length));
  stream.ReadBuffer(data.data(), data.size());

  std::uint8_t* d = data.data();
  for (std::size_t i = data.size(); i-- > 1;) {
    d[i] = static_cast<std::uint8_t>(inverse[d[i]] - d[i - 1] - static_cast<std::uint8_t>(i));
  }
  for (std::size_t i = data.size(); i-- > 0;) {
    std::size_t shift = table[i & 255];
    std::size_t j = i >= shift ? i - shift : 0;
    std::swap(d[i], d[j]);
  }
  return CStream(std::move(data));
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
