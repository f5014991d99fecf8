// File-system paths: turning names from game code (8-bit, backslashes, drive letters,
// case-insensitive) into Linux paths, and checking names from game data that must stay
// inside a folder. Also the few folders the runner itself needs (its executable's folder).
#pragma once

#include <string>
#include <string_view>

namespace vrun {

// "\" becomes "/" and a leading drive ("C:") is dropped, so "C:\a\b" is "/a/b" and "C:b" is "b".
// Works on engine strings; does not touch the file system or the encoding.
std::string NormalizeGamePath(std::string_view path);

// The path as given when it exists; otherwise each component that does not exist is looked up
// case-insensitively in its folder. Components with no match are kept as they are, so a new
// file in an existing folder of another case still lands in that folder.
std::string ResolveCaseInsensitive(const std::string& path);

// A path from game code, ready for the file system: normalized, converted to UTF-8 and
// resolved case-insensitively.
std::string GamePathToFileSystem(std::string_view gamePath);

// True when a name from game data can be used below a folder without leaving it: not empty,
// not absolute, no drive, no ".." component, no NUL byte. Both separators count.
bool IsSafeRelativeName(std::string_view name);

// folder + "/" + name, without doubling a separator; an empty folder gives the name.
std::string JoinPath(std::string_view folder, std::string_view name);

// Folder of the running executable (no trailing "/"); the current folder when unknown.
std::string ExecutableFolder();

// The current folder, or "." when it cannot be read.
std::string CurrentFolder();

// Creates path and any missing parent folders; true when it is a folder afterwards.
bool CreateFolderWithParents(const std::string& path);

// True when something (of any type, including a dangling symbolic link) has that name.
bool PathEntryExists(const std::string& path);

}  // namespace vrun
