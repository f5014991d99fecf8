// Reading outside files: regular files only, never blocking on a FIFO, sizes from the file
// system.
#include "platform/file_read.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vrun {
namespace {

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adding the process id to the folder name keeps test processes that run at the same time from
    // sharing or removing each other's files.
    folder_ = fs::temp_directory_path() / ("vrun-file-read-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "folder");
    // "hello\nworld" is 11 bytes (5 + 1 + 5). Binary mode keeps the newline at one byte, so the
    // limits 11 and 10 below fall on either side of the size.
    std::ofstream(folder_ / "text.txt", std::ios::binary) << "hello\nworld";
    std::ofstream(folder_ / "empty.txt", std::ios::binary);
    // A failed mkfifo stops the test here, because the FIFO case below would have nothing to
    // check.
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(FileReadTest, OnlyRegularFilesAreRead) {
  struct Case {
    const char* name;
    std::uint64_t limit;
    std::optional<std::string> text;
    FileReadFailure failure;
  };
  // A limit equal to the size (11) is read, and one byte under it (10) is refused. An empty file
  // read with limit 0 gives an empty string, not nullopt.
  const Case cases[] = {
      {"text.txt", kAnyFileSize, "hello\nworld", FileReadFailure::None},
      {"text.txt", 11, "hello\nworld", FileReadFailure::None},
      {"text.txt", 10, std::nullopt, FileReadFailure::TooLarge},
      {"empty.txt", 0, "", FileReadFailure::None},
      {"missing.txt", kAnyFileSize, std::nullopt, FileReadFailure::CannotOpen},
      {"folder", kAnyFileSize, std::nullopt, FileReadFailure::NotARegularFile},
      // Opened without a writer: refused at once instead of waiting for one.
      {"fifo", kAnyFileSize, std::nullopt, FileReadFailure::NotARegularFile},
  };
  for (const Case& c : cases) {
    // Starting from a value no case expects shows that the call always writes the failure, None
    // included.
    FileReadFailure failure = FileReadFailure::ReadFailed;
    EXPECT_EQ(ReadRegularTextFile(Path(c.name), c.limit, &failure), c.text) << c.name;
    EXPECT_EQ(failure, c.failure) << c.name;
  }
  EXPECT_STREQ(FileReadFailureText(FileReadFailure::NotARegularFile), "not a regular file");
}

TEST_F(FileReadTest, AnOpenFileKnowsItsSizeFromTheFileSystem) {
  CRegularFile file(Path("text.txt"));
  ASSERT_TRUE(file.Open());
  EXPECT_EQ(file.Size(), 11u);
  const auto bytes = file.ReadAll();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 11u);

  CRegularFile folder(Path("folder"));
  // A folder fails at Open, and ReadAll after a failed Open gives nothing.
  EXPECT_FALSE(folder.Open());
  EXPECT_EQ(folder.Failure(), FileReadFailure::NotARegularFile);
  EXPECT_FALSE(folder.ReadAll().has_value());
}

}  // namespace
}  // namespace vrun
