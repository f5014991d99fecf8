// Included files: export by kind, freeing, overwrite, secure-mode refusals, names that would
// leave their folder, and removal at the end of only what the export created.
#include "runner/included_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runner/scratch_folder.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;
using testing_support::CurrentFolderGuard;
using testing_support::ReadTextFile;
using testing_support::ScratchFolder;
using testing_support::WriteTextFile;

// Builds a file whose contents are stored in it, with size equal to their length. Other flags keep
// their defaults, which the tests rely on for freeing, overwrite and removal at the end.
CDataFile MakeFile(const std::string& name, ExportKind kind, const std::string& contents = "data") {
  CDataFile file;
  file.fileName = name;
  file.hasData = true;
  file.dataIncluded = true;
  file.data.assign(contents.begin(), contents.end());
  file.size = static_cast<std::int32_t>(contents.size());
  file.exportKind = static_cast<std::int32_t>(kind);
  return file;
}

// One call of the report callback: the message and its fatal flag.
struct Report {
  std::string message;
  bool fatal;
  bool operator==(const Report&) const = default;
};

// A temporary folder and a working folder inside a scratch folder; the test runs in the
// working folder.
class IncludedFilesTest : public ::testing::Test {
 protected:
  // Members start in declaration order, so scratch_ exists before the two paths are made from it.
  // Each comma expression creates the folder before the path is stored, and inWork_ switches into
  // work_ last. Destruction runs backwards, so the working folder is restored before the scratch
  // folder is removed.
  IncludedFilesTest()
      : temp_((fs::create_directories(scratch_ / "temp"), scratch_ / "temp")),
        work_((fs::create_directories(scratch_ / "work"), scratch_ / "work")),
        inWork_(work_) {}

  // Builds the object under test over the temp folder; every message it reports is appended to
  // reports_ for comparison.
  IncludedFiles Make(std::vector<CDataFile> files, bool secure = false) {
    return IncludedFiles(std::move(files), temp_, secure, [this](const std::string& m, bool f) {
      reports_.push_back({m, f});
    });
  }

  ScratchFolder scratch_;
  std::string temp_;
  std::string work_;
  CurrentFolderGuard inWork_;
  std::vector<Report> reports_;
};

