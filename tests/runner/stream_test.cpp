// CStream: the primitives, sub-blocks, hexadecimal forms and the scrambled main block.
#include "runner/stream.h"

#include <gtest/gtest.h>

#include <random>

#include "runner/scramble_vector.h"

namespace vrun {
namespace {

// Wraps a list of byte values in a stream that the tests read from position 0.
CStream FromBytes(std::initializer_list<int> bytes) {
  Bytes data;
  for (int b : bytes)
    data.push_back(static_cast<std::uint8_t>(b));
  return CStream(std::move(data));
}

TEST(Stream, BooleansReadTrueOnlyAboveZero) {
  struct Case {
    std::int32_t word;
    bool expected;
  } cases[] = {{0, false},  {1, true},          {2, true},
               {-1, false}, {INT32_MIN, false}, {INT32_MAX, true}};
  // Only words above zero read as true: -1 and INT32_MIN are false, while 2 and INT32_MAX are
  // true.
  for (const auto& c : cases) {
    CStream s;
    s.WriteInteger(c.word);
    s.Seek(0);
    EXPECT_EQ(s.ReadBoolean(), c.expected) << c.word;
  }
}

TEST(Stream, PrimitivesAreLittleEndian) {
  CStream s;
  s.WriteInteger(0x01020304);
  s.WriteReal(1.5);
  s.WriteString("ab");
  s.WriteBoolean(true);
  // An integer takes 4 little-endian bytes. A real takes 8: 1.5 as an IEEE double is 3FF8 followed
  // by six zero bytes, stored low byte first. A string takes a 4-byte length and its bytes with no
  // terminator, and a boolean takes the 4-byte word 1.
  const Bytes expected = {4,    3, 2, 1, 0, 0,   0,   0, 0, 0, 0xF8,
                          0x3F, 2, 0, 0, 0, 'a', 'b', 1, 0, 0, 0};
  EXPECT_EQ(s.Content(), expected);
  s.Seek(0);
  EXPECT_EQ(s.ReadInteger(), 0x01020304);
  EXPECT_EQ(s.ReadReal(), 1.5);
  EXPECT_EQ(s.ReadString(), "ab");
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_EQ(s.Remaining(), 0u);
}

TEST(Stream, EmptyAndNegativeStringLengthsConsumeOnlyTheLength) {
  // A length of 0 and one of -1 both give an empty string and move past just the 4-byte length.
  CStream s = FromBytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0});
  EXPECT_EQ(s.ReadString(), "");
  EXPECT_EQ(s.Position(), 4u);
  EXPECT_EQ(s.ReadString(), "");
  EXPECT_EQ(s.Position(), 8u);
  EXPECT_EQ(s.ReadInteger(), 7);
}

