// Loading benchmark: vrun's full load of a large game file against inflating the same
// compressed blocks with zlib alone, measured in one run, each side in a fresh process.
//
//   bench_load [--slots N] [--slot-kib K] [--runs R] [--keep FILE]
//       writes a game with N sprite records of K KiB each (default 264 x 1024: about 200 MB
//       compressed), then alternates R times between the two measurements below and prints
//       the medians, the ratio load / inflate and the peak memory of the load.
//   bench_load --load FILE      loads FILE once; prints "seconds peak-bytes baseline-bytes"
//   bench_load --inflate FILE   inflates FILE's compressed blocks once; prints "seconds"
//
// The measurements run in child processes started from this program's own executable, so
// that the memory of the generator (the game it built) does not count in the load's peak.
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "resources/game_file.h"

namespace vrun {
namespace {

// Wall-clock and processor time of one measured stretch. On a busy machine the processor
// time is the steadier of the two; both sides of a ratio are single-threaded.
class Stopwatch {
 public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(CpuSeconds()) {}
  double WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
  }
  double ProcessorSeconds() const { return CpuSeconds() - cpu_; }

 private:
  static double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  }
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// Peak resident memory of this process so far, from /proc/self/status.
std::size_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  }
  return 0;
}

// Record bytes with about six bits of entropy each: deflate shrinks them to roughly 80%, as
// it does real image data, and inflating them exercises the Huffman decoder rather than
// copying stored blocks.
Bytes RecordContent(std::uint64_t seed, std::size_t size) {
  Bytes bytes(size);
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 0; i < size; i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    for (std::size_t k = 0; k < 8 && i + k < size; ++k) {
      bytes[i + k] = static_cast<std::uint8_t>(((state >> (k * 8)) & 63) + 32);
    }
  }
  return bytes;
}

GameData LargeGame(std::size_t slots, std::size_t slotBytes) {
  GameData game;
  game.roomOrder = {0};
  game.rooms.slots.push_back(RawResource{"room0", Bytes(64, 1)});
  game.sprites.slots.reserve(slots);
  for (std::size_t i = 0; i < slots; ++i) {
    game.sprites.slots.push_back(
        RawResource{"spr_" + std::to_string(i), RecordContent(i + 1, slotBytes)});
  }
  return game;
}

