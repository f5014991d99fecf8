// --eval: compiles a file's text as one program and runs it the way library initialization
// code runs, in an empty game with default settings, on a temporary instance.
#pragma once

#include <string>

namespace vrun {

// Returns the exit status: 1 when the file cannot be read or does not compile, else 0.
int RunEval(const std::string& path);

}  // namespace vrun