TEST_F(IncludedFilesTest, ExportsToEachKindOfFolderAndRemovesThemAtTheEnd) {
  CDataFile chosen = MakeFile("c.txt", ExportKind::ChosenFolder, "three");
  chosen.folder = "out\\deep";  // relative: below the working folder, parents created
  IncludedFiles files = Make({MakeFile("a.txt", ExportKind::TempFolder, "one"),
                              MakeFile("b.txt", ExportKind::WorkingFolder, "two"), chosen});
  // Each kind writes to its own place: the temp folder, the working folder, or the chosen folder
  // resolved below the working folder with backslashes read as separators.
  EXPECT_TRUE(files.ExportAll());
  EXPECT_EQ(ReadTextFile(temp_ + "/a.txt"), "one");
  EXPECT_EQ(ReadTextFile(work_ + "/b.txt"), "two");
  EXPECT_EQ(ReadTextFile(work_ + "/out/deep/c.txt"), "three");
  for (int i = 0; i < files.Count(); ++i)
    EXPECT_FALSE(files.Get(i)->hasData) << "freed after export";

  files.RemoveAll();
  EXPECT_FALSE(fs::exists(temp_ + "/a.txt"));
  EXPECT_FALSE(fs::exists(work_ + "/b.txt"));
  EXPECT_FALSE(fs::exists(work_ + "/out/deep/c.txt"));
  // Removal deletes the exported files but keeps the folders the export created.
  EXPECT_TRUE(fs::is_directory(work_ + "/out/deep"));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(IncludedFilesTest, FileWithDataButNotIncludedExportsEmpty) {
  CDataFile stored = MakeFile("empty.bin", ExportKind::TempFolder, "never stored");
  // Stored with data but not included, the record carries no bytes. The loaded file therefore has
  // data set yet empty contents, and exports as a zero-byte file.
  stored.dataIncluded = false;
  CStream stream;
  WriteDataFile(stream, stored);
  stream.Seek(0);
  CDataFile loaded;
  ASSERT_TRUE(ReadDataFile(stream, loaded));
  EXPECT_TRUE(loaded.hasData);
  EXPECT_TRUE(loaded.data.empty());

  IncludedFiles files = Make({loaded});
  EXPECT_TRUE(files.Export(0));
  ASSERT_TRUE(fs::exists(temp_ + "/empty.bin"));
  EXPECT_EQ(fs::file_size(temp_ + "/empty.bin"), 0u);
}

TEST_F(IncludedFilesTest, ResultsWithoutDataAndOfOtherKinds) {
  CDataFile kept = MakeFile("kept.txt", ExportKind::TempFolder);
  kept.freeAfterExport = false;
  kept.overwrite = true;
  CDataFile noData = MakeFile("none.txt", ExportKind::TempFolder);
  noData.hasData = false;
  CDataFile oddKind = MakeFile("odd.txt", ExportKind::TempFolder);
  oddKind.exportKind = 7;
  // Indices: 0 is plain, 1 keeps its contents and overwrites, 2 has no data, 3 has kind None and 4
  // has the unknown kind 7. Indices 5 and -1 lie outside.
  IncludedFiles files = Make({MakeFile("twice.txt", ExportKind::TempFolder), kept, noData,
                              MakeFile("none.txt", ExportKind::None), oddKind});

  EXPECT_TRUE(files.Export(0));
  EXPECT_FALSE(files.Export(0)) << "contents were freed by the first export";
  EXPECT_TRUE(files.Export(1));
  EXPECT_TRUE(files.Export(1)) << "kept contents and overwrite allow a second export";
  EXPECT_FALSE(files.Export(2));
  EXPECT_TRUE(files.Export(3)) << "kind 0 succeeds without writing";
  EXPECT_FALSE(fs::exists(work_ + "/none.txt"));
  EXPECT_FALSE(fs::exists(temp_ + "/none.txt"));
  // An unknown kind fails yet still frees the contents.
  EXPECT_FALSE(files.Export(4));
  EXPECT_FALSE(files.Get(4)->hasData) << "freed whatever the result";
  EXPECT_FALSE(files.Export(5));
  EXPECT_FALSE(files.Export(-1));

  // Discarding frees the contents, after which export fails even for the file that kept them
  // before.
  files.Discard(1);
  EXPECT_FALSE(files.Get(1)->hasData);
  EXPECT_FALSE(files.Export(1));
}

TEST_F(IncludedFilesTest, FindAndGet) {
  IncludedFiles files =
      Make({MakeFile("a.txt", ExportKind::None), MakeFile("B.txt", ExportKind::None),
            MakeFile("a.txt", ExportKind::TempFolder)});
  // Find matches names exactly, including case, and returns the first of duplicates.
  EXPECT_EQ(files.Find("a.txt"), 0);
  EXPECT_EQ(files.Find("B.txt"), 1);
  EXPECT_EQ(files.Find("b.txt"), -1);
  EXPECT_EQ(files.Get(2)->exportKind, 1);
  // Get gives null outside 0..Count-1.
  EXPECT_EQ(files.Get(3), nullptr);
  EXPECT_EQ(files.Get(-1), nullptr);
}

TEST_F(IncludedFilesTest, ExistingFileWithoutOverwriteIsLeftAndNeverRemoved) {
  WriteTextFile(work_ + "/save.dat", "the player's own");
  IncludedFiles files = Make({MakeFile("save.dat", ExportKind::WorkingFolder, "fresh")});
  // Without overwrite an existing file is left alone, the export fails and the contents are still
  // freed. Because the export did not create the file, RemoveAll leaves it.
  EXPECT_FALSE(files.Export(0));
  EXPECT_FALSE(files.Get(0)->hasData);
  files.RemoveAll();
  EXPECT_EQ(ReadTextFile(work_ + "/save.dat"), "the player's own");
}

TEST_F(IncludedFilesTest, OverwrittenFileThatExistedBeforeIsNotRemoved) {
  WriteTextFile(work_ + "/config.ini", "old");
  CDataFile file = MakeFile("config.ini", ExportKind::WorkingFolder, "new");
  file.overwrite = true;
  IncludedFiles files = Make({file});
  EXPECT_TRUE(files.Export(0));
  EXPECT_EQ(ReadTextFile(work_ + "/config.ini"), "new");
  // Only files the export created are removed, so a file that existed before and was overwritten
  // stays.
  files.RemoveAll();
  EXPECT_TRUE(fs::exists(work_ + "/config.ini"));
}

TEST_F(IncludedFilesTest, RemoveAtEndOffKeepsTheExport) {
  CDataFile file = MakeFile("keep.txt", ExportKind::WorkingFolder);
  // With removeAtEnd off, RemoveAll leaves the export in place.
  file.removeAtEnd = false;
  IncludedFiles files = Make({file});
  EXPECT_TRUE(files.Export(0));
  files.RemoveAll();
  EXPECT_TRUE(fs::exists(work_ + "/keep.txt"));
}

TEST_F(IncludedFilesTest, NamesThatLeaveTheirFolderAreRefused) {
  fs::create_directories(work_ + "/sub");
  // A parent step, a climb past the folder through a subfolder, a rooted path and a drive path.
  // Each must be refused for every kind, with the folder set to sub.
  const std::string names[] = {"..\\escape.txt", "sub/../../escape.txt", "/abs.txt", "C:\\abs.txt"};
  for (const ExportKind kind :
       {ExportKind::TempFolder, ExportKind::WorkingFolder, ExportKind::ChosenFolder}) {
    for (const std::string& name : names) {
      CDataFile file = MakeFile(name, kind);
      file.folder = "sub";
      IncludedFiles files = Make({file});
      // Cleared per case, so each export must give exactly one non-fatal report.
      reports_.clear();
      EXPECT_FALSE(files.Export(0)) << name;
      EXPECT_EQ(
          reports_,
          (std::vector<Report>{{"Cannot export a data file outside its folder: " + name, false}}))
          << name;
    }
  }
  EXPECT_FALSE(fs::exists(scratch_ / "escape.txt"));
  EXPECT_FALSE(fs::exists(work_ + "/escape.txt"));
  EXPECT_FALSE(fs::exists("/abs.txt"));
}

TEST_F(IncludedFilesTest, SubfolderNamesAndCaseFollowTheExistingFolders) {
  fs::create_directories(work_ + "/Data");
  // The name's folder part is matched against existing folders without regard to case, so DATA
  // leads into Data and no second folder is made.
  IncludedFiles files = Make({MakeFile("DATA\\level.txt", ExportKind::WorkingFolder, "L")});
  EXPECT_TRUE(files.Export(0));
  EXPECT_EQ(ReadTextFile(work_ + "/Data/level.txt"), "L");
  files.RemoveAll();
  EXPECT_FALSE(fs::exists(work_ + "/Data/level.txt"));
}

TEST_F(IncludedFilesTest, LinkAtTheTargetIsNotWrittenThrough) {
  WriteTextFile(scratch_ / "victim.txt", "untouched");
  // The target name is a symbolic link to a file outside the working folder.
  fs::create_symlink(scratch_ / "victim.txt", work_ + "/link.txt");
  CDataFile file = MakeFile("link.txt", ExportKind::WorkingFolder, "evil");
  file.overwrite = true;
  IncludedFiles files = Make({file});
  // Even with overwrite the export fails; the linked file keeps its text and the link itself
  // stays.
  EXPECT_FALSE(files.Export(0));
  files.RemoveAll();
  EXPECT_EQ(ReadTextFile(scratch_ / "victim.txt"), "untouched");
  EXPECT_TRUE(fs::is_symlink(work_ + "/link.txt"));
}

TEST_F(IncludedFilesTest, SecureModeRefusals) {
  CDataFile withFolder = MakeFile("sub\\a.txt", ExportKind::TempFolder);
  CDataFile chosen = MakeFile("c.txt", ExportKind::ChosenFolder);
  chosen.folder = "chosen";
  IncludedFiles files = Make({withFolder, chosen, MakeFile("plain.txt", ExportKind::WorkingFolder),
                              MakeFile("t.txt", ExportKind::TempFolder)},
                             /*secure=*/true);
  // In secure mode a name with a folder part and a chosen folder are each refused with one
  // non-fatal report. Plain working-folder and temp exports go ahead.
  files.ExportAll();
  EXPECT_EQ(
      reports_,
      (std::vector<Report>{
          {"In secure mode you cannot export a data file to sub\\a.txt", false},
          {"In secure mode you cannot export a data file to an indicated directory.", false}}));
  EXPECT_TRUE(files.Get(0)->hasData) << "refused before anything was tried: not freed";
  // The chosen-folder file loses its contents although it was refused, and its folder is never
  // created.
  EXPECT_FALSE(files.Get(1)->hasData);
  EXPECT_FALSE(fs::exists(work_ + "/chosen"));
  EXPECT_TRUE(fs::exists(work_ + "/plain.txt"));
  EXPECT_TRUE(fs::exists(temp_ + "/t.txt"));
  // Removal still clears the exports that were allowed.
  files.RemoveAll();
  EXPECT_FALSE(fs::exists(work_ + "/plain.txt"));
  EXPECT_FALSE(fs::exists(temp_ + "/t.txt"));
}

}  // namespace
}  // namespace vrun
