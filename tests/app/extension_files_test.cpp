// Extension package files on disk: libraries and other files written into the package's
// folder, nothing else written, and names that would leave the folder refused.
#include "app/extension_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vrun {
namespace {

namespace fs = std::filesystem;

// Each test gets its own new folder under the system temporary directory, with "temp" inside it
// standing in as the game's temporary folder. TearDown removes the whole folder and ignores any
// errors.
class ExtensionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vrun-ext-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern then holds the created folder's
    // path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    temp_ = root_ / "temp";
    fs::create_directory(temp_);
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(root_, error);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Every entry below the root, relative to it.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      entries.push_back(fs::relative(entry.path(), root_).string());
    // The entries are sorted so that the comparison does not depend on the directory iteration
    // order.
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  fs::path root_;
  fs::path temp_;
};

// The contents come from a string_view, so a std::string with an explicit length keeps its
// embedded zero bytes.
CExtensionFile File(std::string name, std::int32_t kind, std::string_view contents) {
  CExtensionFile file;
  file.fileName = std::move(name);
  file.kind = kind;
  file.contents.assign(contents.begin(), contents.end());
  return file;
}

TEST_F(ExtensionFiles, LibrariesAndOtherFilesAreWrittenIntoThePackageFolder) {
  CExtensionPackage package;
  package.folderName = "pack1";
  package.files = {File("lib.so", 1, "LIB"), File("code.txt", 2, "#define f"),
                   File("action", 3, ""), File("data.bin", 4, std::string("a\0b", 3)),
                   File("odd", 9, "?")};
  CExtensionPackage plain;  // no folder name: its files go straight into the temporary folder
  plain.files = {File("top.dat", 4, "top")};
  std::vector<std::string> shown;
  WriteExtensionFiles({package, plain}, temp_.string(),
                      [&](const std::string& message) { shown.push_back(message); });
  EXPECT_TRUE(shown.empty());
  // Only the kind 1 and kind 4 files appear on disk. The files of kinds 2, 3 and 9 are not
  // written, and no message is shown for them.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"temp", "temp/pack1", "temp/pack1/data.bin",
                                                 "temp/pack1/lib.so", "temp/top.dat"}));
  EXPECT_EQ(Read(temp_ / "pack1" / "lib.so"), "LIB");
  // The zero byte in the middle survives the write.
  EXPECT_EQ(Read(temp_ / "pack1" / "data.bin"), std::string("a\0b", 3));
  EXPECT_EQ(ExtensionFilePath(temp_.string(), package, package.files[0]),
            (temp_ / "pack1" / "lib.so").string());
  // With no temporary folder there is no path at all.
  EXPECT_EQ(ExtensionFilePath("", package, package.files[0]), std::nullopt);
}

TEST_F(ExtensionFiles, NamesThatLeaveTheFolderAreRefused) {
  // The names cover parent and dot references, an empty name, either kind of separator, and an
  // absolute path.
  for (const char* name : {"../escape", "..", ".", "", "sub/file", "sub\\file", "/etc/x"}) {
    CExtensionPackage package;
    package.folderName = "pack";
    package.files = {File(name, 4, "x"), File("kept.txt", 1, "k")};
    CExtensionPackage badFolder;
    // An empty folder name would mean writing straight into the temporary folder, as the plain
    // package does. It is replaced so that a refused folder is still tested.
    badFolder.folderName = name[0] == '\0' ? "../up" : name;
    badFolder.files = {File("inside.txt", 4, "x")};
    std::vector<std::string> shown;
    WriteExtensionFiles({package, badFolder}, temp_.string(),
                        [&](const std::string& message) { shown.push_back(message); });
    // Two refusals are expected, the file first and then the folder. The package's other file,
    // kept.txt, is still written.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         std::string(kUnsafeExtensionNameRefusal) + name,
                         std::string(kUnsafeExtensionNameRefusal) + badFolder.folderName}))
        << name;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"temp", "temp/pack", "temp/pack/kept.txt"}))
        << name;
    EXPECT_EQ(ExtensionFilePath(temp_.string(), package, package.files[0]), std::nullopt);
    // Removing the package folder lets the next name start from the same empty state.
    fs::remove_all(temp_ / "pack");
  }
}

}  // namespace
}  // namespace vrun