TEST(Stream, ShortReadsThrow) {
  CStream three = FromBytes({1, 2, 3});
  EXPECT_THROW(three.ReadInteger(), StreamError);
  CStream longString = FromBytes({5, 0, 0, 0, 'a', 'b'});
  EXPECT_THROW(longString.ReadString(), StreamError);
  CStream longBlock = FromBytes({5, 0, 0, 0, 'a', 'b'});
  EXPECT_THROW(longBlock.ReadSubStream(), StreamError);
  // -1 as a block length and -2 as a compressed block length are refused, not read as empty.
  CStream negativeBlock = FromBytes({0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_THROW(negativeBlock.ReadSubStream(), StreamError);
  CStream negativeCompressed = FromBytes({0xFE, 0xFF, 0xFF, 0xFF});
  EXPECT_THROW(negativeCompressed.ReadCompressedSubStream(), StreamError);
}

TEST(Stream, EmptySubStreamsConsumeOnlyTheirLength) {
  // Two zero lengths, then 9: neither empty block inflates anything or reads past its length.
  CStream s = FromBytes({0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0});
  EXPECT_EQ(s.ReadSubStream().Size(), 0u);
  EXPECT_EQ(s.Position(), 4u);
  EXPECT_EQ(s.ReadCompressedSubStream().Size(), 0u);
  EXPECT_EQ(s.Position(), 8u);
  EXPECT_EQ(s.ReadInteger(), 9);
}

TEST(Stream, CompressedBlockLeavesParentJustAfterIt) {
  Bytes plain(100000, 'x');
  CStream s;
  s.WriteCompressedSubStream(plain);
  s.WriteInteger(42);
  s.Seek(0);
  CStream inner = s.ReadCompressedSubStream();
  EXPECT_EQ(inner.Content(), plain);
  // The inner stream starts at 0, and the parent continues right after the compressed bytes.
  EXPECT_EQ(inner.Position(), 0u);
  EXPECT_EQ(s.ReadInteger(), 42);
}

TEST(Stream, DamagedCompressedBlocksThrow) {
  Bytes packed = DeflateZlib(Bytes(5000, 'q'));
  Bytes truncated(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
  Bytes badChecksum = packed;
  badChecksum.back() ^= 0xFF;
  Bytes rawDeflate(packed.begin() + 2, packed.end());  // no zlib header
  // Half the data, a damaged Adler-32 checksum in the last byte, deflate data without the 2-byte
  // zlib header, and plain garbage must all throw.
  for (const Bytes& damaged : {truncated, badChecksum, rawDeflate, Bytes{1, 2, 3}}) {
    CStream s;
    s.WriteSubStream(damaged);
    s.Seek(0);
    EXPECT_THROW(s.ReadCompressedSubStream(), StreamError);
  }
}

TEST(Stream, OptionalBitmapKeepsTheFileBytes) {
  CStream s;
  s.WriteOptionalBitmapFile(std::nullopt);
  s.WriteOptionalBitmapFile(Bytes{'B', 'M', 1, 2});
  s.Seek(0);
  EXPECT_FALSE(s.ReadOptionalBitmapFile().has_value());
  // An absent bitmap and one with bytes both round-trip, the bytes unchanged.
  EXPECT_EQ(s.ReadOptionalBitmapFile(), (Bytes{'B', 'M', 1, 2}));
}

TEST(Stream, HexadecimalForms) {
  // Each byte becomes two upper-case digits, and an empty stream gives an empty string.
  EXPECT_EQ(ToHexString(FromBytes({10, 27, 255})), "0A1BFF");
  EXPECT_EQ(ToHexString(CStream()), "");

  CStream s;
  // Digits of either case are accepted and a trailing odd digit is dropped, so 0aFf3 gives 10 and
  // 255. The stream is left at 0.
  EXPECT_TRUE(FromHexString(s, "0aFf3"));
  EXPECT_EQ(s.Content(), (Bytes{10, 255}));
  EXPECT_EQ(s.Position(), 0u);
  // A non-hex digit makes the parse fail.
  EXPECT_FALSE(FromHexString(s, "0G"));
}

TEST(Stream, CompressStreamKeepsSourcePosition) {
  CStream source = FromBytes({1, 2, 3, 4});
  source.Seek(3);
  CStream packed;
  // The whole content is compressed whatever the source position. The source stays at 3, and the
  // output starts at 0.
  CompressStream(source, packed);
  EXPECT_EQ(source.Position(), 3u);
  EXPECT_EQ(packed.Position(), 0u);
  EXPECT_EQ(InflateZlib(packed.Content()), source.Content());
}

TEST(Stream, UnscramblesAHandComputedBlock) {
  CStream s;
  s.WriteInteger(1);  // filler before the table
  s.WriteInteger(2);  // filler after it
  // Layout: a count of filler words before the 256-byte table, a count after it, the fillers, the
  // table, then a length-prefixed block. 0x7777 is the one word the first count announces, and its
  // value is skipped.
  s.WriteInteger(0x7777);
  for (int i = 0; i < 256; ++i) {
    std::uint8_t value = static_cast<std::uint8_t>(i + 1);
    s.WriteBuffer(&value, 1);
  }
  // These two words are the fillers the second count announces; 6 is the scrambled length.
  s.WriteInteger(-1);
  s.WriteInteger(-2);
  s.WriteInteger(6);
  const std::uint8_t scrambled[] = {10, 20, 30, 200, 5, 250};
  s.WriteBuffer(scrambled, sizeof scrambled);
  s.WriteInteger(99);
  s.Seek(0);

  CStream plain = UnscrambleGameData(s);
  // By hand: the first pass gives 10 8 7 166 56 239; every exchange is with byte 0.
  EXPECT_EQ(plain.Content(), (Bytes{8, 7, 166, 56, 239, 10}));
  EXPECT_EQ(plain.Position(), 0u);
  EXPECT_EQ(s.ReadInteger(), 99);  // the source stands just after the scrambled bytes
}

TEST(Stream, UnscrambleMatchesWorkedExamples) {
  struct Case {
    Bytes scrambled;
    Bytes plain;
  } cases[] = {
      {{10, 20, 30}, {8, 7, 10}},
      {{200, 5, 250}, {59, 242, 200}},
      {{77}, {77}},  // a single byte is untouched
      {{}, {}},
  };
  // Each case unscrambles with the table i+1 and no filler. A single byte comes back unchanged,
  // and an empty block gives an empty result.
  for (const auto& c : cases) {
    CStream s;
    s.WriteInteger(0);
    s.WriteInteger(0);  // no filler: the table follows the counts directly
    for (int i = 0; i < 256; ++i) {
      std::uint8_t value = static_cast<std::uint8_t>(i + 1);
      s.WriteBuffer(&value, 1);
    }
    s.WriteSubStream(c.scrambled);
    s.Seek(0);
    EXPECT_EQ(UnscrambleGameData(s).Content(), c.plain);
  }
}

TEST(Stream, ScrambleIsTheInverseOfUnscramble) {
  std::mt19937 rng(7);
  // Sizes straddle 256 and reach 17 MiB. Reading back must give the input and leave nothing
  // unread.
  for (std::size_t size : {0u, 1u, 2u, 255u, 256u, 257u, 5000u, 17u << 20}) {
    Bytes plain(size);
    for (auto& b : plain)
      b = static_cast<std::uint8_t>(rng());
    std::uint8_t table[256];
    RandomScrambleTable(rng, table);
    CStream out;
    ScrambleGameData(plain, table, 3, 5, rng, out);
    out.Seek(0);
    EXPECT_EQ(UnscrambleGameData(out).Content(), plain) << size;
    EXPECT_EQ(out.Remaining(), 0u);
  }
}

// Processors with wide byte permutes unscramble with them; the scalar passes must agree.
TEST(Stream, VectorAndScalarUnscramblingAgree) {
  std::mt19937 rng(11);
  for (std::size_t size : {1u, 63u, 64u, 255u, 256u, 511u, 512u, 513u, 1599u, 100000u}) {
    Bytes plain(size);
    for (auto& b : plain)
      b = static_cast<std::uint8_t>(rng());
    std::uint8_t table[256];
    RandomScrambleTable(rng, table);
    CStream out;
    ScrambleGameData(plain, table, 3, 5, rng, out);
    for (bool vector : {true, false}) {
      // The switch is process-wide, so each setting runs on fresh copies. It is set back to true
      // after each size so later tests start with vector use allowed.
      AllowVectorUnscramble(vector);
      CStream copy(out.Content());
      EXPECT_EQ(UnscrambleGameData(copy).Content(), plain) << size << " vector " << vector;
      CStream inPlace(out.Content());
      // The in-place form takes the stream by move and must give the same bytes.
      EXPECT_EQ(UnscrambleGameDataInPlace(std::move(inPlace)).Content(), plain)
          << size << " in place, vector " << vector;
    }
    AllowVectorUnscramble(true);
  }
}

TEST(Stream, ScrambleMatchesTheHandComputedBlock) {
  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<std::uint8_t>(i + 1);
  std::mt19937 rng(1);
  CStream out;
  // With the table i+1 and no filler, 59 242 200 scrambles to 200 5 250, the inverse of the worked
  // example.
  ScrambleGameData(Bytes{59, 242, 200}, table, 0, 0, rng, out);
  // Skips the two zero counts and the 256-byte table to reach the length-prefixed block.
  out.Seek(8 + 256);
  EXPECT_EQ(out.ReadSubStream().Content(), (Bytes{200, 5, 250}));
}

TEST(Stream, ScrambledBlockLongerThanTheDataFailsAtOnce) {
  CStream stream;
  stream.WriteInteger(0);
  stream.WriteInteger(0);
  for (int i = 0; i < 256; ++i)
    stream.WriteBuffer(&i, 1);
  // A length of 0x7FFFFFFF with only four bytes after it must throw instead of reading.
  stream.WriteInteger(0x7FFFFFFF);
  stream.WriteInteger(5);
  stream.Seek(0);
  EXPECT_THROW(UnscrambleGameData(stream), StreamError);
}

}  // namespace
}  // namespace vrun
