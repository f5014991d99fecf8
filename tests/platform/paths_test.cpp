// Paths from game code: separators, drives, case-insensitive lookup and safe relative names.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runner/scratch_folder.h"

namespace vrun {
namespace {

using testing_support::ScratchFolder;
using testing_support::WriteTextFile;

// A leading letter followed by a colon is dropped as a drive ("1:x" is kept because 1 is not a
// letter), and every backslash becomes a slash. A UNC prefix keeps both of its slashes.
TEST(Paths, NormalizeTurnsBackslashesAndDropsDrives) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"C:\\games\\a.txt", "/games/a.txt"},
               {"d:save.dat", "save.dat"},
               {"data\\sub/x.ini", "data/sub/x.ini"},
               {"\\\\server\\share", "//server/share"},
               {"1:x", "1:x"},
               {"a:", ""},
               {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(NormalizeGamePath(c.in), c.out) << c.in;
}

// A safe name is relative, has no drive and no NUL byte, and has no component that is exactly
// "..". So "a..b" and "..." pass, while ".." fails at the start, middle or end, with either
// separator.
TEST(Paths, SafeRelativeNames) {
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {{"a.txt", true},      {"sub\\a.txt", true},   {"sub/dir/a.txt", true},
               {"a..b", true},       {"...", true},          {"", false},
               {"..", false},        {"..\\a.txt", false},   {"sub/../a.txt", false},
               {"sub\\..", false},   {"/etc/passwd", false}, {"\\a.txt", false},
               {"C:\\a.txt", false}, {"c:a.txt", false},     {std::string("a\0b", 3), false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsSafeRelativeName(c.name), c.safe) << c.name;
}

// A separator is added only when the base does not already end in one, and an empty base gives the
// name unchanged.
TEST(Paths, JoinAddsOneSeparator) {
  EXPECT_EQ(JoinPath("/tmp", "a"), "/tmp/a");
  EXPECT_EQ(JoinPath("/tmp/", "a"), "/tmp/a");
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("", "a"), "a");
}

TEST(Paths, MissingNamesMatchExistingOnesIgnoringCase) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "Data/Maps");
  WriteTextFile(scratch / "Data/Maps/Level1.TXT", "x");
  WriteTextFile(scratch / "exact.txt", "x");

  // Each component is matched against the folder entries ignoring case, and the stored spelling is
  // returned.
  EXPECT_EQ(ResolveCaseInsensitive(scratch / "data/maps/level1.txt"),
            scratch / "Data/Maps/Level1.TXT");
  EXPECT_EQ(ResolveCaseInsensitive(scratch / "exact.txt"), scratch / "exact.txt");
  // A new file in an existing folder of another case goes into that folder.
  EXPECT_EQ(ResolveCaseInsensitive(scratch / "DATA/new.txt"), scratch / "Data/new.txt");
  // Below a missing folder nothing is looked up.
  EXPECT_EQ(ResolveCaseInsensitive(scratch / "none/LEVEL1.txt"), scratch / "none/LEVEL1.txt");
  // A trailing separator is kept after the matched folder.
  EXPECT_EQ(ResolveCaseInsensitive(scratch / "DATA/"), scratch / "Data/");
}

TEST(Paths, GamePathsAreConvertedAndResolved) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "Caf\xC3\xA9");  // UTF-8 "Café"
  WriteTextFile(scratch / "Caf\xC3\xA9/Save.dat", "x");
  // The scratch path is wrapped in a C: drive, and its last components are written in uppercase
  // Windows-1252. Conversion, normalisation and case lookup must all apply to reach the stored
  // UTF-8 file.
  std::string gamePath = "C:" + scratch.Path() + "\\CAF\xC9\\save.DAT";  // Windows-1252 "CAFÉ"
  // Every slash becomes a backslash, so the whole path looks as game code would pass it.
  for (char& c : gamePath) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(GamePathToFileSystem(gamePath), scratch / "Caf\xC3\xA9/Save.dat");
}

}  // namespace
}  // namespace vrun
