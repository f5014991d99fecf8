// The tile functions: adding, deleting, reading and changing the current room's tiles one by
// one (by id) and a layer (a depth) at a time. Ids are rounded; a function given an id that no
// tile has reports "Tile does not exist." and gives 0.
#include <optional>
#include <string>

#include "builtins/arguments.h"
#include "builtins/graphics_function_tables.h"
#include "runtime/game_runtime.h"
#include "runtime/room_tiles.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// Reported without a result when an id names no tile. TileDelete uses it directly and every other
// per-tile function gets it through TileArg.
constexpr const char* kNoTile = "Tile does not exist.";
constexpr const char* kNoBackground = "Background does not exist.";

// The running room's tiles, or nothing when no room runs.
std::optional<CRoomTiles> Tiles() {
  CGameRuntime* game = RunningGame();
  // Without a game, or a game with no current room, there are no tiles. Every tile function then
  // returns without reporting anything.
  if (game == nullptr || game->CurrentRoom() == nullptr) return std::nullopt;
  CRunRoom& room = *game->CurrentRoom();
  // A new CRoomTiles is built on every call from the current room's tile list and its
  // lastFoundTile, so each function works on whichever room is current when it runs.
  return CRoomTiles(room.room.tiles, room.lastFoundTile);
}

bool BackgroundExists(std::int32_t index) {
  CGameRuntime* game = RunningGame();
  // False when no game runs, so adding a tile or changing a tile's background then fails with the
  // background message.
  return game != nullptr && game->Game().backgrounds.Exists(index);
}

// The tile named by the first argument; reports the missing tile.
RTile* TileArg(const BuiltinCall& call) {
  auto tiles = Tiles();
  RTile* tile = tiles ? tiles->Find(IntArg(call, 0)) : nullptr;
  // The missing-tile message is reported only when a room exists. With no room the caller just
  // gets nullptr and skips its work silently.
  if (tile == nullptr && tiles) ReportRuntimeError(kNoTile, false);
  return tile;
}

void TileAdd(const BuiltinCall& call, RValue& result) {
  auto tiles = Tiles();
  // With no room the result is left unset, not -1.
  if (!tiles) return;
  // Fields this function does not assign (visible, xscale, yscale, blend, alpha) keep RTile's
  // default values.
  RTile tile;
  tile.background = IntArg(call, 0);
  // The background is checked before anything else is read. A rejected add returns -1 and does not
  // bump lastTileId, so no id is used up.
  if (!BackgroundExists(tile.background)) {
    ReportRuntimeError(kNoBackground, false);
    SetReal(result, -1);
    return;
  }
  tile.left = IntArg(call, 1);
  tile.top = IntArg(call, 2);
  tile.width = IntArg(call, 3);
  tile.height = IntArg(call, 4);
  tile.x = RealArg(call, 5);
  tile.y = RealArg(call, 6);
  tile.depth = RealArg(call, 7);
  // The game-wide counter is incremented before it is read. If the last id handed out was 10000,
  // this tile gets 10001.
  tile.id = ++RunningGame()->lastTileId;
  // The result is the id of the tile as Add stored it.
  SetReal(result, tiles->Add(tile).id);
}

void TileDelete(const BuiltinCall& call, RValue&) {
  auto tiles = Tiles();
  // Delete returning false means no tile has that id. A missing room is silent, as elsewhere.
  if (tiles && !tiles->Delete(IntArg(call, 0))) ReportRuntimeError(kNoTile, false);
}

void TileExists(const BuiltinCall& call, RValue& result) {
  auto tiles = Tiles();
  // Short-circuit evaluation gives 0 when no room runs. Unlike the getters, this reports no error
  // for a missing tile.
  SetReal(result, tiles && tiles->Find(IntArg(call, 0)) != nullptr ? 1 : 0);
}

// One getter per field: the field's value, 0 for a missing tile.
template <auto Field>
void TileGet(const BuiltinCall& call, RValue& result) {
  // Field is a pointer to an RTile member, giving one instantiation per table entry. The cast
  // turns the bool visible into 1 or 0. A missing tile leaves the result unset.
  if (const RTile* tile = TileArg(call)) SetReal(result, static_cast<double>(tile->*Field));
}

void TileSetVisible(const BuiltinCall& call, RValue&) {
  // In every setter argument 0 is the tile id and the new values start at argument 1.
  if (RTile* tile = TileArg(call)) tile->visible = BoolArg(call, 1);
}

void TileSetBackground(const BuiltinCall& call, RValue&) {
  RTile* tile = TileArg(call);
  // The tile is checked first. A missing tile reports only the tile message, and the new
  // background is then never checked.
  if (tile == nullptr) return;
  const std::int32_t background = IntArg(call, 1);
  // An unknown background leaves the tile's current background unchanged.
  if (!BackgroundExists(background)) {
    ReportRuntimeError(kNoBackground, false);
    return;
  }
  tile->background = background;
}

void TileSetRegion(const BuiltinCall& call, RValue&) {
  RTile* tile = TileArg(call);
  if (tile == nullptr) return;
  // All four region values are written together. A partial region change is not possible through
  // this function.
  tile->left = IntArg(call, 1);
  tile->top = IntArg(call, 2);
  tile->width = IntArg(call, 3);
  tile->height = IntArg(call, 4);
}

void TileSetPosition(const BuiltinCall& call, RValue&) {
  RTile* tile = TileArg(call);
  if (tile == nullptr) return;
  tile->x = RealArg(call, 1);
  tile->y = RealArg(call, 2);
}

