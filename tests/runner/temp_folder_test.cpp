// The run's temporary folder: base choices, private creation, unique names, safe removal.
#include "runner/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "runner/scratch_folder.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadTextFile;
using testing_support::ScratchFolder;
using testing_support::WriteTextFile;

// Gathers every message a TempFolder passes to its callback, in order, so a test can check that
// nothing was shown or that exactly one given text was.
struct Messages {
  std::vector<std::string> shown;
  // The callback captures this, so this Messages must outlive every TempFolder that was created
  // with its callback.
  TempFolder::MessageCallback Callback() {
    return [this](const std::string& message) { shown.push_back(message); };
  }
};

// Puts all three candidate bases inside the scratch folder so no test touches the real system temp
// folder. Only the executable folder is created here, because tempdir.txt is written into it; the
// system and current folders do not exist until something makes them. tmpdirVariable is left at
// its default.
TempFolderOptions OptionsIn(const ScratchFolder& scratch) {
  fs::create_directories(scratch / "exe");
  TempFolderOptions options;
  options.executableFolder = scratch / "exe";
  options.systemTemp = scratch / "system";
  options.currentFolder = scratch / "current";
  return options;
}

// Number part of ".../zq_ttt_<n>".
int FolderNumber(const std::string& path) {
  // rfind with a start position of 0 can only match at the very front, so it acts as a starts-with
  // check on the folder's own name.
  const std::string name = fs::path(path).filename().string();
  EXPECT_EQ(name.rfind("zq_ttt_", 0), 0u) << path;
  // Skips the 7-character prefix and parses the rest, so "zq_ttt_42" gives 42; std::stoi throws
  // when no digits follow.
  return std::stoi(name.substr(7));
}

