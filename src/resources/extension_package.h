// Extension packages as stored in the game data: packages of files, each with its functions
// and constants, and the scrambled block with the files' contents.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/stream.h"

namespace vrun {

inline constexpr std::int32_t kExtensionVersion = 700;

enum class ExtensionFileKind : std::int32_t { Library = 1, Script = 2, ActionEntry = 3, Other = 4 };

struct CExtensionFunction {
  std::string name;
  std::string externalName;
  std::int32_t callingConvention = 0;  // 12 is C call; anything else standard call
  std::int32_t id = 0;
  std::int32_t argumentCount = -1;  // -1: any number
  std::array<std::int32_t, 17> argumentTypes{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  std::int32_t resultType = 2;  // 1 string, 2 real
  std::string code;             // script-file functions: their section's text
  bool operator==(const CExtensionFunction&) const = default;
};

struct CExtensionConstant {
  std::string name;
  std::string value;
  bool operator==(const CExtensionConstant&) const = default;
};

struct CExtensionFile {
  std::string fileName;
  std::int32_t kind = 4;
  std::string initFunction;
  std::string finalFunction;
  std::vector<CExtensionFunction> functions;
  std::vector<CExtensionConstant> constants;
  Bytes contents;  // the file's bytes; kind 3 has none
  bool operator==(const CExtensionFile&) const = default;
};

struct CExtensionPackage {
  std::string name;
  std::string folderName;
  std::vector<CExtensionFile> files;
  std::int32_t seed = 0;  // of the scrambled file data
  bool operator==(const CExtensionPackage&) const = default;
};

// Function ids index the prepared function tables, so ids from the data are bounded: a
// package with an id outside 0..kMaxExtensionFunctionId is damaged data.
inline constexpr std::int32_t kMaxExtensionFunctionId = 99999;

// The fewest bytes a stored package record can take: version, name, folder, file count and
// the file data block with its seed.
inline constexpr std::size_t kMinExtensionPackage = 24;

// Reads one package record (version 700 checks on every level) and tidies its function
// records. False when a version or a function id is wrong; damaged data throws StreamError.
// The files' contents stay in memory: writing them out is left to the program.
bool ReadExtensionPackage(CStream& stream, CExtensionPackage& package);
void WriteExtensionPackage(CStream& stream, const CExtensionPackage& package);

// The byte permutation of the file data, derived from the seed; entry 0 never moves.
std::array<std::uint8_t, 256> ExtensionPermutation(std::int32_t seed);

// Cuts a script file into "#define" sections and gives each function whose external name
// matches a section that section's text.
void SplitScriptSections(CExtensionFile& file);

}  // namespace vrun
