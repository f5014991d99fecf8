// Writing and reading a whole project folder.
#include "vpack/project.h"

#include <algorithm>
#include <random>

#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

bool IsEmptyFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && fs::is_empty(folder, error) && !error;
}

fs::path TemporarySibling(const fs::path& folder) {
  std::random_device device;
  fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  for (;;) {
    fs::path candidate = parent / ("." + folder.filename().string() + ".partial-" +
                                   std::to_string(device() % 1000000));
    if (!fs::exists(candidate)) return candidate;
  }
}

// A project folder may come from someone else (a cloned repository): a symbolic link in it
// must not pull files from elsewhere on this machine into the game. Hidden folders (version
// control data) are never read and are passed over.
void RefuseLinksLeavingFolder(const fs::path& folder) {
  fs::path root = fs::canonical(folder);
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    if (entry->is_symlink()) {
      std::error_code error;
      fs::path target = fs::canonical(entry->path(), error);
      auto [end, unused] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
      if (error || end != root.end()) {
        throw ProjectError(entry->path().lexically_relative(root).string() +
                           ": a link to outside the project folder");
      }
    }
    if (entry->is_directory() && entry->path().filename().string().starts_with(".")) {
      entry.disable_recursion_pending();
    }
  }
}

}  // namespace

void WriteProjectFiles(const GameData& game, const fs::path& root) {
  WriteGameJson(game, root);
  WriteGameTexts(game, root);
  WriteIncludedFiles(game, root);
  WriteExtensions(game, root);
  WriteResourceTables(game, root);
  WriteTriggers(game, root);
  WriteSounds(game, root);
  WritePaths(game, root);
  WriteRooms(game, root);
  WriteSprites(game, root);
  WriteBackgrounds(game, root);
  WriteFonts(game, root);
  WriteTimeLines(game, root);
  WriteObjects(game, root);
}

void WriteProject(const GameData& game, const fs::path& folder) {
  fs::path target = fs::absolute(folder).lexically_normal();
  if (target.filename().empty()) target = target.parent_path();
  std::error_code error;
  if (fs::exists(target, error) && !IsEmptyFolder(target)) {
    throw ProjectError(target.string() + " already exists and is not an empty folder");
  }
  if (!target.parent_path().empty()) CreateFolder(target.parent_path());
  fs::path temporary = TemporarySibling(target);
  try {
    CreateFolder(temporary);
    WriteProjectFiles(game, temporary);
    if (fs::exists(target)) fs::remove(target);
    fs::rename(temporary, target);
  } catch (const fs::filesystem_error& failure) {
    fs::remove_all(temporary, error);
    throw ProjectError("cannot write " + target.string() + ": " + failure.code().message());
  } catch (...) {
    fs::remove_all(temporary, error);
    throw;
  }
}

GameData ReadProject(const fs::path& folder) {
  if (!fs::is_directory(folder)) throw ProjectError(folder.string() + " is not a folder");
  GameData game;
  try {
    RefuseLinksLeavingFolder(folder);
    ReadGameJson(folder, game);
    ReadGameTexts(folder, game);
    ReadIncludedFiles(folder, game);
    ReadExtensions(folder, game);
    ReadResourceTables(folder, game);
    ReadTriggers(folder, game);
    ReadSounds(folder, game);
    ReadPaths(folder, game);
    ReadSprites(folder, game);
    ReadBackgrounds(folder, game);
    ReadFonts(folder, game);
    ReadTimeLines(folder, game);
    ReadObjects(folder, game);
    // Last: stretched layers take their scales from the backgrounds.
    ReadRooms(folder, game);
  } catch (const fs::filesystem_error& failure) {
    throw ProjectError("cannot read " + failure.path1().string() + ": " + failure.code().message());
  }
  return game;
}

}  // namespace vrun
