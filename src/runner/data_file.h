// CDataFile: one included file packed into the game, with its stored record.
#pragma once

#include <cstdint>
#include <string>

#include "runner/stream.h"

namespace vrun {

inline constexpr std::int32_t kDataFileVersion = 800;

enum class ExportKind : std::int32_t {
  None = 0,
  TempFolder = 1,
  WorkingFolder = 2,
  ChosenFolder = 3
};

struct CDataFile {
  std::string fileName;
  std::string sourcePath;
  bool hasData = false;
  std::int32_t size = 0;
  bool dataIncluded = false;
  Bytes data;
  std::int32_t exportKind = 2;
  std::string folder;
  bool overwrite = false;
  bool freeAfterExport = true;
  bool removeAtEnd = true;

  bool operator==(const CDataFile&) const = default;
};

// Reads one record from its own (already inflated) stream. False on a wrong version.
bool ReadDataFile(CStream& stream, CDataFile& file);
void WriteDataFile(CStream& stream, const CDataFile& file);

}  // namespace vrun
