// Saved-game benchmark: a room of 10000 instances with ten variables each, saved with game_save
// and loaded with game_load's reader, against writing and reading the same number of bytes with
// plain file I/O. Saving flushes the file to disk before renaming it over the old one, so the
// save is compared with a plain write both without and with that flush. Goal: at most 3.
//
//   bench_saved_games [--runs N] [--instances N] [--wall] [--only save|load]
//       the median of N runs (default 5) of each, a save in turns with the plain writes and a
//       load in turns with a plain read, each after an untimed run of the same; --wall times
//       wall-clock instead of processor time (the flush to disk waits on the disk, which only
//       wall-clock time shows); --only runs one side alone (after one untimed save), for
//       profiling.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/prepare_actions_game.h"
#include "app/script_setup.h"
#include "bench_game.h"
#include "runtime/game_runtime.h"
#include "runtime/saved_game.h"

namespace vrun::bench {
namespace {

struct Options {
  int runs = 5;
  int instances = 10000;
  bool wall = false;
  std::string only;  // "save" or "load": that side alone
};

GameData MakeGame(int count) {
  CObject holder;
  holder.EventSlot(kEventCreate, 0)
      ->AddCodeAction(
          "a0 = id; a1 = x * 2; a2 = 'name ' + string(id); a3 = 3.5; a4 = -1; a5 = 'x'; "
          "a6 = 0.25; a7 = 100000; a8 = 'a longer text value'; a9[3] = 7;");
  return GameOfOneRoom("obj_holder", holder, CRoom{}, count);
}

void PlainWrite(const std::string& path, const std::vector<std::uint8_t>& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::exit(1);
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
  if (sync) ::fsync(fd);
  ::close(fd);
}

std::vector<std::uint8_t> PlainRead(const std::string& path) {
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::exit(1);
  }
  std::fclose(file);
  return bytes;
}

template <typename Work>
double TimeOnce(const Options& options, Work&& work) {
  const double start = Now(options.wall);
  work();
  return Now(options.wall) - start;
}

template <typename Work>
double Time(const Options& options, Work&& work) {
  std::vector<double> times;
  for (int run = 0; run < options.runs; ++run)
    times.push_back(TimeOnce(options, work));
  return Median(times);
}

// The medians of several kinds of work timed in turns, so that all see the machine in the same
// state: on a shared machine the speed changes from one second to the next, and a ratio of
// medians taken seconds apart spreads with it. Each timed run follows an untimed run of the same
// work, so that each is timed as it runs again and again (a load replacing a loaded room, a
// read into memory just freed), not in the caches the other kind of work left.
template <typename... Works>
std::array<double, sizeof...(Works)> TimeInTurns(const Options& options, Works&&... works) {
  std::array<std::vector<double>, sizeof...(Works)> times;
  for (int run = 0; run < options.runs; ++run) {
    std::size_t kind = 0;
    (
        [&] {
          works();
          times[kind++].push_back(TimeOnce(options, works));
        }(),
        ...);
  }
  std::array<double, sizeof...(Works)> medians{};
  for (std::size_t kind = 0; kind < times.size(); ++kind)
    medians[kind] = Median(times[kind]);
  return medians;
}

}  // namespace
}  // namespace vrun::bench

int main(int argc, char** argv) {
  using namespace vrun;
  using namespace vrun::bench;
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--instances") == 0 && i + 1 < argc) {
      options.instances = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--wall") == 0) {
      options.wall = true;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "save") == 0 || std::strcmp(argv[i + 1], "load") == 0)) {
      options.only = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_saved_games [--runs N] [--instances N] [--wall] "
                   "[--only save|load]\n");
      return 2;
    }
  }
  if (!SetUpScriptEngine()) return 1;
  GameData game = MakeGame(options.instances);
  UseGameResourceNames(&game);
  if (!CompileObjectActions(game)) return 1;
  CLoopState loop;
  CInputState input;
  CGameRuntime runtime(game, loop, input);
  runtime.BuildEventLists();
  runtime.RoomStart(0, true);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vrun-bench-saves-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string saved = (folder / "game.sav").string();
  const std::string plain = (folder / "plain.bin").string();

  if (!options.only.empty()) {
    if (!SaveGameToFile(runtime, saved)) return 1;
    const double alone = Time(options, [&] {
      const bool done = options.only == "save" ? SaveGameToFile(runtime, saved)
                                               : LoadGameFromFile(runtime, saved);
      if (!done) std::exit(1);
    });
    std::filesystem::remove_all(folder);
    UseGameResourceNames(nullptr);
    std::printf("%s: %.2f ms\n", options.only.c_str(), alone * 1e3);
    return 0;
  }

  if (!SaveGameToFile(runtime, saved)) return 1;
  const std::vector<std::uint8_t> bytes = PlainRead(saved);
  const auto saveGame = [&] {
    if (!SaveGameToFile(runtime, saved)) std::exit(1);
  };
  const auto [save, write, writeSynced] = TimeInTurns(
      options, saveGame, [&] { PlainWrite(plain, bytes, false); },
      [&] { PlainWrite(plain, bytes, true); });
  const auto [load, read] = TimeInTurns(
      options,
      [&] {
        if (!LoadGameFromFile(runtime, saved)) std::exit(1);
      },
      [&] { PlainRead(plain); });
  std::filesystem::remove_all(folder);
  UseGameResourceNames(nullptr);

  std::printf("%d instances, %.1f MB saved\n", options.instances,
              static_cast<double>(bytes.size()) / 1e6);
  std::printf("save: %.2f ms, load: %.2f ms\n", save * 1e3, load * 1e3);
  std::printf(
      "save / plain write: %.2f; save / plain write flushed to disk: %.2f (goal: at most 3)\n",
      save / write, save / writeSynced);
  std::printf("load / plain read: %.2f (goal: at most 3)\n", load / read);
  return 0;
}
