// Runs one of the built programs as a user would and collects what it printed.
#pragma once

#include <string>

namespace vrun::test {

struct ProgramResult {
  int exitStatus = -1;
  std::string standardOutput;
  std::string standardError;
};

// Runs the command line through the shell, headless environment included.
ProgramResult RunProgram(const std::string& commandLine);

// Quotes a path for the shell.
std::string Quote(const std::string& text);

}  // namespace vrun::test
