// The game file: locate, header, unscramble, sections; and the writer that mirrors it.
#include "resources/game_file.h"

#include "resources/main_block.h"

#include <filesystem>
#include <functional>

namespace vrun {

// The extension-package failure shows two messages, its own and then the general resource-data
// one; the final return covers values outside the listed cases.
std::vector<std::string> LoadFailureMessages(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::None:
      return {};
    case LoadFailure::CannotRead:
      return {"Error: Cannot read the game file."};
    case LoadFailure::NotValid:
      return {"Error: Not a valid game file."};
    case LoadFailure::WrongVersion:
      return {"Error: Wrong version number."};
    case LoadFailure::ResourceData:
      return {"Error: Error in resource data."};
    case LoadFailure::ExtensionPackages:
      return {"Error in loading extension packages.", "Error: Error in resource data."};
    case LoadFailure::Corrupted:
      return {"Failed to load the game data. File seems corrupted."};
  }
  return {};
}

namespace {

// Data is searched for at 699392, 709392, 719392 and so on. An offset past the end gives NotValid,
// but one within four bytes of the end makes ReadInteger throw, which ReadAllOrNothing reports as
// Corrupted.
LoadFailure ReadAll(CStream& file, GameData& game, LoadObserver* observer) {
  std::size_t offset = kFirstDataOffset;
  for (;;) {
    if (offset > file.Size()) return LoadFailure::NotValid;
    file.Seek(offset);
    std::int32_t magic = file.ReadInteger();
    offset += kDataOffsetStep;
    if (magic == kGameMagic) break;
  }

  if (file.ReadInteger() != kGameVersion) return LoadFailure::WrongVersion;
  game.debugMode = file.ReadBoolean();
  if (!ReadGameSettings(file, game.settings)) return LoadFailure::ResourceData;
  // The observer hears of the header before the library and the main block are read.
  if (observer) observer->HeaderRead(game);

  game.d3dxFileName = file.ReadString();
  game.d3dxLibrary = file.ReadCompressedSubStream().TakeContent();

  // The stream is moved in, so the caller's stream is used up from here on.
  CStream main = UnscrambleGameDataInPlace(std::move(file));
  return ReadMainBlock(main, game, observer);
}

}  // namespace

// Any exception other than these two passes straight through, and `game` is then left untouched as
// well.
LoadFailure ReadAllOrNothing(GameData& game,
                             const std::function<LoadFailure(GameData& loaded)>& read) {
  GameData loaded;
  LoadFailure failure;
  try {
    failure = read(loaded);
  } catch (const StreamError&) {
    failure = LoadFailure::Corrupted;
  } catch (const std::bad_alloc&) {
    failure = LoadFailure::Corrupted;
  }
  if (failure == LoadFailure::None) game = std::move(loaded);
  return failure;
}

LoadFailure ReadGameFile(CStream& file, GameData& game, LoadObserver* observer) {
  // The lambda captures `file` and `observer` by reference; it runs within this call.
  return ReadAllOrNothing(game, [&](GameData& loaded) { return ReadAll(file, loaded, observer); });
}

LoadFailure LoadGameFile(const std::string& path, GameData& game, LoadObserver* observer) {
  CStream file;
  if (!file.MapFromFile(path)) return LoadFailure::CannotRead;
  return ReadGameFile(file, game, observer);
}

// The header is written in the order ReadAll reads it. The random draws come in a fixed order
// (table, two values below 32, then the rest inside ScrambleGameData), so an engine in the same
// state gives the same bytes.
Bytes WriteGameData(const GameData& game, std::mt19937& rng) {
  CStream out;
  out.WriteInteger(kGameMagic);
  out.WriteInteger(kGameVersion);
  out.WriteBoolean(game.debugMode);
  WriteGameSettings(out, game.settings);
  out.WriteString(game.d3dxFileName);
  out.WriteCompressedSubStream(game.d3dxLibrary);

  CStream main;
  WriteMainBlock(main, game, rng);

  std::uint8_t table[256];
  RandomScrambleTable(rng, table);
  ScrambleGameData(main.Content(), table, static_cast<std::int32_t>(rng() % 32),
                   static_cast<std::int32_t>(rng() % 32), rng, out);
  return out.TakeContent();
}

Bytes WriteGameFile(const GameData& game, std::mt19937& rng, const Bytes& prefix) {
  std::size_t offset = kFirstDataOffset;
  if (prefix.size() > offset) {
    // Rounds the excess up to a whole step: a 700000-byte prefix is 608 over, which becomes 10000,
    // so the data starts at 709392, an offset ReadAll's scan reaches.
    offset += (prefix.size() - offset + kDataOffsetStep - 1) / kDataOffsetStep * kDataOffsetStep;
  }
  Bytes file = prefix;
  // Zero padding only grows the buffer, since offset is never below the prefix size.
  file.resize(offset, 0);
  Bytes data = WriteGameData(game, rng);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

bool SaveGameFile(const std::string& path, const GameData& game, std::mt19937& rng,
                  const Bytes& prefix) {
  CStream out(WriteGameFile(game, rng, prefix));
  std::string temp = path + ".tmp";
  // Writing to a side file and renaming it means a failed write leaves any file already at `path`
  // as it was; when the rename fails, false is returned and the temporary file stays behind.
  if (!out.SaveToFile(temp)) return false;
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  return !error;
}

}  // namespace vrun
