// The vrun command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vrun {

struct ScreenshotRequest {
  std::int64_t step = 0;
  std::string file;
};

struct RunOptions {
  std::string gamePath;  // empty: the data appended to this executable
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::vector<ScreenshotRequest> screenshots;
  std::string inputFile;
  std::string recordFile;
  std::optional<std::uint32_t> seed;
  std::string evalFile;
  bool traceEvents = false;
  std::string audioOut;
};

// Parses the arguments. On a wrong command line (or --help) it prints the reason or the help
// and returns the exit status to end with: 2 for a wrong line, 0 for --help.
std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int& exitStatus);

}  // namespace vrun