TEST(TempFolder, TempdirFileFirstLineIsTheBase) {
  ScratchFolder scratch;
  TempFolderOptions options = OptionsIn(scratch);
  // Points the variable somewhere else, so the expectations below show that the file's line wins
  // over the variable.
  options.tmpdirVariable = scratch / "ignored";
  // A line written the original way: drive letter and backslashes, CRLF, more lines after it.
  std::string line = "D:" + (scratch / "work/deeper");
  // Turns the POSIX path into backslashes; with the "D:" in front, the base must still come out as
  // the plain forward-slash path, with the drive and the CR dropped.
  for (char& c : line) {
    if (c == '/') c = '\\';
  }
  WriteTextFile(scratch / "exe/tempdir.txt", line + "\r\nsecond line\r\n");

  Messages messages;
  std::optional<TempFolder> folder = TempFolder::Create(options, messages.Callback());
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->BaseFolder(), scratch / "work/deeper");
  EXPECT_EQ(fs::path(folder->Path()).parent_path().string(), scratch / "work/deeper");
  const int number = FolderNumber(folder->Path());
  EXPECT_GE(number, 0);
  // The folder's number must lie in 0..99999.
  EXPECT_LT(number, 100000);
  struct stat info {};
  ASSERT_EQ(stat(folder->Path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Only the owner may read, write or enter the folder: mode 0700, with no group or other bits.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(TempFolder, BaseChoicesInOrder) {
  ScratchFolder scratch;
  TempFolderOptions options = OptionsIn(scratch);
  const std::string system = options.systemTemp;
  const std::string current = options.currentFolder;

  options.tmpdirVariable = "/var/tmp/mine";
  // The choices come in a fixed order: the variable, then the system temp folder, then the current
  // folder.
  EXPECT_EQ(TempFolder::BaseFolderChoices(options),
            (std::vector<std::string>{"/var/tmp/mine", system, current}));

  options.tmpdirVariable = "";
  // An empty variable takes the system folder's place, so the list still has three entries and the
  // system folder appears twice.
  EXPECT_EQ(TempFolder::BaseFolderChoices(options),
            (std::vector<std::string>{system, system, current}));

  // A blank first line counts as no file; a relative one is taken beside the executable.
  WriteTextFile(scratch / "exe/tempdir.txt", "  \n/elsewhere\n");
  EXPECT_EQ(TempFolder::BaseFolderChoices(options)[0], system);
  WriteTextFile(scratch / "exe/tempdir.txt", "temps\n");
  EXPECT_EQ(TempFolder::BaseFolderChoices(options)[0], scratch / "exe/temps");
}

TEST(TempFolder, FallsBackWhenTheBaseCannotBeUsed) {
  ScratchFolder scratch;
  TempFolderOptions options = OptionsIn(scratch);
  // A regular file named blocker makes any path under it impossible to create as a folder.
  WriteTextFile(scratch / "blocker", "a file where a folder should be");
  options.tmpdirVariable = scratch / "blocker/sub";

  Messages messages;
  std::optional<TempFolder> folder = TempFolder::Create(options, messages.Callback());
  ASSERT_TRUE(folder);
  // The variable's base failed, so Create fell through to the next choice without showing
  // anything.
  EXPECT_EQ(folder->BaseFolder(), options.systemTemp);

  // With the system choice blocked as well, only the current folder is left.
  options.systemTemp = scratch / "blocker/system";
  folder = TempFolder::Create(options, messages.Callback());
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->BaseFolder(), options.currentFolder);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(TempFolder, NoUsableBaseShowsTheMessageAndGivesNoFolder) {
  ScratchFolder scratch;
  TempFolderOptions options = OptionsIn(scratch);
  WriteTextFile(scratch / "blocker", "x");
  options.tmpdirVariable = scratch / "blocker/a";
  options.systemTemp = scratch / "blocker/b";
  options.currentFolder = scratch / "blocker/c";

  Messages messages;
  // When all three bases fail, Create returns no folder and shows the fixed message exactly once.
  EXPECT_FALSE(TempFolder::Create(options, messages.Callback()));
  EXPECT_EQ(messages.shown,
            (std::vector<std::string>{"Failed to create temp dir. This can cause serious problems "
                                      "with sounds, etc."}));
}

TEST(TempFolder, UniqueFileNamesStayInsideTheFolder) {
  ScratchFolder scratch;
  // A null callback is accepted when nothing needs to be shown.
  std::optional<TempFolder> folder = TempFolder::Create(OptionsIn(scratch), nullptr);
  ASSERT_TRUE(folder);
  // Extensions containing separators or ".." must not move the name out of the folder; each
  // result's parent must still be the folder itself.
  for (const std::string extension : {".mid", "", "/../../escape", "\\..\\x"}) {
    const std::string name = folder->UniqueFileName(extension);
    const fs::path path(name);
    EXPECT_EQ(path.parent_path().string(), folder->Path()) << extension;
    EXPECT_EQ(path.filename().string().front(), 'a') << extension;
    // The name is only reserved; no file is created for it.
    EXPECT_FALSE(fs::exists(path)) << extension;
  }
  EXPECT_TRUE(folder->UniqueFileName(".wav").ends_with(".wav"));
}

TEST(TempFolder, RemovalDeletesEverythingInsideAndNothingOutside) {
  ScratchFolder scratch;
  fs::create_directories(scratch / "outside/dir");
  WriteTextFile(scratch / "outside/file.txt", "keep");
  WriteTextFile(scratch / "outside/dir/inner.txt", "keep");

  std::string path;
  {
    std::optional<TempFolder> folder = TempFolder::Create(OptionsIn(scratch), nullptr);
    ASSERT_TRUE(folder);
    path = folder->Path();
    fs::create_directories(path + "/sub/deeper");
    WriteTextFile(path + "/a1.dll", "x");
    WriteTextFile(path + "/sub/deeper/b.wav", "x");
    // These links point outside the folder, so removal has to delete the links themselves without
    // following them into the targets.
    fs::create_symlink(scratch / "outside/dir", path + "/link_to_dir");
    fs::create_symlink(scratch / "outside/file.txt", path + "/sub/link_to_file");
    fs::create_symlink(scratch / "outside", path + "/sub/deeper/link_up");

    // Moving hands over the folder; only the last owner removes it.
    TempFolder moved = std::move(*folder);
    // After the move the moved-from optional is emptied, and the folder must survive because moved
    // now owns it.
    folder.reset();
    EXPECT_TRUE(fs::exists(path));
  }
  // symlink_status does not follow links, so even a leftover dangling link at the path would make
  // this check fail.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  EXPECT_EQ(ReadTextFile(scratch / "outside/file.txt"), "keep");
  EXPECT_EQ(ReadTextFile(scratch / "outside/dir/inner.txt"), "keep");
}

TEST(TempFolder, RemovingALinkRemovesOnlyTheLink) {
  ScratchFolder scratch;
  fs::create_directories(scratch / "target");
  WriteTextFile(scratch / "target/inner.txt", "keep");
  fs::create_symlink(scratch / "target", scratch / "link");
  // Called on the link itself, removal returns true, and the target's contents stay intact.
  EXPECT_TRUE(RemoveTreeWithoutFollowingLinks(scratch / "link"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "link")));
  EXPECT_EQ(ReadTextFile(scratch / "target/inner.txt"), "keep");
}

}  // namespace
}  // namespace vrun
