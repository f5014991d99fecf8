// Writes the seed of the saved-game fuzz target: the file that game_save writes for the target's
// own game. Usage: fuzz_saved_game_seed OUTDIR  ->  OUTDIR/start.sav
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/saved_game.h"
#include "saved_game_world.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_saved_game_seed OUTDIR\n");
    return 2;
  }
  auto world = vrun::fuzz::MakeSavedGameWorld();
  if (!world) return 1;
  const std::vector<std::uint8_t> bytes = vrun::WriteSavedGame(*world->runtime);
  std::filesystem::create_directories(argv[1]);
  std::ofstream out(std::filesystem::path(argv[1]) / "start.sav", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
