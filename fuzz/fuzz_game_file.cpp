// libFuzzer target for the game-file reader, built as two programs:
//   fuzz_game_file   the input is game data from the magic number on; the target places it at
//                    the first data offset behind zero padding, as a game file holds it, so
//                    mutations reach the header, the unscrambling and every section;
//   fuzz_main_block  the input is a plain (unscrambled) main block, so mutations reach the
//                    section readers directly instead of being smeared by the scrambling.
// Besides "no crash, no sanitizer report", two properties are checked: a failed read leaves
// the game untouched, and whatever reads successfully writes back to data that reads again
// and writes to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "resources/game_file.h"
#include "resources/main_block.h"

namespace vrun {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

#ifdef VRUN_FUZZ_MAIN_BLOCK

LoadFailure Read(Bytes& input, GameData& game) {
  CStream stream(std::move(input));
  LoadFailure failure = ReadPlainMainBlock(stream, game);
  input = stream.TakeContent();
  return failure;
}

Bytes Write(const GameData& game) {
  std::mt19937 rng(1);
  CStream out;
  WriteMainBlock(out, game, rng);
  return out.TakeContent();
}

void Prepare(const std::uint8_t* data, std::size_t size, Bytes& input) {
  input.assign(data, data + size);
}

#else

LoadFailure Read(Bytes& input, GameData& game) {
  CStream stream(std::move(input));
  LoadFailure failure = ReadGameFile(stream, game);
  input = stream.TakeContent();
  return failure;
}

Bytes Write(const GameData& game) {
  std::mt19937 rng(1);
  return WriteGameFile(game, rng);
}

// The buffer is kept from one input to the next: a fresh 700 KB allocation per input would
// cost more than most reads.
void Prepare(const std::uint8_t* data, std::size_t size, Bytes& input) {
  input.assign(kFirstDataOffset, 0);
  input.insert(input.end(), data, data + size);
}

#endif

}  // namespace
}  // namespace vrun

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vrun;
  static Bytes input;
  Prepare(data, size, input);
  GameData game;
  if (Read(input, game) != LoadFailure::None) {
    if (!(game == GameData())) Fail("a failed read changed the game");
    return 0;
  }
  Bytes written = Write(game);
  Bytes reread = written;  // reading uses up its input (the main block is unscrambled in place)
  GameData again;
  if (Read(reread, again) != LoadFailure::None) Fail("written data does not read back");
  if (Write(again) != written) Fail("reading back and writing again gives other bytes");
  return 0;
}
