// CRoom: a room resource with its eight background layers (CBack), eight views (CView), the
// instances placed in it (RRoomInstance) and its tiles (RTile); its stored record. Entering and
// running a room, and the live instances made from the placed ones, belong to the runtime.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/background.h"
#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kRoomNamePrefix = "__newroom";
inline constexpr std::int32_t kRoomRecordVersion = 541;
inline constexpr std::size_t kRoomLayerCount = 8;
inline constexpr std::size_t kRoomViewCount = 8;
inline constexpr std::int32_t kRoomDefaultBlend = 16777215;

struct CBack {
  bool visible = false;
  bool foreground = false;
  std::int32_t backgroundIndex = -1;
  double x = 0;
  double y = 0;
  bool htiled = true;
  bool vtiled = true;
  double hspeed = 0;
  double vspeed = 0;
  double xscale = 1;
  double yscale = 1;
  std::int32_t blend = kRoomDefaultBlend;
  double alpha = 1;
  // The stored flag that asks for the layer to fill the room; the scales above come from it
  // when the room is read, and it is kept so that the record is written back as it was.
  bool stretch = false;
  bool operator==(const CBack&) const = default;
};

struct CView {
  bool visible = false;
  std::int32_t xview = 0;
  std::int32_t yview = 0;
  std::int32_t wview = 640;
  std::int32_t hview = 480;
  std::int32_t xport = 0;
  std::int32_t yport = 0;
  std::int32_t wport = 640;
  std::int32_t hport = 480;
  double angle = 0;
  std::int32_t hborder = 32;
  std::int32_t vborder = 32;
  std::int32_t hspeed = -1;
  std::int32_t vspeed = -1;
  std::int32_t objectFollowed = -1;
  bool operator==(const CView&) const = default;
};

// An instance as placed in the room: the live instance is made from it on entering the room.
struct RRoomInstance {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t objectIndex = 0;
  std::int32_t id = 0;
  std::string creationCode;
  bool operator==(const RRoomInstance&) const = default;
};

struct RTile {
  double x = 0;
  double y = 0;
  std::int32_t background = -1;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double depth = 0;
  std::int32_t id = 0;
  double xscale = 1;
  double yscale = 1;
  std::int32_t blend = kRoomDefaultBlend;
  double alpha = 1;
  bool visible = true;
  bool operator==(const RTile&) const = default;
};

class CRoom {
 public:
  std::string caption;
  std::int32_t speed = 30;
  std::int32_t width = 640;
  std::int32_t height = 480;
  bool persistent = false;
  std::int32_t colour = 12632256;
  bool showColour = true;
  std::array<CBack, kRoomLayerCount> backgrounds{};
  bool viewsEnabled = false;
  std::array<CView, kRoomViewCount> views{};
  std::string creationCode;
  std::vector<RRoomInstance> instances;
  std::vector<RTile> tiles;
  // How many layers and views the record stored (8 in complete data); writing stores as many.
  std::int32_t storedLayerCount = static_cast<std::int32_t>(kRoomLayerCount);
  std::int32_t storedViewCount = static_cast<std::int32_t>(kRoomViewCount);

  // Layer and view by index; none outside 0..7.
  CBack* Layer(std::int64_t index);
  CView* View(std::int64_t index);
  // Tile by position; none outside 0..count-1.
  const RTile* Tile(std::int64_t position) const;
  bool SetTile(std::int64_t position, const RTile& tile);
  // Appends the tile with the id after `lastTileId`, which it advances; the tile's position.
  std::int32_t AddTile(RTile tile, std::int32_t& lastTileId);

  bool operator==(const CRoom&) const = default;
};

// What reading a room needs from the tables read before it.
struct RoomReadContext {
  // Layers that stretch take their scales from the sizes of these backgrounds.
  const BackgroundTable* backgrounds = nullptr;
  // Instances must name an object index below this.
  std::int32_t objectCount = 0;
};

// Gives each stretched layer among the stored ones the scales that make its background fill
// the room; other layers, and layers whose background does not exist, keep their scales.
void ApplyLayerStretch(CRoom& room, const BackgroundTable& backgrounds);

// False for a wrong version, more than 8 layers or views, or an instance of an object index
// outside the object table; short data, or a count beyond it, throws StreamError. The room is
// replaced only on success.
bool ReadRoomRecord(CStream& stream, CRoom& room, const RoomReadContext& context);
void WriteRoomRecord(CStream& stream, const CRoom& room);

using RoomTable = ResourceTable<CRoom>;

}  // namespace vrun