void TileSetDepth(const BuiltinCall& call, RValue&) {
  if (RTile* tile = TileArg(call)) tile->depth = RealArg(call, 1);
}

void TileSetScale(const BuiltinCall& call, RValue&) {
  RTile* tile = TileArg(call);
  if (tile == nullptr) return;
  tile->xscale = RealArg(call, 1);
  tile->yscale = RealArg(call, 2);
}

void TileSetBlend(const BuiltinCall& call, RValue&) {
  if (RTile* tile = TileArg(call)) tile->blend = IntArg(call, 1);
}

void TileSetAlpha(const BuiltinCall& call, RValue&) {
  if (RTile* tile = TileArg(call)) tile->alpha = RealArg(call, 1);
}

void TileFind(const BuiltinCall& call, RValue& result) {
  auto tiles = Tiles();
  // Gives -1 with no room. Otherwise it passes on whatever FindAt reports for the point and the
  // flag in argument 2.
  SetReal(result, tiles ? tiles->FindAt(IntArg(call, 0), IntArg(call, 1), BoolArg(call, 2)) : -1);
}

void TileDeleteAt(const BuiltinCall& call, RValue&) {
  // Unlike TileDelete, nothing is reported here when no tile lies at the point.
  if (auto tiles = Tiles()) tiles->DeleteAt(IntArg(call, 0), IntArg(call, 1), BoolArg(call, 2));
}

void TileLayerHide(const BuiltinCall& call, RValue&) {
  // A layer is named by its depth, read as a real and not rounded like tile ids.
  if (auto tiles = Tiles()) tiles->SetLayerVisible(RealArg(call, 0), false);
}

void TileLayerShow(const BuiltinCall& call, RValue&) {
  if (auto tiles = Tiles()) tiles->SetLayerVisible(RealArg(call, 0), true);
}

void TileLayerDelete(const BuiltinCall& call, RValue&) {
  if (auto tiles = Tiles()) tiles->DeleteLayer(RealArg(call, 0));
}

void TileLayerShift(const BuiltinCall& call, RValue&) {
  // Arguments 1 and 2 are the shift amounts for the layer given by argument 0.
  if (auto tiles = Tiles()) tiles->ShiftLayer(RealArg(call, 0), RealArg(call, 1), RealArg(call, 2));
}

void TileLayerFind(const BuiltinCall& call, RValue& result) {
  auto tiles = Tiles();
  // Gives -1 with no room, the same no-room value tile_find uses.
  SetReal(result,
          tiles ? tiles->FindInLayer(RealArg(call, 0), RealArg(call, 1), RealArg(call, 2)) : -1);
}

void TileLayerDeleteAt(const BuiltinCall& call, RValue&) {
  if (auto tiles = Tiles()) {
    tiles->DeleteInLayerAt(RealArg(call, 0), RealArg(call, 1), RealArg(call, 2));
  }
}

void TileLayerDepth(const BuiltinCall& call, RValue&) {
  // Moves the layer at depth argument 0 to depth argument 1.
  if (auto tiles = Tiles()) tiles->SetLayerDepth(RealArg(call, 0), RealArg(call, 1));
}

// Each entry's count is one more than the highest argument index the function reads. For example,
// tile_add reads indices 0 to 7 and declares 8.
constexpr BuiltinFunctionDef kTileFunctions[] = {
    {"tile_add", TileAdd, 8},
    {"tile_delete", TileDelete, 1},
    {"tile_exists", TileExists, 1},
    {"tile_get_x", TileGet<&RTile::x>, 1},
    {"tile_get_y", TileGet<&RTile::y>, 1},
    {"tile_get_left", TileGet<&RTile::left>, 1},
    {"tile_get_top", TileGet<&RTile::top>, 1},
    {"tile_get_width", TileGet<&RTile::width>, 1},
    {"tile_get_height", TileGet<&RTile::height>, 1},
    {"tile_get_depth", TileGet<&RTile::depth>, 1},
    {"tile_get_visible", TileGet<&RTile::visible>, 1},
    {"tile_get_xscale", TileGet<&RTile::xscale>, 1},
    {"tile_get_yscale", TileGet<&RTile::yscale>, 1},
    {"tile_get_blend", TileGet<&RTile::blend>, 1},
    {"tile_get_alpha", TileGet<&RTile::alpha>, 1},
    {"tile_get_background", TileGet<&RTile::background>, 1},
    {"tile_set_visible", TileSetVisible, 2},
    {"tile_set_background", TileSetBackground, 2},
    {"tile_set_region", TileSetRegion, 5},
    {"tile_set_position", TileSetPosition, 3},
    {"tile_set_depth", TileSetDepth, 2},
    {"tile_set_scale", TileSetScale, 3},
    {"tile_set_blend", TileSetBlend, 2},
    {"tile_set_alpha", TileSetAlpha, 2},
    {"tile_find", TileFind, 3},
    {"tile_delete_at", TileDeleteAt, 3},
    {"tile_layer_hide", TileLayerHide, 1},
    {"tile_layer_show", TileLayerShow, 1},
    {"tile_layer_delete", TileLayerDelete, 1},
    {"tile_layer_shift", TileLayerShift, 3},
    {"tile_layer_find", TileLayerFind, 3},
    {"tile_layer_delete_at", TileLayerDeleteAt, 3},
    {"tile_layer_depth", TileLayerDepth, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> TileFunctionTable() {
  // The span refers to a namespace-scope constexpr array, so it stays valid for the whole program.
  return kTileFunctions;
}

}  // namespace vrun
