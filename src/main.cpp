// vrun: runs a game file, or the game data appended to this executable.
#include "app/command_line.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  int status = 0;
  std::optional<vrun::RunOptions> options = vrun::ParseCommandLine(argc, argv, status);
  if (!options) return status;
  return vrun::RunGame(*options);
}