// Every compressed block of a game file, found by walking it with the stream primitives. The
// walk itself (and the unscrambling it needs) is not part of what is measured.
class BlockCollector {
 public:
  explicit BlockCollector(CStream& file) : file_(file) {}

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
    main.Skip(static_cast<std::size_t>(std::max(filler, 0)) * 4 + 4 + 4 + 16);
    for (const SectionDef& section : GameSections()) {
      main.Skip(4);
      std::string_view text = section.text;
      if (text == "Loading help") {
        Take(main);
      } else if (text == "Loading room order") {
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
  void Take(CStream& stream) {
    std::int32_t length = stream.ReadInteger();
    Bytes block(static_cast<std::size_t>(length));
    stream.ReadBuffer(block.data(), block.size());
    blocks_.push_back(std::move(block));
  }
  void TakeEach(CStream& stream) {
    std::int32_t count = stream.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i)
      Take(stream);
  }

  CStream& file_;
  std::vector<Bytes> blocks_;
};

int RunLoad(const std::string& path) {
  std::size_t baseline = PeakResidentBytes();
  GameData game;
  Stopwatch watch;
  LoadFailure failure = LoadGameFile(path, game);
  double wall = watch.WallSeconds();
  double cpu = watch.ProcessorSeconds();
  if (failure != LoadFailure::None) {
    std::fprintf(stderr, "bench_load: the game did not load\n");
    return 1;
  }
  std::printf("%.6f %.6f %zu %zu\n", wall, cpu, PeakResidentBytes(), baseline);
  return 0;
}

int RunInflate(const std::string& path) {
  CStream file;
  if (!file.LoadFromFile(path)) return 1;
  std::vector<Bytes> blocks = BlockCollector(file).Collect();
  // One output buffer, large enough for every block, allocated and touched before timing.
  Bytes output(std::size_t{64} << 20, 0);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return 1;
  Stopwatch watch;
  for (const Bytes& block : blocks) {
    if (block.empty()) continue;
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(block.data());
    z.avail_in = static_cast<uInt>(block.size());
    z.next_out = output.data();
    z.avail_out = static_cast<uInt>(output.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) {
      std::fprintf(stderr, "bench_load: a block did not inflate\n");
      return 1;
    }
  }
  double wall = watch.WallSeconds();
  double cpu = watch.ProcessorSeconds();
  inflateEnd(&z);
  std::printf("%.6f %.6f\n", wall, cpu);
  return 0;
}

// Runs this program again with the given mode and returns what it printed.
std::string RunChild(const char* self, const char* mode, const std::string& path) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl(self, self, mode, path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return output;
}

using Series = std::vector<double>;

double Median(Series values) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Megabytes(double bytes) {
  return bytes / 1e6;
}

struct Options {
  std::size_t slots = 264;
  std::size_t slotKiB = 1024;
  int runs = 5;
  std::string keep;
};

int RunComparison(const char* self, const Options& options) {
  std::filesystem::path path =
      options.keep.empty()
          ? std::filesystem::temp_directory_path() / ("vrun_bench_load_" + std::to_string(getpid()))
          : std::filesystem::path(options.keep);
  std::size_t inflatedBytes = 0;
  {
    std::printf("writing %zu sprite records of %zu KiB...\n", options.slots, options.slotKiB);
    std::fflush(stdout);
    GameData game = LargeGame(options.slots, options.slotKiB * 1024);
    for (const auto& slot : game.sprites.slots)
      inflatedBytes += slot->record.size();
    std::mt19937 rng(1);
    if (!SaveGameFile(path.string(), game, rng)) {
      std::fprintf(stderr, "bench_load: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  double fileBytes = static_cast<double>(std::filesystem::file_size(path));
  std::printf("game file: %.1f MB, records %.1f MB when inflated\n", Megabytes(fileBytes),
              Megabytes(static_cast<double>(inflatedBytes)));
  std::printf("%-4s %21s %21s %13s %9s\n", "run", "load s (wall / cpu)", "inflate s (wall / cpu)",
              "ratio w / c", "peak MB");

  Series loadWall, loadCpu, inflateWall, inflateCpu, peaks;
  for (int run = 1; run <= options.runs; ++run) {
    std::string loadOut = RunChild(self, "--load", path.string());
    std::string inflateOut = RunChild(self, "--inflate", path.string());
    double lw = 0, lc = 0, peak = 0, baseline = 0, iw = 0, ic = 0;
    if (std::sscanf(loadOut.c_str(), "%lf %lf %lf %lf", &lw, &lc, &peak, &baseline) != 4 ||
        std::sscanf(inflateOut.c_str(), "%lf %lf", &iw, &ic) != 2) {
      std::fprintf(stderr, "bench_load: a measuring run failed\n");
      if (options.keep.empty()) std::filesystem::remove(path);
      return 1;
    }
    loadWall.push_back(lw);
    loadCpu.push_back(lc);
    inflateWall.push_back(iw);
    inflateCpu.push_back(ic);
    peaks.push_back(peak - baseline);
    std::printf("%-4d %10.3f / %8.3f %10.3f / %8.3f %6.2f / %4.2f %9.1f\n", run, lw, lc, iw, ic,
                lw / iw, lc / ic, Megabytes(peak - baseline));
  }
  if (options.keep.empty()) std::filesystem::remove(path);

  double peak = Median(peaks);
  std::printf("medians: load %.3f s wall, %.3f s cpu; zlib inflate alone %.3f s wall, %.3f s cpu\n",
              Median(loadWall), Median(loadCpu), Median(inflateWall), Median(inflateCpu));
  std::printf("load / inflate: %.2f wall, %.2f cpu (goal: at most 1.2)\n",
              Median(loadWall) / Median(inflateWall), Median(loadCpu) / Median(inflateCpu));
  std::printf("peak memory of the load / file size: %.2f (%.1f MB for a %.1f MB file)\n",
              peak / fileBytes, Megabytes(peak), Megabytes(fileBytes));
  return 0;
}

}  // namespace
}  // namespace vrun

int main(int argc, char** argv) {
  using namespace vrun;
  if (argc == 3 && std::strcmp(argv[1], "--load") == 0) return RunLoad(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--inflate") == 0) return RunInflate(argv[2]);
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--slots") {
      options.slots = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (flag == "--slot-kib") {
      options.slotKiB = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (flag == "--runs") {
      options.runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (flag == "--keep") {
      options.keep = argv[i + 1];
    } else {
      argc = -1;
    }
  }
  if (argc < 0 || argc % 2 == 0 || options.slots == 0 || options.slotKiB == 0) {
    std::fprintf(stderr,
                 "usage: bench_load [--slots N] [--slot-kib K] [--runs R] [--keep FILE]\n"
                 "       bench_load --load FILE | --inflate FILE\n");
    return 2;
  }
  return RunComparison("/proc/self/exe", options);
}
