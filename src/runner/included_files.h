// IncludedFiles: the game's included files (CDataFile list), writing them out to the temporary
// folder, the working folder or a chosen folder, and removing at the end what was written.
//
// Names from game data never leave their folder, and only files that an export here created
// are ever removed: a file that was there before the game stays.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/data_file.h"

namespace vrun {

// Reports a problem the way built-in functions do; fatal ends the game after the step.
using ErrorReporter = std::function<void(const std::string& message, bool fatal)>;

class IncludedFiles {
 public:
  static constexpr std::string_view kSecureNameRefusal =
      "In secure mode you cannot export a data file to ";
  static constexpr std::string_view kSecureFolderRefusal =
      "In secure mode you cannot export a data file to an indicated directory.";
  static constexpr std::string_view kUnsafeNameRefusal =
      "Cannot export a data file outside its folder: ";

  // tempFolder is the run's temporary folder (empty when there is none); kind 1 exports fail
  // without it.
  IncludedFiles(std::vector<CDataFile> files, std::string tempFolder, bool secureMode,
                ErrorReporter reportError);
  ~IncludedFiles() = default;
  IncludedFiles(const IncludedFiles&) = delete;
  IncludedFiles& operator=(const IncludedFiles&) = delete;

  int Count() const { return static_cast<int>(files_.size()); }
  // Index of the first entry whose file name equals name exactly, or -1.
  int Find(std::string_view name) const;
  // Null outside 0..Count()-1.
  const CDataFile* Get(int index) const;

  // Writes one file out by its export kind. False without data, on a refusal, when the target
  // exists and overwrite is off, or when writing fails; true for kind 0.
  bool Export(int index);
  // Frees the contents (has data becomes false).
  void Discard(int index);
  // The start-up step: exports every file in stored order; results are ignored.
  bool ExportAll();
  // Deletes the exported file of one entry when it is to be removed at the end and an export
  // here created it.
  void Remove(int index);
  // At the end of the game: Remove for every entry.
  void RemoveAll();

 private:
  struct Exported {
    std::vector<std::string> createdPaths;  // absolute files that exports of this entry created
  };

  // The file-system path for file's export, or empty after reporting why there is none.
  std::string ExportTarget(const CDataFile& file);
  void ReportError(const std::string& message) const;

  std::vector<CDataFile> files_;
  std::vector<Exported> exported_;
  std::string tempFolder_;
  bool secureMode_;
  ErrorReporter reportError_;
};

}  // namespace vrun
