// Reading and writing extension package records and their scrambled file data.
#include "resources/extension_package.h"

#include <map>
#include <numeric>

namespace vrun {

namespace {

// Reads and writes extension packages. A package is a header, a list of files with their functions
// and constants, and one data block that holds each file's compressed contents. The data block is
// scrambled byte by byte with a permutation derived from its seed. The reader inverts that
// permutation before reading the files' blocks, and the writer applies it after writing them.
// Files of the action entry kind have no block, and both sides skip them in the same order. Script
// files are then split into named sections that become their functions' code.
std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The fewest bytes a stored record can take.
constexpr std::size_t kMinFunction = 4 * 5 + 4 * 2 + 4 * 17 + 4;
constexpr std::size_t kMinFile = 4 * 7;
constexpr std::size_t kMinConstant = 4 * 3;

bool ReadFunction(CStream& stream, CExtensionFunction& function) {
  if (stream.ReadInteger() != kExtensionVersion) return false;
  function.name = stream.ReadString();
  function.externalName = stream.ReadString();
  function.callingConvention = stream.ReadInteger();
  function.id = stream.ReadInteger();
  function.argumentCount = stream.ReadInteger();
  for (auto& type : function.argumentTypes)
    type = stream.ReadInteger();
  function.resultType = stream.ReadInteger();
  // Any result type other than 1 or 2 is stored as 2.
  if (function.resultType != 1 && function.resultType != 2) function.resultType = 2;
  return true;
}

bool ReadFile(CStream& stream, CExtensionFile& file) {
  if (stream.ReadInteger() != kExtensionVersion) return false;
  file.fileName = stream.ReadString();
  file.kind = stream.ReadInteger();
  file.initFunction = stream.ReadString();
  file.finalFunction = stream.ReadString();
  // Functions and then constants are read in the order the writer emits them. Each kMin value
  // passed to ReadItems is the smallest byte size of one record.
  if (!ReadItems(stream, kMinFunction, file.functions, ReadFunction)) return false;
  return ReadItems(stream, kMinConstant, file.constants,
                   [](CStream& s, CExtensionConstant& constant) {
                     if (s.ReadInteger() != kExtensionVersion) return false;
                     constant.name = s.ReadString();
                     constant.value = s.ReadString();
                     return true;
                   });
}

// The byte directly after the seed is left as it is, as the stored data expects.
constexpr std::size_t kScrambleStart = 5;

}  // namespace

constexpr std::uint32_t kPermutationRounds = 1000;

std::array<std::uint8_t, 256> ExtensionPermutation(std::int32_t seed) {
  std::array<std::uint8_t, 256> permutation;
  std::iota(permutation.begin(), permutation.end(), 0);
  std::uint32_t s = static_cast<std::uint32_t>(seed);
  // a lies in 6..255 and b is the seed divided by 250. A seed of 0 gives a = 6 and b = 0, so round
  // 1 swaps entries 7 and 8.
  std::uint32_t a = s % 250 + 6;
  std::uint32_t b = s / 250;
  for (std::uint32_t round = 1; round <= kPermutationRounds; ++round) {
    // position stays in 1..254, so only entries 1..255 move and entry 0 always maps to itself. a *
    // round + b stays inside 32 bits even for the largest seed.
    std::uint32_t position = (a * round + b) % 254 + 1;
    std::swap(permutation[position], permutation[position + 1]);
  }
  return permutation;
}

bool ReadExtensionPackage(CStream& stream, CExtensionPackage& package) {
  package = CExtensionPackage();
  if (stream.ReadInteger() != kExtensionVersion) return false;
  package.name = stream.ReadString();
  package.folderName = stream.ReadString();
  if (!ReadItems(stream, kMinFile, package.files, ReadFile)) return false;
  for (auto& file : package.files) {
    for (auto& function : file.functions) {
      if (function.id < 0 || function.id > kMaxExtensionFunctionId) return false;
      function.name = Trim(function.name);
      function.externalName = Trim(function.externalName);
      // An empty external name falls back to the trimmed name, and that name is what
      // SplitScriptSections looks up.
      if (function.externalName.empty()) function.externalName = function.name;
      // More than four arguments set every argument type to 2.
      if (function.argumentCount > 4) function.argumentTypes.fill(2);
    }
  }

  CStream data = stream.ReadSubStream();
  package.seed = data.ReadInteger();
  if (data.Size() > kScrambleStart) {
    std::array<std::uint8_t, 256> permutation = ExtensionPermutation(package.seed);
    std::array<std::uint8_t, 256> inverse;
    // If the writer maps byte v to permutation[v], then inverse[permutation[v]] = v restores it.
    for (int i = 0; i < 256; ++i)
      inverse[permutation[i]] = static_cast<std::uint8_t>(i);
    for (std::size_t i = kScrambleStart; i < data.Size(); ++i) {
      // Bytes are unscrambled in place from kScrambleStart on, because the seed and the byte after
      // it were never scrambled.
      data.Data()[i] = inverse[data.Data()[i]];
    }
  }
  for (auto& file : package.files) {
    if (file.kind == static_cast<std::int32_t>(ExtensionFileKind::ActionEntry)) continue;
    // Blocks are taken in file order, skipping action entries, which is the order the writer
    // stored them in.
    file.contents = data.ReadCompressedSubStream().TakeContent();
    if (file.kind == static_cast<std::int32_t>(ExtensionFileKind::Script))
      SplitScriptSections(file);
  }
  return true;
}

void WriteExtensionPackage(CStream& stream, const CExtensionPackage& package) {
  stream.WriteInteger(kExtensionVersion);
  stream.WriteString(package.name);
  stream.WriteString(package.folderName);
  stream.WriteInteger(static_cast<std::int32_t>(package.files.size()));
  for (const auto& file : package.files) {
    stream.WriteInteger(kExtensionVersion);
    stream.WriteString(file.fileName);
    stream.WriteInteger(file.kind);
    stream.WriteString(file.initFunction);
    stream.WriteString(file.finalFunction);
    stream.WriteInteger(static_cast<std::int32_t>(file.functions.size()));
    for (const auto& function : file.functions) {
      stream.WriteInteger(kExtensionVersion);
      stream.WriteString(function.name);
      stream.WriteString(function.externalName);
      stream.WriteInteger(function.callingConvention);
      stream.WriteInteger(function.id);
      stream.WriteInteger(function.argumentCount);
      for (auto type : function.argumentTypes)
        stream.WriteInteger(type);
      stream.WriteInteger(function.resultType);
    }
    stream.WriteInteger(static_cast<std::int32_t>(file.constants.size()));
    for (const auto& constant : file.constants) {
      stream.WriteInteger(kExtensionVersion);
      stream.WriteString(constant.name);
      stream.WriteString(constant.value);
    }
  }

  CStream data;
  data.WriteInteger(package.seed);
  for (const auto& file : package.files) {
    if (file.kind == static_cast<std::int32_t>(ExtensionFileKind::ActionEntry)) continue;
    data.WriteCompressedSubStream(file.contents);
  }
  // Scrambling runs only after every block is written, over the whole data block from
  // kScrambleStart on.
  std::array<std::uint8_t, 256> permutation = ExtensionPermutation(package.seed);
  for (std::size_t i = kScrambleStart; i < data.Size(); ++i)
    data.Data()[i] = permutation[data.Data()[i]];
  stream.WriteSubStream(data.Content());
}

void SplitScriptSections(CExtensionFile& file) {
  // Each section once, by name; a later section of the same name wins.
  std::map<std::string, std::string, std::less<>> sections;
  // Lines before the first #define belong to no section and are dropped.
  std::string* section = nullptr;
  bool firstLine = true;
  std::string line;
  auto endLine = [&] {
    if (line.rfind("#define", 0) == 0) {
      // std::map keeps node addresses on later inserts, so this pointer stays valid. A repeated
      // name clears the earlier section.
      section = &sections[Trim(line.substr(7))];
      section->clear();
      firstLine = true;
    } else if (section != nullptr) {
      if (!firstLine) *section += "\r\n";
      *section += line;
      firstLine = false;
    }
    line.clear();
  };
  // Only \r ends a line and every \n is dropped, so text split by a bare \n runs together into one
  // line.
  for (std::uint8_t byte : file.contents) {
    if (byte == '\r') {
      endLine();
    } else if (byte != '\n') {
      line.push_back(static_cast<char>(byte));
    }
  }
  // Flushes a last line that has no trailing \r.
  endLine();

  // Many functions may share one section, but not so many that the copies dwarf the file:
  // that is damaged data, not a package.
  std::size_t budget = file.contents.size() * 16 + (std::size_t{1} << 20);
  for (auto& function : file.functions) {
    auto found = sections.find(function.externalName);
    function.code = found == sections.end() ? std::string() : found->second;
    // The check comes before the subtraction, so the unsigned budget never wraps.
    if (function.code.size() > budget) throw StreamError("script sections copied too often");
    budget -= function.code.size();
  }
}

}  // namespace vrun
