// Putting a read saved game in place of the running state, and the file side of game_save and
// game_load: the secure-mode rule, reading the file, the atomic write and the reports.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "runner/stream.h"
#include "runtime/game_runtime.h"
#include "runtime/saved_game.h"
#include "script/runtime_errors.h"

namespace vrun {

void CGameRuntime::ReplaceRunRooms(std::vector<std::unique_ptr<CRunRoom>> rooms,
                                   std::int32_t current) {
  UseRoom(nullptr);
  carried_.clear();
  runRooms_ = std::move(rooms);
  currentRoomIndex_ = current;
  const bool present = current >= 0 && static_cast<std::size_t>(current) < runRooms_.size();
  UseRoom(present ? runRooms_[static_cast<std::size_t>(current)].get() : nullptr);
}

void ApplySavedGame(CGameRuntime& game, CStagedGame&& staged) {
  CLoopState& loop = game.Loop();
  loop.transitionKind = staged.transitionKind;
  loop.score = staged.score;
  loop.lives = staged.lives;
  loop.health = staged.health;
  loop.cursorSprite = staged.cursorSprite;
  loop.cursorFrame = staged.cursorFrame;
  loop.automaticDraw = staged.automaticDraw;
  // Assigned in place: running code keeps references to the store and its list.
  GlobalStore() = std::move(staged.globals);
  game.ReplaceRunRooms(std::move(staged.rooms), staged.currentRoomIndex);
  game.LastInstanceId() = staged.lastInstanceId;
  game.lastTileId = staged.lastTileId;
  if (game.onRoomSized) game.onRoomSized();
}

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string temporary = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool SaveGameToFile(CGameRuntime& game, const std::string& name, bool checkSecureMode) {
  if (checkSecureMode && game.secureMode && name.find_first_of("\\/") != std::string::npos) {
    ReportRuntimeError("In secure mode you cannot save game to file " + name, false);
    return false;
  }
  const std::vector<std::uint8_t> bytes = WriteSavedGame(game);
  if (!WriteFileAtomically(GamePathToFileSystem(name), bytes)) {
    ReportRuntimeError("Failed to save game to file " + name, false);
    return false;
  }
  return true;
}

bool LoadGameFromFile(CGameRuntime& game, const std::string& name) {
  const std::string path = GamePathToFileSystem(name);
  if (name.empty() || !PathEntryExists(path)) return false;
  CStream file;
  if (!file.LoadFromFile(path)) {
    ReportRuntimeError("Failed to load game from file " + name, false);
    return false;
  }
  CStagedGame staged;
  switch (ReadSavedGame(file.Content(), game.Game(), game.Tables(), staged)) {
    case SavedGameStatus::Ok:
      ApplySavedGame(game, std::move(staged));
      return true;
    case SavedGameStatus::OtherVersion:
      ReportRuntimeError(kOtherVersionMessage, false);
      return false;
    case SavedGameStatus::OtherGame:
      ReportRuntimeError(kOtherGameMessage, false);
      return false;
    case SavedGameStatus::Damaged:
      ReportRuntimeError(kDamagedPrefix + name, false);
      return false;
  }
  return false;
}

}  // namespace vrun
