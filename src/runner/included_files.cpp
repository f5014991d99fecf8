// Exporting and removing included files. Targets are formed only from names that stay inside
// their folder, and every file an export creates is remembered: removal at the end deletes
// those and nothing else.
#include "runner/included_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace vrun {
namespace {

// Any slash or backslash counts, so in secure mode a name such as "data/a.txt" is refused by
// Export and skipped by Remove alike.
bool HasSeparator(std::string_view name) {
  return name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos;
}

// Swapping with an empty vector gives back the capacity, which clear() would keep; with hasData
// false, any later Export of this entry returns false.
void FreeContents(CDataFile& file) {
  Bytes().swap(file.data);
  file.hasData = false;
}

// Created and CreatedButFailed both mean the file did not exist before the open, which is what
// lets Export record it for removal; Written means an existing file was truncated and rewritten,
// and is never recorded.
enum class WriteResult { Written, Created, Failed, CreatedButFailed };

// Writes data to target. Without overwrite the file must not exist (checked by the create
// itself, so nothing can slip in between); a symbolic link at the target is never written
// through.
WriteResult WriteFile(const std::string& target, const Bytes& data, bool overwrite) {
  // Whether the file exists picks the open mode: O_TRUNC for a file that is there, O_EXCL for a
  // new one, so anything that appears after this check makes the exclusive create fail instead of
  // being truncated.
  const bool existed = PathEntryExists(target);
  if (existed && !overwrite) return WriteResult::Failed;
  // O_NOFOLLOW makes the open fail when the final component is a symbolic link; the 0666 mode is
  // still reduced by the process umask.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (existed ? O_TRUNC : O_EXCL);
  const int fd = open(target.c_str(), flags, 0666);
  if (fd < 0) return WriteResult::Failed;
  std::size_t written = 0;
  bool ok = true;
  while (written < data.size()) {
    const ssize_t n = write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write is treated as a failure, so the loop cannot spin forever on a descriptor
    // that accepts nothing.
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // close runs even after a failed write, so the descriptor is always released, and an error from
  // close alone also fails the write.
  ok = close(fd) == 0 && ok;
  if (existed) return ok ? WriteResult::Written : WriteResult::Failed;
  return ok ? WriteResult::Created : WriteResult::CreatedButFailed;
}

}  // namespace

// exported_ gets one slot per entry, so the same index addresses both vectors for the object's
// whole life.
IncludedFiles::IncludedFiles(std::vector<CDataFile> files, std::string tempFolder, bool secureMode,
                             ErrorReporter reportError)
    : files_(std::move(files)),
      exported_(files_.size()),
      tempFolder_(std::move(tempFolder)),
      secureMode_(secureMode),
      reportError_(std::move(reportError)) {}

// Linear search returning the first match, so among duplicate names only the earliest entry can be
// found by name.
int IncludedFiles::Find(std::string_view name) const {
  const auto it = std::find_if(files_.begin(), files_.end(),
                               [&](const CDataFile& file) { return file.fileName == name; });
  return it == files_.end() ? -1 : static_cast<int>(it - files_.begin());
}

const CDataFile* IncludedFiles::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &files_[static_cast<std::size_t>(index)];
}

bool IncludedFiles::Export(int index) {
  if (index < 0 || index >= Count()) return false;
  CDataFile& file = files_[static_cast<std::size_t>(index)];
  if (!file.hasData) return false;
  // A kind of None returns before freeAfterExport is applied, so its contents stay loaded.
  if (file.exportKind == static_cast<std::int32_t>(ExportKind::None)) return true;
  // This refusal also returns before the contents are freed; only the steps after it honour
  // freeAfterExport.
  if (secureMode_ && HasSeparator(file.fileName)) {
    ReportError(std::string(kSecureNameRefusal) + file.fileName);
    return false;
  }
  bool result = false;
  const std::string target = ExportTarget(file);
  if (!target.empty()) {
    const WriteResult written = WriteFile(target, file.data, file.overwrite);
    if (written == WriteResult::Created || written == WriteResult::CreatedButFailed) {
      // A partly written new file is still ours to remove at the end.
      auto& paths = exported_[static_cast<std::size_t>(index)].createdPaths;
      // The path is recorded once even if repeated exports of the entry create it again after it
      // was deleted.
      if (std::find(paths.begin(), paths.end(), target) == paths.end()) paths.push_back(target);
    }
    // CreatedButFailed returns false, yet its path is recorded above and will be removed.
    result = written == WriteResult::Written || written == WriteResult::Created;
  }
  // Freed whatever the outcome, including an empty target or a failed write.
  if (file.freeAfterExport) FreeContents(file);
  return result;
}

