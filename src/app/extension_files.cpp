// Writing extension package files into the temporary folder.
#include "app/extension_files.h"

#include <fstream>

#include "platform/paths.h"

namespace vrun {

namespace {

// Only library and other files go to disk; files of any other kind are passed over without a
// message.
bool WrittenToDisk(const CExtensionFile& file) {
  return file.kind == static_cast<std::int32_t>(ExtensionFileKind::Library) ||
         file.kind == static_cast<std::int32_t>(ExtensionFileKind::Other);
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  // An existing file is truncated; opening and writing are not checked here, so a file that cannot
  // be written is passed over silently.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

bool IsSafeExtensionFileName(std::string_view name) {
  // The set is built with length 3 so that the NUL byte is part of it. "lib.so" passes, while
  // "../x" and "a\\b" are refused for their separators.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> ExtensionPackageFolder(std::string_view tempFolder,
                                                  const CExtensionPackage& package) {
  // Without a temporary folder there is no place for any package.
  if (tempFolder.empty()) return std::nullopt;
  // An empty folder name puts the package's files straight into the temporary folder.
  if (package.folderName.empty()) return std::string(tempFolder);
  if (!IsSafeExtensionFileName(package.folderName)) return std::nullopt;
  return JoinPath(tempFolder, package.folderName);
}

std::optional<std::string> ExtensionFilePath(std::string_view tempFolder,
                                             const CExtensionPackage& package,
                                             const CExtensionFile& file) {
  std::optional<std::string> folder = ExtensionPackageFolder(tempFolder, package);
  // Both the folder name and the file name must be plain, or there is no path.
  if (!folder || !IsSafeExtensionFileName(file.fileName)) return std::nullopt;
  return JoinPath(*folder, file.fileName);
}

void WriteExtensionFiles(const std::vector<CExtensionPackage>& packages,
                         std::string_view tempFolder,
                         const std::function<void(const std::string&)>& showMessage) {
  // Without a temporary folder nothing is written and nothing is shown.
  if (tempFolder.empty()) return;
  for (const CExtensionPackage& package : packages) {
    std::optional<std::string> folder = ExtensionPackageFolder(tempFolder, package);
    if (!folder) {
      showMessage(std::string(kUnsafeExtensionNameRefusal) + package.folderName);
      continue;
    }
    // A folder that cannot be created skips its whole package, with no message.
    if (!CreateFolderWithParents(*folder)) continue;
    for (const CExtensionFile& file : package.files) {
      // The kind is checked first, so an unsafe name on a file that is not written is never
      // reported.
      if (!WrittenToDisk(file)) continue;
      if (!IsSafeExtensionFileName(file.fileName)) {
        showMessage(std::string(kUnsafeExtensionNameRefusal) + file.fileName);
        continue;
      }
      WriteBytes(JoinPath(*folder, file.fileName), file.contents);
    }
  }
}

}  // namespace vrun
