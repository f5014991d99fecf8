// The files of extension packages on disk: each package's folder inside the temporary
// folder, with its libraries and plain files written there at start. Names come from the
// game data, so only plain file and folder names are used; anything else is refused.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/extension_package.h"

namespace vrun {

inline constexpr std::string_view kUnsafeExtensionNameRefusal =
    "Cannot write an extension file outside its folder: ";

// A name that stays in its folder: not empty, not "." or "..", no "/", "\" or NUL.
bool IsSafeExtensionFileName(std::string_view name);

// The package's folder: the temporary folder, a separator and the folder name (the temporary
// folder itself when the folder name is empty). None without a temporary folder or when the
// folder name is not plain.
std::optional<std::string> ExtensionPackageFolder(std::string_view tempFolder,
                                                  const CExtensionPackage& package);

// Where the file lives inside its package's folder; none when either name is not plain.
std::optional<std::string> ExtensionFilePath(std::string_view tempFolder,
                                             const CExtensionPackage& package,
                                             const CExtensionFile& file);

// Creates each package's folder and writes its library (kind 1) and other (kind 4) files
// there under their file names. A name that is not plain is shown with
// kUnsafeExtensionNameRefusal and skipped; a file that cannot be written is skipped (its
// library then fails to load when its functions are defined). Nothing happens without a
// temporary folder.
void WriteExtensionFiles(const std::vector<CExtensionPackage>& packages,
                         std::string_view tempFolder,
                         const std::function<void(const std::string&)>& showMessage);

}  // namespace vrun
