// Putting a read saved game in place of the running state, and the file side of game_save and
// game_load: the secure-mode rule, reading the file, the atomic write and the reports.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/file_read.h"
#include "platform/paths.h"
#include "resources/placed_instance_ids.h"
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

namespace {

// The highest id of the instances, active or not, of the rooms; `floor` when none is higher.
std::int32_t HighestLiveInstanceId(const std::vector<std::unique_ptr<CRunRoom>>& rooms,
                                   std::int32_t floor) {
  std::int32_t highest = floor;
  for (const auto& room : rooms) {
    if (!room) continue;
    const CInstanceLists& lists = *room->instances;
    for (std::size_t i = 0; i < lists.Count(); ++i)
      highest = std::max(highest, lists.At(i)->id());
    for (std::size_t i = 0; i < lists.InactiveCount(); ++i)
      highest = std::max(highest, lists.InactiveAt(i)->id());
  }
  return highest;
}

}  // namespace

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
  // A file from elsewhere may hold ids at or above its counter; new ids go above them all,
  // and above those the rooms not yet entered will place.
  game.LastInstanceId() = HighestLiveInstanceId(
      game.RunRooms(), LastInstanceIdAbovePlaced(game.Game().rooms, staged.lastInstanceId));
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

// Files from this size on are mapped rather than read.
constexpr std::size_t kMappedSavedFile = std::size_t{64} << 10;

// The file's bytes: a large file is mapped read-only, so that the reader reads the system's
// cached pages where they lie instead of a copy of them; a small one is read.
bool ReadSavedFile(const std::string& path, CStream& file) {
  CRegularFile opened(path);
  if (!opened.Open()) return false;
  const auto size = static_cast<std::size_t>(opened.Size());
  void* address =
      size < kMappedSavedFile
          ? MAP_FAILED
          : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, opened.Descriptor(), 0);
  if (address == MAP_FAILED) {
    std::optional<Bytes> bytes = opened.ReadAll();
    if (!bytes) return false;
    file = CStream(std::move(*bytes));
    return true;
  }
  std::shared_ptr<void> mapping(address, [size](void* mapped) { ::munmap(mapped, size); });
  file = CStream::View(std::span<std::uint8_t>(static_cast<std::uint8_t*>(address), size),
                       std::move(mapping));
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
  // One buffer for every save: a big room is written without allocating and clearing it anew.
  static CStream buffer;
  const std::span<const std::uint8_t> bytes = WriteSavedGameInto(game, buffer);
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
  if (!ReadSavedFile(path, file)) {
    ReportRuntimeError("Failed to load game from file " + name, false);
    return false;
  }
  CStagedGame staged;
  switch (ReadSavedGame({file.Data(), file.Size()}, game.Game(), game.Tables(), staged)) {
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
