// The run's temporary folder: choosing the base, exclusive private creation, unique names and
// a removal that stays inside the folder whatever the game left in it.
#include "runner/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/file_read.h"
#include "platform/paths.h"

namespace vrun {
namespace {

constexpr int kNameRange = 100000;
// "tempdir.txt" holds one folder name; anything longer is not such a file.
constexpr std::uint64_t kTempdirFileLimit = 64 * 1024;
// Enough for a crowded folder; a base where this many names are taken is treated as failing.
constexpr int kMaxCreateAttempts = 1000;
constexpr int kMaxNameAttempts = 100000;
// Each level holds one open descriptor while its entries are removed.
constexpr int kMaxRemoveDepth = 256;

std::string Trim(std::string text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.back()))
    text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start]))
    ++start;
  return text.substr(start);
}

std::string MakeAbsolute(const std::string& path, const std::string& relativeTo) {
  if (path.empty() || path.front() == '/') return path;
  return JoinPath(relativeTo, path);
}

// First line of "tempdir.txt" beside the executable, as a Linux path; empty when there is
// no such file or its first line is blank. A relative line is taken from the file's folder.
std::string TempdirFileChoice(const std::string& executableFolder) {
  if (executableFolder.empty()) return "";
  const std::optional<std::string> text =
      ReadRegularTextFile(JoinPath(executableFolder, "tempdir.txt"), kTempdirFileLimit);
  if (!text) return "";
  const std::string line = text->substr(0, text->find('\n'));
  const std::string folder = NormalizeGamePath(Trim(line));
  return MakeAbsolute(folder, executableFolder);
}

std::mt19937 SeededGenerator() {
  std::seed_seq seed{
      static_cast<unsigned>(std::random_device{}()),
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
      static_cast<unsigned>(getpid())};
  return std::mt19937(seed);
}

int RandomBelowRange(std::mt19937& random) {
  return std::uniform_int_distribution<int>(0, kNameRange - 1)(random);
}

std::vector<std::string> ListEntries(int folderFd) {
  std::vector<std::string> names;
  const int listFd = dup(folderFd);
  if (listFd < 0) return names;
  DIR* dir = fdopendir(listFd);
  if (dir == nullptr) {
    close(listFd);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

// Removes the entry name of the open folder parentFd. Every step is relative to an open
// descriptor and refuses to follow a link, so a link placed inside (or swapped in while this
// runs) can only be removed itself, never lead elsewhere.
bool RemoveEntryAt(int parentFd, const std::string& name, int depth) {
  struct stat info {};
  if (fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT;
  if (depth >= kMaxRemoveDepth) return false;
  const int folderFd =
      openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) return false;
  bool removedAll = true;
  for (const std::string& entry : ListEntries(folderFd)) {
    removedAll = RemoveEntryAt(folderFd, entry, depth + 1) && removedAll;
  }
  close(folderFd);
  if (!removedAll) return false;
  return unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

}  // namespace

TempFolderOptions TempFolderOptions::FromEnvironment() {
  TempFolderOptions options;
  options.executableFolder = ExecutableFolder();
  const char* tmpdir = std::getenv("TMPDIR");
  options.tmpdirVariable = tmpdir != nullptr ? tmpdir : "";
  options.currentFolder = CurrentFolder();
  return options;
}

std::vector<std::string> TempFolder::BaseFolderChoices(const TempFolderOptions& options) {
  std::string preferred = TempdirFileChoice(options.executableFolder);
  if (preferred.empty()) preferred = MakeAbsolute(options.tmpdirVariable, options.currentFolder);
  if (preferred.empty()) preferred = options.systemTemp;
  return {preferred, options.systemTemp, options.currentFolder};
}

std::optional<TempFolder> TempFolder::Create(const TempFolderOptions& options,
                                             const MessageCallback& showMessage) {
  std::mt19937 random = SeededGenerator();
  for (const std::string& choice : BaseFolderChoices(options)) {
    const std::string base = MakeAbsolute(choice, options.currentFolder);
    if (base.empty()) continue;
    if (!CreateFolderWithParents(base)) continue;
    for (int attempt = 0; attempt < kMaxCreateAttempts; ++attempt) {
      const std::string candidate =
          JoinPath(base, "zq_ttt_" + std::to_string(RandomBelowRange(random)));
      // mkdir fails when the name exists in any form (a planted link included), so the folder
      // we get is always new and ours.
      if (mkdir(candidate.c_str(), 0700) == 0) return TempFolder(candidate, base, random);
      if (errno != EEXIST) break;
    }
  }
  if (showMessage) showMessage(std::string(kCreateFailedMessage));
  return std::nullopt;
}

TempFolder::TempFolder(std::string path, std::string baseFolder, std::mt19937 random)
    : path_(std::move(path)), baseFolder_(std::move(baseFolder)), random_(random) {}

TempFolder::TempFolder(TempFolder&& other) noexcept
    : path_(std::move(other.path_)),
      baseFolder_(std::move(other.baseFolder_)),
      random_(other.random_) {
  other.path_.clear();
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    baseFolder_ = std::move(other.baseFolder_);
    random_ = other.random_;
    other.path_.clear();
  }
  return *this;
}

TempFolder::~TempFolder() {
  Remove();
}

std::string TempFolder::UniqueFileName(std::string_view extension) {
  if (path_.empty()) return "";
  std::string suffix;
  for (const char c : extension) {
    if (c == '\0') continue;
    suffix.push_back(c == '/' || c == '\\' ? '_' : c);
  }
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string name = "a";
    name += std::to_string(RandomBelowRange(random_));
    name += suffix;
    std::string candidate = JoinPath(path_, name);
    if (!PathEntryExists(candidate)) return candidate;
  }
  return "";
}

void TempFolder::Remove() {
  if (path_.empty()) return;
  RemoveTreeWithoutFollowingLinks(path_);
  path_.clear();
}

bool RemoveTreeWithoutFollowingLinks(const std::string& path) {
  std::string target = path;
  while (target.size() > 1 && target.back() == '/')
    target.pop_back();
  if (target.empty() || target == "/") return false;
  const std::size_t slash = target.rfind('/');
  const std::string parent =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name == "." || name == "..") return false;
  const int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const bool removed = RemoveEntryAt(parentFd, name, 0);
  close(parentFd);
  return removed;
}

}  // namespace vrun
