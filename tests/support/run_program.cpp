// Running built programs from tests.
#include "support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace vrun::test {

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramResult RunProgram(const std::string& commandLine) {
  static int counter = 0;
  std::string base =
      "/tmp/vrun-test-run-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  std::string out = base + ".out";
  std::string err = base + ".err";
  // The programs draw through the system's OpenGL driver, which is unloaded at exit with blocks
  // still held and no frames left to name them by; leak checking stays on in the test process,
  // which runs the same code, and is off in the programs it starts.
  std::string full =
      "export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"; " +
      commandLine + " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
  int status = std::system(full.c_str());
  ProgramResult result;
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.standardOutput = ReadWhole(out);
  result.standardError = ReadWhole(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return result;
}

}  // namespace vrun::test
