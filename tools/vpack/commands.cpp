// build, unpack and info.
#include "vpack/commands.h"

#include <climits>
#include <random>

#include "resources/game_file.h"
#include "resources/placed_instance_ids.h"
#include "vpack/project.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTool = "vpack: ";

std::mt19937 FreshGenerator() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device(),
                     device(), device(), device(), device()};
  return std::mt19937(seed);
}

// A runner that already holds the magic number where the loader looks would hide the new
// data behind it (a packed game given as runner, or a coincidence in its bytes).
std::optional<std::size_t> MagicInside(const Bytes& runner) {
  for (std::size_t offset = kFirstDataOffset; offset + 4 <= runner.size();
       offset += kDataOffsetStep) {
    CStream stream(Bytes(runner.begin() + static_cast<std::ptrdiff_t>(offset),
                         runner.begin() + static_cast<std::ptrdiff_t>(offset + 4)));
    if (stream.ReadInteger() == kGameMagic) return offset;
  }
  return std::nullopt;
}

bool LoadOrReport(const fs::path& gameFile, GameData& game, std::ostream& err) {
  LoadFailure failure = LoadGameFile(gameFile.string(), game);
  if (failure == LoadFailure::None) return true;
  for (const std::string& message : LoadFailureMessages(failure))
    err << message << "\n";
  return false;
}

// Placed instance ids above the game's last instance id (the last id handed out; a placed id
// equal to it is what the editor writes): vrun numbers new instances above every placed id, but
// the project likely holds a mistake (a hand edit, another tool).
void WarnAboutPlacedIds(const GameData& game, std::ostream& err) {
  for (const auto& slot : game.rooms.slots) {
    if (!slot || slot->resource.instances.empty()) continue;
    const std::int32_t highest = HighestPlacedInstanceId(slot->resource, INT32_MIN);
    if (highest <= game.lastInstanceId) continue;
    err << kTool << "warning: room \"" << ToUtf8(slot->name) << "\" places an instance with id "
        << highest << ", above the game's last instance id " << game.lastInstanceId
        << " (lastInstanceId in game.json); new instances will get ids above every placed one\n";
  }
}

}  // namespace

fs::path DefaultOutputPath(const fs::path& projectFolder) {
  fs::path folder = fs::absolute(projectFolder).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  return folder.parent_path() / (folder.filename().string() + kGameFileExtension);
}

int RunBuild(const BuildOptions& options, std::ostream& out, std::ostream& err) {
  GameData game;
  Bytes runner;
  try {
    game = ReadProject(options.projectFolder);
    if (options.runner) runner = ReadFileBytes(*options.runner);
  } catch (const ProjectError& error) {
    err << kTool << error.what() << "\n";
    return 1;
  }
  if (std::optional<std::size_t> offset = MagicInside(runner)) {
    err << kTool << options.runner->string() << " already holds game data at offset " << *offset
        << "; give the plain runner\n";
    return 1;
  }
  WarnAboutPlacedIds(game, err);
  fs::path output = options.output ? *options.output : DefaultOutputPath(options.projectFolder);
  std::mt19937 rng = FreshGenerator();
  if (!SaveGameFile(output.string(), game, rng, runner)) {
    err << kTool << "cannot write " << output.string() << "\n";
    return 1;
  }
  if (options.runner) {
    std::error_code error;
    fs::permissions(output, fs::perms(0755), fs::perm_options::replace, error);
    if (error) {
      err << kTool << "cannot make " << output.string() << " executable: " << error.message()
          << "\n";
      return 1;
    }
  }
  out << "built " << output.string() << "\n";
  return 0;
}

int RunUnpack(const fs::path& gameFile, const fs::path& folder, std::ostream& out,
              std::ostream& err) {
  GameData game;
  if (!LoadOrReport(gameFile, game, err)) return 1;
  try {
    WriteProject(game, folder);
  } catch (const ProjectError& error) {
    err << kTool << error.what() << "\n";
    return 1;
  }
  out << "unpacked into " << folder.string() << "\n";
  return 0;
}

int RunInfo(const fs::path& gameFile, std::ostream& out, std::ostream& err) {
  GameData game;
  if (!LoadOrReport(gameFile, game, err)) return 1;
  for (const std::string& line : DescribeGame(game))
    out << line << "\n";
  return 0;
}

}  // namespace vrun
