// libFuzzer target for the saved-game reader: the input is a saved-game file, read into a small
// running game. Besides "no crash, no sanitizer report", two properties are checked: a refused
// file leaves the running game as it was, and an accepted one, once in place, saves to a file
// that is accepted again and saves to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "runtime/saved_game.h"
#include "saved_game_world.h"

namespace vrun::fuzz {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

CSavedGameWorld& World() {
  static std::unique_ptr<CSavedGameWorld> world = MakeSavedGameWorld();
  if (!world) Fail("the fuzz target's game could not be set up");
  return *world;
}

}  // namespace
}  // namespace vrun::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vrun;
  CGameRuntime& game = *fuzz::World().runtime;
  const std::vector<std::uint8_t> before = WriteSavedGame(game);
  CStagedGame staged;
  const SavedGameStatus status =
      ReadSavedGame(std::span<const std::uint8_t>(data, size), game.Game(), game.Tables(), staged);
  if (status != SavedGameStatus::Ok) {
    if (WriteSavedGame(game) != before) fuzz::Fail("a refused file changed the running game");
    return 0;
  }
  ApplySavedGame(game, std::move(staged));
  // Loading restores every field as stored, so a save of the loaded game must load and save
  // to itself (the first save may differ from the input, which the reader normalises: a
  // boolean stored as 5, a negative text length).
  const std::vector<std::uint8_t> saved = WriteSavedGame(game);
  CStagedGame again;
  if (ReadSavedGame(saved, game.Game(), game.Tables(), again) != SavedGameStatus::Ok) {
    fuzz::Fail("a loaded game saved to a file that is refused");
  }
  ApplySavedGame(game, std::move(again));
  if (WriteSavedGame(game) != saved) fuzz::Fail("saving a loaded save changed its bytes");
  return 0;
}
