// Reading files that come from outside the program (game files, saved games, project files,
// pictures, sounds, texts): only regular files are read. A file is opened without blocking,
// so that a FIFO or a device never holds the reader, and its size comes from the file system,
// never from seeking (a folder "seeks" to a size it does not have).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vrun {

enum class FileReadFailure {
  None,
  CannotOpen,       // missing, no permission, or any other refusal to open
  NotARegularFile,  // a folder, a FIFO, a device or a socket
  TooLarge,         // larger than the reader accepts
  ReadFailed,       // opened, but reading failed
};

// A few words for a failure, to follow a file name in a message: "not a regular file".
const char* FileReadFailureText(FileReadFailure failure);

inline constexpr std::uint64_t kAnyFileSize = std::numeric_limits<std::uint64_t>::max();

// A regular file open for reading (blocking reads), closed with the object.
class CRegularFile {
 public:
  // Opens `path`; on failure Open() is false and Failure() says why.
  explicit CRegularFile(const std::string& path);
  ~CRegularFile();
  CRegularFile(const CRegularFile&) = delete;
  CRegularFile& operator=(const CRegularFile&) = delete;

  bool Open() const { return fd_ >= 0; }
  FileReadFailure Failure() const { return failure_; }
  int Descriptor() const { return fd_; }
  // The size the file system gives for the open file.
  std::uint64_t Size() const { return size_; }
  // Reads up to Size() bytes from the start; fewer when the file shrank meanwhile.
  std::optional<std::vector<std::uint8_t>> ReadAll();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  FileReadFailure failure_ = FileReadFailure::None;
};

// The whole of a regular file of at most `maxBytes` bytes; none (and `failure` set when given)
// otherwise.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path,
                                                         std::uint64_t maxBytes = kAnyFileSize,
                                                         FileReadFailure* failure = nullptr);

// The same as text.
std::optional<std::string> ReadRegularTextFile(const std::string& path,
                                               std::uint64_t maxBytes = kAnyFileSize,
                                               FileReadFailure* failure = nullptr);

}  // namespace vrun
