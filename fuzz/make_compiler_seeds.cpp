// Writes the compiler fuzz target's seeds from the script cases: every code and script section
// of tests/scripts/*.txt becomes one seed, as a program (first byte 1). Constant value texts
// become expression seeds (first byte 0).
// Usage: fuzz_compiler_seeds CASES_DIR OUTDIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void WriteSeed(const fs::path& folder, int& count, char kind, const std::string& text) {
  std::ofstream out(folder / ("seed-" + std::to_string(count++)), std::ios::binary);
  out << kind << text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_compiler_seeds CASES_DIR OUTDIR\n");
    return 2;
  }
  const fs::path out = argv[2];
  fs::create_directories(out);
  int count = 0;
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::string code;
    bool inCode = false;
    const auto flush = [&] {
      if (inCode && !code.empty()) WriteSeed(out, count, '\1', code);
      code.clear();
      inCode = false;
    };
    while (std::getline(in, line)) {
      if (line.rfind("@@ ", 0) == 0) {
        flush();
        inCode = line.rfind("@@ code", 0) == 0 || line.rfind("@@ script", 0) == 0;
        if (line.rfind("@@ constant", 0) == 0) {
          const auto equals = line.find('=');
          if (equals != std::string::npos) WriteSeed(out, count, '\0', line.substr(equals + 1));
        }
        continue;
      }
      // Games store code with CR LF line ends.
      if (inCode) code += (code.empty() ? "" : "\r\n") + line;
    }
    flush();
  }
  std::printf("%d seeds\n", count);
  return count > 0 ? 0 : 1;
}
