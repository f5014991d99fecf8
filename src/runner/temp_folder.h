// TempFolder: the one private temporary folder of a run (exported included files, extension
// files and sounds are written there), its unique file names, and its removal at the end.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vrun {

// Where the base folder choices come from; FromEnvironment() fills it for a real run.
struct TempFolderOptions {
  std::string executableFolder;  // looked in for "tempdir.txt"
  std::string tmpdirVariable;    // value of TMPDIR; empty when unset
  std::string systemTemp = "/tmp";
  std::string currentFolder;

  static TempFolderOptions FromEnvironment();
};

class TempFolder {
 public:
  using MessageCallback = std::function<void(const std::string& message)>;

  static constexpr std::string_view kCreateFailedMessage =
      "Failed to create temp dir. This can cause serious problems with sounds, etc.";

  // Makes a new folder "zq_ttt_<n>" below the first base folder that works: the preferred one
  // ("tempdir.txt", else TMPDIR, else the system temp), the system temp, the current folder.
  // The folder is created exclusively and readable by its owner only. When no base works the
  // message is shown and there is no folder.
  static std::optional<TempFolder> Create(const TempFolderOptions& options,
                                          const MessageCallback& showMessage);

  // The base folders in the order they are tried (duplicates kept: a failing base fails fast).
  static std::vector<std::string> BaseFolderChoices(const TempFolderOptions& options);

  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&& other) noexcept;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& Path() const { return path_; }
  const std::string& BaseFolder() const { return baseFolder_; }

  // A path "<folder>/a<n><extension>" with no entry of that name yet; empty when none is found.
  // Separators in the extension are replaced so the name stays inside the folder.
  std::string UniqueFileName(std::string_view extension);

  // Deletes the folder and everything in it without following symbolic links, then forgets
  // the path. Called by the destructor; safe to call twice.
  void Remove();

 private:
  TempFolder(std::string path, std::string baseFolder, std::mt19937 random);

  std::string path_;
  std::string baseFolder_;
  std::mt19937 random_;
};

// Deletes path and, when it is a real folder, everything below it. Symbolic links are removed
// as links, never followed; nothing outside path is touched. False when something remained.
bool RemoveTreeWithoutFollowingLinks(const std::string& path);

}  // namespace vrun
