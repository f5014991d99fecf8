// Parsing the vrun command line with CLI11.
#include "app/command_line.h"

#include <CLI/CLI.hpp>

namespace vrun {

namespace {

// Splits the text at its first colon into a step and a file: "120:shot.png" gives step 120 and
// file "shot.png".
bool ParseScreenshot(const std::string& text, ScreenshotRequest& request) {
  std::size_t colon = text.find(':');
  // Refuses text without a colon, with an empty step part (":a.png") or with an empty file part
  // ("5:").
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  try {
    std::size_t used = 0;
    // std::stoll may stop before the colon, so `used` must reach it: "12x:f" parses 12 with used
    // 2, not 3, and is refused, as is any negative step.
    long long step = std::stoll(text.substr(0, colon), &used);
    if (used != colon || step < 0) return false;
    request.step = step;
  } catch (const std::exception&) {
    return false;
  }
  // Later colons stay in the file name: "3:a:b" gives the file "a:b".
  request.file = text.substr(colon + 1);
  return true;
}

}  // namespace

std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int& exitStatus) {
  RunOptions options;
  CLI::App app{"vrun: runs a game file, or the game data appended to this program"};
  app.add_option("GAME", options.gamePath,
                 "a game file; without it, the game data appended to this program");
  app.add_flag("--headless", options.headless,
               "no window and no sound device; a virtual clock that never sleeps");
  // Frames and seed are parsed into locals, and the option counts below decide whether the
  // optional fields get a value at all.
  std::int64_t frames = 0;
  auto* framesOption =
      app.add_option("--frames", frames, "end the game after N steps")->check(CLI::PositiveNumber);
  std::vector<std::string> screenshots;
  app.add_option("--screenshot", screenshots, "save the frame presented after step N (N:FILE)")
      ->allow_extra_args(false);
  app.add_option("--input", options.inputFile, "scripted input file");
  app.add_option("--record", options.recordFile, "write the player's input to FILE");
  std::uint32_t seed = 0;
  auto* seedOption = app.add_option("--seed", seed, "start the random generator from N");
  app.add_option("--eval", options.evalFile, "compile FILE as one program and run it, then exit");
  app.add_flag("--trace-events", options.traceEvents, "print one line per event performed");
  app.add_option("--audio-out", options.audioOut, "also write what the mixer plays to FILE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the help or the error and returns CLI11's code: zero for --help, while any
    // other code becomes 2.
    exitStatus = app.exit(error) == 0 ? 0 : 2;
    return std::nullopt;
  }
  // An option that was not given leaves its optional empty rather than set to zero.
  if (framesOption->count() > 0) options.frames = frames;
  if (seedOption->count() > 0) options.seed = seed;
  // Screenshot texts are checked only after CLI11 accepts the line; the first bad one ends the
  // parse with status 2.
  for (const std::string& text : screenshots) {
    ScreenshotRequest request;
    if (!ParseScreenshot(text, request)) {
      std::fprintf(stderr, "--screenshot: expected N:FILE, got \"%s\"\n", text.c_str());
      exitStatus = 2;
      return std::nullopt;
    }
    options.screenshots.push_back(request);
  }
  exitStatus = 0;
  return options;
}

}  // namespace vrun
