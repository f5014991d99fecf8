// Loading benchmark: vrun's full load of a large game file against inflating the same
// compressed blocks with zlib alone, measured in one run, each side in a fresh process.
//
//   bench_load [--slots N] [--slot-kib K] [--runs R] [--keep FILE]
//       writes a game with N sprite records of K KiB each (default 264 x 1024: about 200 MB
//       compressed), then alternates R times between the two measurements below and prints
//       the medians, the ratios of the load to the references and the load's peak memory.
//   bench_load --images [--runs R] [--keep FILE]
//       the same with a game of pictures instead: 2000 sprite frames of 64 x 64, each with its
//       precise mask, and 200 backgrounds of 512 x 512; also measures the load followed by
//       building every frame's mask anew (goal for both: at most 1.3 times inflating)
//   bench_load --load FILE      loads FILE once; prints "wall cpu peak-bytes baseline-bytes"
//   bench_load --load-masks FILE  the same, then rebuilds every sprite's masks
//   bench_load --inflate FILE   inflates FILE's compressed blocks, into one warm buffer and
//                               into fresh memory; prints "wall cpu wall cpu"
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
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "large_game.h"
#include "resources/game_file.h"

namespace vrun {
namespace {

// Wall-clock and processor time of one measured stretch. On a busy machine the processor
// time is the steadier of the two. The load inflates on worker threads; its processor time
// counts every thread, so threads shorten its wall-clock time but never its processor time.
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

int RunLoad(const std::string& path, bool rebuildMasks) {
  std::size_t baseline = PeakResidentBytes();
  GameData game;
  Stopwatch watch;
  LoadFailure failure = LoadGameFile(path, game);
  if (rebuildMasks) {
    for (auto& slot : game.sprites.slots) {
      if (slot) slot->resource.RebuildMasks(slot->resource.separateMasks, MaskSettings{});
    }
  }
  double wall = watch.WallSeconds();
  double cpu = watch.ProcessorSeconds();
  if (failure != LoadFailure::None) {
    std::fprintf(stderr, "bench_load: the game did not load\n");
    return 1;
  }
  std::printf("%.6f %.6f %zu %zu\n", wall, cpu, PeakResidentBytes(), baseline);
  return 0;
}

// Inflates every block with one zlib stream, block i into destination(i, size of block i's
// output when known). Records each block's inflated size; false when a block is damaged or
// does not fit.
template <typename Destination>
bool InflateEach(const std::vector<Bytes>& blocks, std::vector<std::size_t>& sizes,
                 Destination destination) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  sizes.resize(blocks.size());
  bool ok = true;
  for (std::size_t i = 0; i < blocks.size() && ok; ++i) {
    std::span<std::uint8_t> out = destination(i, sizes[i]);
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(blocks[i].data());
    z.avail_in = static_cast<uInt>(blocks[i].size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    ok = inflate(&z, Z_FINISH) == Z_STREAM_END;
    sizes[i] = z.total_out;
  }
  inflateEnd(&z);
  return ok;
}

// Two references: inflating into one warm buffer that every block reuses (zlib's own speed),
// and inflating each block into memory of its own, allocated as it comes (the least that a
// loader keeping every record must pay: fresh pages are costly on some virtual machines).
int RunInflate(const std::string& path) {
  CStream file;
  if (!file.LoadFromFile(path)) return 1;
  std::vector<Bytes> blocks = CollectCompressedBlocks(file);
  Bytes warm(std::size_t{64} << 20, 0);
  std::vector<std::size_t> sizes;
  auto intoWarm = [&](std::size_t, std::size_t) { return std::span<std::uint8_t>(warm); };
  // Untimed: learns each block's size and warms the code and the buffer.
  if (!InflateEach(blocks, sizes, intoWarm)) {
    std::fprintf(stderr, "bench_load: a block did not inflate into 64 MiB\n");
    return 1;
  }

  Stopwatch warmWatch;
  InflateEach(blocks, sizes, intoWarm);
  double warmWall = warmWatch.WallSeconds();
  double warmCpu = warmWatch.ProcessorSeconds();

  std::vector<std::unique_ptr<std::uint8_t[]>> kept(blocks.size());
  Stopwatch freshWatch;
  InflateEach(blocks, sizes, [&](std::size_t i, std::size_t size) {
    kept[i].reset(new std::uint8_t[size]);
    return std::span<std::uint8_t>(kept[i].get(), size);
  });
  double freshWall = freshWatch.WallSeconds();
  double freshCpu = freshWatch.ProcessorSeconds();
  std::printf("%.6f %.6f %.6f %.6f\n", warmWall, warmCpu, freshWall, freshCpu);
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
  bool images = false;
};

// Bytes of every sprite and background record of the game, as the load inflates them.
std::size_t ImageRecordBytes(const GameData& game) {
  std::size_t bytes = 0;
  for (const auto& slot : game.sprites.slots) {
    CStream record;
    WriteSpriteRecord(record, slot->resource);
    bytes += record.Size();
  }
  for (const auto& slot : game.backgrounds.slots) {
    CStream record;
    WriteBackgroundRecord(record, slot->resource);
    bytes += record.Size();
  }
  return bytes;
}

int RunComparison(const char* self, const Options& options) {
  std::filesystem::path path =
      options.keep.empty()
          ? std::filesystem::temp_directory_path() / ("vrun_bench_load_" + std::to_string(getpid()))
          : std::filesystem::path(options.keep);
  std::size_t inflatedBytes = 0;
  {
    GameData game;
    if (options.images) {
      std::printf("writing 2000 sprite frames of 64x64 and 200 backgrounds of 512x512...\n");
      std::fflush(stdout);
      game = LargeImageGame(2000, 64, 200, 512);
      inflatedBytes = ImageRecordBytes(game);
    } else {
      std::printf("writing %zu sprite records of %zu KiB...\n", options.slots, options.slotKiB);
      std::fflush(stdout);
      game = LargeGame(options.slots, options.slotKiB * 1024);
      for (const auto& slot : game.sounds.slots)
        inflatedBytes += slot->resource.data ? slot->resource.data->size() : 0;
    }
    std::mt19937 rng(1);
    if (!SaveGameFile(path.string(), game, rng)) {
      std::fprintf(stderr, "bench_load: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  double fileBytes = static_cast<double>(std::filesystem::file_size(path));
  std::printf("game file: %.1f MB, records %.1f MB when inflated\n", Megabytes(fileBytes),
              Megabytes(static_cast<double>(inflatedBytes)));
  std::printf("processor seconds per run:\n%-4s %8s %8s %8s %13s %11s %8s\n", "run", "load",
              "inflate", "fresh", "load/inflate", "load/fresh", "peak MB");

  Series loadWall, loadCpu, warmWall, warmCpu, freshWall, freshCpu, peaks, masksWall, masksCpu;
  for (int run = 1; run <= options.runs; ++run) {
    std::string loadOut = RunChild(self, "--load", path.string());
    std::string inflateOut = RunChild(self, "--inflate", path.string());
    double lw = 0, lc = 0, peak = 0, baseline = 0, ww = 0, wc = 0, fw = 0, fc = 0;
    if (std::sscanf(loadOut.c_str(), "%lf %lf %lf %lf", &lw, &lc, &peak, &baseline) != 4 ||
        std::sscanf(inflateOut.c_str(), "%lf %lf %lf %lf", &ww, &wc, &fw, &fc) != 4) {
      std::fprintf(stderr, "bench_load: a measuring run failed\n");
      if (options.keep.empty()) std::filesystem::remove(path);
      return 1;
    }
    loadWall.push_back(lw);
    loadCpu.push_back(lc);
    warmWall.push_back(ww);
    warmCpu.push_back(wc);
    freshWall.push_back(fw);
    freshCpu.push_back(fc);
    peaks.push_back(peak - baseline);
    if (options.images) {
      std::string masksOut = RunChild(self, "--load-masks", path.string());
      double mw = 0, mc = 0;
      if (std::sscanf(masksOut.c_str(), "%lf %lf", &mw, &mc) == 2) {
        masksWall.push_back(mw);
        masksCpu.push_back(mc);
      }
    }
    std::printf("%-4d %8.3f %8.3f %8.3f %13.2f %11.2f %8.1f\n", run, lc, wc, fc, lc / wc, lc / fc,
                Megabytes(peak - baseline));
  }
  if (options.keep.empty()) std::filesystem::remove(path);

  double peak = Median(peaks);
  std::printf(
      "medians (wall / cpu seconds): load %.3f / %.3f, zlib inflate alone %.3f / %.3f, "
      "into fresh memory %.3f / %.3f\n",
      Median(loadWall), Median(loadCpu), Median(warmWall), Median(warmCpu), Median(freshWall),
      Median(freshCpu));
  std::printf("load / inflate: %.2f wall, %.2f cpu (goal: at most %s)\n",
              Median(loadWall) / Median(warmWall), Median(loadCpu) / Median(warmCpu),
              options.images ? "1.3" : "1.2");
  if (!masksCpu.empty()) {
    std::printf(
        "load and every mask built anew / inflate: %.2f wall, %.2f cpu (goal: at most 1.3)\n",
        Median(masksWall) / Median(warmWall), Median(masksCpu) / Median(warmCpu));
  }
  std::printf("load / inflate into fresh memory: %.2f wall, %.2f cpu\n",
              Median(loadWall) / Median(freshWall), Median(loadCpu) / Median(freshCpu));
  std::printf("peak memory of the load / file size: %.2f (%.1f MB for a %.1f MB file)\n",
              peak / fileBytes, Megabytes(peak), Megabytes(fileBytes));
  return 0;
}

}  // namespace
}  // namespace vrun

int main(int argc, char** argv) {
  using namespace vrun;
  if (argc == 3 && std::strcmp(argv[1], "--load") == 0) return RunLoad(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], "--load-masks") == 0) return RunLoad(argv[2], true);
  if (argc == 3 && std::strcmp(argv[1], "--inflate") == 0) return RunInflate(argv[2]);
  Options options;
  // A flag without a value; the rest of the flags come in pairs.
  if (argc >= 2 && std::strcmp(argv[1], "--images") == 0) {
    options.images = true;
    --argc;
    ++argv;
  }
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
                 "       bench_load --images [--runs R] [--keep FILE]\n"
                 "       bench_load --load FILE | --load-masks FILE | --inflate FILE\n");
    return 2;
  }
  return RunComparison("/proc/self/exe", options);
}
