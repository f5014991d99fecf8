// The loading benchmark's game and the walk over its compressed blocks.
#include "large_game.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vrun {

namespace {

// Record bytes with about six bits of entropy each: deflate shrinks them to roughly 80%, as
// it does real image data, and inflating them exercises the Huffman decoder rather than
// copying stored blocks.
Bytes RecordContent(std::uint64_t seed, std::size_t size) {
  // Each step of the shift-and-xor generator yields eight bytes, one per byte of the state; the
  // seed is multiplied and offset so that each slot's seed starts a different stream.
  Bytes bytes(size);
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 0; i < size; i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    for (std::size_t k = 0; k < 8 && i + k < size; ++k) {
      // The low six bits of a state byte plus 32 give values from 32 to 95; a state byte of 197
      // gives 197 & 63 = 5, stored as 37. The check on i + k cuts the last group short when size
      // is not a multiple of eight.
      bytes[i + k] = static_cast<std::uint8_t>(((state >> (k * 8)) & 63) + 32);
    }
  }
  return bytes;
}

}  // namespace

// Builds a game of one room and `slots` sounds named snd_0, snd_1, …, each holding `slotBytes` of
// record content seeded with its index plus one.
GameData LargeGame(std::size_t slots, std::size_t slotBytes) {
  GameData game;
  game.roomOrder = {0};
  game.rooms.slots.push_back(RoomTable::Slot{"room0", CRoom{}});
  game.sounds.slots.reserve(slots);
  for (std::size_t i = 0; i < slots; ++i) {
    CSound sound;
    sound.data = RecordContent(i + 1, slotBytes);
    game.sounds.slots.push_back(SoundTable::Slot{"snd_" + std::to_string(i), std::move(sound)});
  }
  return game;
}

namespace {

// Builds a square test picture whose colour channels follow gradients along x, y and x + y, with
// noise from 0 to 7 added to two of them. With roundShape, alpha is 255 only strictly inside the
// circle of radius side / 2. For side 64, the corner (0, 0) has 32² + 32² = 2048, which is not
// below 1024, so it is transparent.
TBitmap32 BenchPicture(std::int32_t side, std::uint64_t seed, bool roundShape) {
  TBitmap32 image = *TBitmap32::Create(side, side);
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  std::int64_t centre = side / 2;
  for (std::int32_t y = 0; y < side; ++y) {
    for (std::int32_t x = 0; x < side; ++x) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      std::uint8_t noise = static_cast<std::uint8_t>(state & 7);
      std::int64_t dx = x - centre;
      std::int64_t dy = y - centre;
      bool inside = !roundShape || dx * dx + dy * dy < centre * centre;
      image.SetPixel(x, y,
                     Bgra{static_cast<std::uint8_t>((x * 255 / side + noise) & 0xFF),
                          static_cast<std::uint8_t>((y * 255 / side + seed) & 0xFF),
                          static_cast<std::uint8_t>(((x + y) * 2 + noise) & 0xFF),
                          static_cast<std::uint8_t>(inside ? 255 : 0)});
    }
  }
  return image;
}

}  // namespace

GameData LargeImageGame(std::size_t frames, std::int32_t frameSide, std::size_t backgrounds,
                        std::int32_t backgroundSide) {
  // Frames are grouped ten to a sprite: 25 frames give spr_0 and spr_1 with ten frames each and
  // spr_2 with the last five. Each frame is seeded with its overall index plus one.
  constexpr std::size_t kFramesPerSprite = 10;
  GameData game;
  game.roomOrder = {0};
  for (std::size_t first = 0; first < frames; first += kFramesPerSprite) {
    CSprite sprite;
    for (std::size_t k = first; k < std::min(frames, first + kFramesPerSprite); ++k)
      sprite.frames.push_back(BenchPicture(frameSide, k + 1, true));
    // Masks are rebuilt only after all of the sprite's frames are in place.
    sprite.RebuildMasks(true, MaskSettings{});
    game.sprites.slots.push_back(
        SpriteTable::Slot{"spr_" + std::to_string(first / kFramesPerSprite), std::move(sprite)});
  }
  // Backgrounds are seeded from 1000 upward and drawn without the round shape, so every pixel is
  // opaque.
  for (std::size_t i = 0; i < backgrounds; ++i) {
    game.backgrounds.slots.push_back(BackgroundTable::Slot{
        "bg_" + std::to_string(i), CBackground(BenchPicture(backgroundSide, 1000 + i, false))});
  }
  return game;
}

namespace {

// Every compressed block of a game file, found by walking it with the stream primitives. The
// walk itself (and the unscrambling it needs) is not part of what is measured.
class BlockCollector {
 public:
  explicit BlockCollector(CStream& file) : file_(file) {}

  // The reads follow the file's layout step for step; any change to the layout must be mirrored
  // here.
  std::vector<Bytes> Collect() {
    file_.Seek(kFirstDataOffset);
    if (file_.ReadInteger() != kGameMagic) throw StreamError("no game data at the first offset");
    file_.Skip(8);  // version, debug mode
    file_.Skip(4);  // settings version
    Take(file_);
    file_.ReadString();
    Take(file_);
    CStream main = UnscrambleGameData(file_);
    std::int32_t filler = main.ReadInteger();
    // A negative filler count counts as zero; a count of 3 skips 12 + 24 = 36 bytes.
    main.Skip(static_cast<std::size_t>(std::max(filler, 0)) * 4 + 4 + 4 + 16);
    for (const SectionDef& section : GameSections()) {
      main.Skip(4);
      std::string_view text = section.text;
      if (text == "Loading help") {
        Take(main);
      } else if (text == "Loading room order") {
        // The walk stops at the room order, so no section from there on is read.
        break;
      } else if (text == "Loading extension packages" || text == "Loading constants" ||
                 text == "Loading library init code") {
        if (main.ReadInteger() != 0) throw StreamError("the benchmark game has no inline items");
      } else {
        TakeEach(main);
        if (text == "Loading rooms") main.Skip(8);
      }
    }
    return std::move(blocks_);
  }

 private:
  // Each block is read after its 32-bit length; blocks of length zero are read but not kept.
  void Take(CStream& stream) {
    std::int32_t length = stream.ReadInteger();
    Bytes block(static_cast<std::size_t>(length));
    stream.ReadBuffer(block.data(), block.size());
    if (!block.empty()) blocks_.push_back(std::move(block));
  }
  void TakeEach(CStream& stream) {
    std::int32_t count = stream.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i)
      Take(stream);
  }

  // Only a reference is held, so the stream must outlive the collector.
  CStream& file_;
  std::vector<Bytes> blocks_;
};

}  // namespace

std::vector<Bytes> CollectCompressedBlocks(CStream& file) {
  return BlockCollector(file).Collect();
}

}  // namespace vrun
