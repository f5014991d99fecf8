/*
 * Opens a file once and accepts it only if fstat calls it a regular file, then clears O_NONBLOCK
 * so later reads block as usual. CRegularFile keeps the descriptor, the fstat size and the last
 * failure. ReadRegularFile checks the size limit before reading any byte. ReadRegularTextFile
 * wraps it.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/memory.h"

namespace vrun {

const char* FileReadFailureText(FileReadFailure failure) {
  switch (failure) {
    case FileReadFailure::None:
      return "no failure";
    case FileReadFailure::CannotOpen:
      return "cannot open";
    case FileReadFailure::NotARegularFile:
      return "not a regular file";
    case FileReadFailure::TooLarge:
      return "too large";
    case FileReadFailure::ReadFailed:
      return "read failed";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to FileReadFailure.
  return "cannot read";
}

CRegularFile::CRegularFile(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    failure_ = FileReadFailure::CannotOpen;
    return;
  }
  struct stat info {};
  // A negative size is refused along with folders, FIFOs and devices, so size_ can never wrap when
  // it is cast to unsigned.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    ::close(fd);
    failure_ = FileReadFailure::NotARegularFile;
    return;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // The type is checked before the flag is cleared, so reads block only on regular files. If
  // F_GETFL fails, the flags are left as they are.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(info.st_size);
}

CRegularFile::~CRegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::vector<std::uint8_t>> CRegularFile::ReadAll() {
  if (fd_ < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  ReserveLarge(bytes, static_cast<std::size_t>(size_));
  bytes.resize(static_cast<std::size_t>(size_));
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pread takes an explicit offset, so the loop does not depend on the file position. Short
    // reads continue the loop, and EINTR retries it.
    const ssize_t got =
        ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure_ = FileReadFailure::ReadFailed;
      return std::nullopt;
    }
    // End of file came before size_ because the file shrank. If size_ was 100 and the file now
    // holds 60 bytes, 60 bytes are returned and failure_ stays None.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path,
                                                         std::uint64_t maxBytes,
                                                         FileReadFailure* failure) {
  CRegularFile file(path);
  FileReadFailure result = file.Failure();
  std::optional<std::vector<std::uint8_t>> bytes;
  // A size equal to maxBytes is accepted. A file that never opened keeps the constructor's
  // CannotOpen or NotARegularFile.
  if (file.Open() && file.Size() > maxBytes) {
    result = FileReadFailure::TooLarge;
  } else if (file.Open()) {
    bytes = file.ReadAll();
    result = file.Failure();
  }
  if (failure != nullptr) *failure = result;
  return bytes;
}

std::optional<std::string> ReadRegularTextFile(const std::string& path, std::uint64_t maxBytes,
                                               FileReadFailure* failure) {
  std::optional<std::vector<std::uint8_t>> bytes = ReadRegularFile(path, maxBytes, failure);
  if (!bytes) return std::nullopt;
  // The bytes are copied unchanged: there is no encoding conversion, and zero bytes are kept.
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace vrun
