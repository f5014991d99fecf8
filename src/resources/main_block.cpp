// The plain main block: its short preamble and the sixteen sections in table order.
#include "resources/main_block.h"

namespace vrun {

LoadFailure ReadMainBlock(CStream& main, GameData& game, LoadObserver* observer) {
  std::int32_t filler = main.ReadInteger();
  // The filler count is followed by that many 4-byte integers; a zero or negative count skips
  // nothing.
  if (filler > 0) main.Skip(static_cast<std::size_t>(filler) * 4);
  game.mainFlag = main.ReadBoolean();
  game.gameId = main.ReadInteger();
  main.ReadBuffer(game.guid.data(), game.guid.size());

  bool first = true;
  for (const SectionDef& section : GameSections()) {
    if (observer) observer->Progress(section.progress, section.text);
    // Each section is preceded by its version. On a mismatch the section reader is not called, and
    // either failure stops the load at once.
    bool ok = main.ReadInteger() == section.version && section.read(main, game);
    // Only a failure in the first section of the table reports ExtensionPackages; a failure in any
    // later section reports ResourceData.
    if (!ok) return first ? LoadFailure::ExtensionPackages : LoadFailure::ResourceData;
    first = false;
  }
  return LoadFailure::None;
}

LoadFailure ReadPlainMainBlock(CStream& main, GameData& game) {
  return ReadAllOrNothing(game, [&](GameData& loaded) { return ReadMainBlock(main, loaded); });
}

void WriteMainBlock(CStream& main, const GameData& game, std::mt19937& rng) {
  // Between 0 and 63 random integers, which ReadMainBlock skips by their count.
  std::int32_t filler = static_cast<std::int32_t>(rng() % 64);
  main.WriteInteger(filler);
  for (std::int32_t i = 0; i < filler; ++i)
    main.WriteInteger(static_cast<std::int32_t>(rng()));
  main.WriteBoolean(game.mainFlag);
  main.WriteInteger(game.gameId);
  main.WriteBuffer(game.guid.data(), game.guid.size());
  for (const SectionDef& section : GameSections()) {
    main.WriteInteger(section.version);
    section.write(main, game);
  }
}

}  // namespace vrun