std::string IncludedFiles::ExportTarget(const CDataFile& file) {
  const auto kind = static_cast<ExportKind>(file.exportKind);
  // Kind values outside these three produce no target and no report.
  if (kind != ExportKind::TempFolder && kind != ExportKind::WorkingFolder &&
      kind != ExportKind::ChosenFolder) {
    return "";
  }
  if (kind == ExportKind::ChosenFolder && secureMode_) {
    ReportError(std::string(kSecureFolderRefusal));
    return "";
  }
  // Checked before any folder is created, so a refused name never leaves new folders behind.
  if (!IsSafeRelativeName(file.fileName)) {
    ReportError(std::string(kUnsafeNameRefusal) + file.fileName);
    return "";
  }
  std::string folder;
  switch (kind) {
    case ExportKind::TempFolder:
      folder = tempFolder_;
      // With no temporary folder there is no target and nothing is reported.
      if (folder.empty()) return "";
      break;
    case ExportKind::WorkingFolder:
      folder = CurrentFolder();
      break;
    default: {
      // A chosen folder that starts with '/' is used as it is; the folder is created, with its
      // parents, only after the name has passed the check above.
      const std::string chosen = GamePathToFileSystem(file.folder);
      // A relative chosen folder is below the working folder; an empty one is that folder.
      folder = chosen.empty()          ? CurrentFolder()
               : chosen.front() == '/' ? chosen
                                       : JoinPath(CurrentFolder(), chosen);
      if (!CreateFolderWithParents(folder)) return "";
      break;
    }
  }
  return ResolveCaseInsensitive(JoinPath(folder, Cp1252ToUtf8(NormalizeGamePath(file.fileName))));
}

// Only the contents are freed; paths already created stay recorded, so Remove can still delete
// them.
void IncludedFiles::Discard(int index) {
  if (index < 0 || index >= Count()) return;
  CDataFile& file = files_[static_cast<std::size_t>(index)];
  if (file.hasData) FreeContents(file);
}

// Export reports its own refusals, so the result here is always true.
bool IncludedFiles::ExportAll() {
  for (int i = 0; i < Count(); ++i)
    Export(i);
  return true;
}

// Each early return matches a case in which Export could not have created a file, so only recorded
// paths are ever deleted.
void IncludedFiles::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  const CDataFile& file = files_[static_cast<std::size_t>(index)];
  if (!file.removeAtEnd) return;
  if (secureMode_ && HasSeparator(file.fileName)) return;
  const auto kind = static_cast<ExportKind>(file.exportKind);
  if (kind == ExportKind::None) return;
  if (kind == ExportKind::ChosenFolder && secureMode_) return;
  auto& paths = exported_[static_cast<std::size_t>(index)].createdPaths;
  // unlink removes a link itself, never what it points to.
  for (const std::string& path : paths)
    unlink(path.c_str());
  // Cleared even when an unlink fails, so a second Remove for this entry does nothing.
  paths.clear();
}

void IncludedFiles::RemoveAll() {
  for (int i = 0; i < Count(); ++i)
    Remove(i);
}

// With no reporter set, messages are dropped; they are never fatal.
void IncludedFiles::ReportError(const std::string& message) const {
  if (reportError_) reportError_(message, false);
}

}  // namespace vrun
