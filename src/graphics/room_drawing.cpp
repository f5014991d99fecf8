// Room drawing (see room_drawing.h).
#include "graphics/room_drawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/image_drawing.h"
#include "runtime/room_tiles.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// Drawing depths of the fixed parts of a view; what the room holds is drawn at most at 11000.
constexpr double kBackgroundDepth = 12000;
constexpr double kForegroundDepth = -12000;
constexpr double kCursorDepth = -13000;
constexpr double kMostItemDepth = 11000;

class CRoomPainter {
 public:
  CRoomPainter(CGameRuntime& game, CGraphicsSystem& graphics)
      : game_(game), graphics_(graphics), device_(graphics.Device()), room_(*game.CurrentRoom()) {}

  void DrawView(const RArea& area) {
    const CRoom& room = room_.room;
    if (device_.Is3DMode()) device_.ClearDepth();
    if (room.showColour) device_.Clear(room.colour, 1);
    device_.SetDrawingDepth(kBackgroundDepth);
    DrawLayers(area, false);
    DrawItems(area);
    device_.SetDrawingDepth(kForegroundDepth);
    DrawLayers(area, true);
    device_.SetDrawingDepth(kCursorDepth);
    DrawCursor();
  }

 private:
  void DrawLayers(const RArea& area, bool foreground) {
    for (const CBack& layer : room_.room.backgrounds) {
      if (!layer.visible || layer.foreground != foreground) continue;
      CBackground* background = BackgroundOf(layer.backgroundIndex);
      if (background == nullptr) continue;
      RImageDraw draw;
      draw.x = RoundToInt64(layer.x);
      draw.y = RoundToInt64(layer.y);
      draw.xscale = layer.xscale;
      draw.yscale = layer.yscale;
      draw.SetColour(layer.blend);
      draw.alpha = std::isnan(layer.alpha) ? 0 : std::clamp(layer.alpha, 0.0, 1.0);
      DrawTiled(device_, graphics_.BackgroundTexture(*background), draw, area, layer.htiled,
                layer.vtiled);
    }
  }

  // Instances and tiles by depth, the instance first at equal depths.
  void DrawItems(const RArea& area) {
    CInstanceLists& lists = *room_.instances;
    const std::vector<RTile>& tiles = room_.room.tiles;
    std::size_t i = 0, j = 0;
    // Draw events may create, destroy or move instances: the lengths are read again each time.
    while (i < lists.Count() || j < tiles.size()) {
      CInstance* instance = i < lists.Count() ? lists.At(i) : nullptr;
      if (instance != nullptr && (instance->destroyed || !instance->visible)) {
        ++i;
        continue;
      }
      if (j < tiles.size() && !tiles[j].visible) {
        ++j;
        continue;
      }
      if (i >= lists.Count() || (j < tiles.size() && tiles[j].depth > instance->depth)) {
        DrawTile(tiles[j], area);
        ++j;
      } else {
        DrawInstance(*instance);
        ++i;
      }
    }
  }

  void DrawInstance(CInstance& instance) {
    device_.SetDrawingDepth(std::min(instance.depth, kMostItemDepth));
    const GameData& data = game_.Game();
    if (FindEvent(data.objects, instance.object_index(), kEventDraw, 0)) {
      game_.PerformEvent(&instance, &instance, kEventDraw, 0);
      return;
    }
    RImageDraw draw;
    draw.xscale = instance.image_xscale();
    draw.yscale = instance.image_yscale();
    draw.angle = instance.image_angle();
    draw.SetColour(instance.image_blend);
    draw.alpha = instance.image_alpha;
    DrawSpriteFrame(instance.sprite_index(), FloorToInt64(instance.image_index), instance.x(),
                    instance.y(), draw);
  }

  void DrawTile(const RTile& tile, const RArea& area) {
    device_.SetDrawingDepth(std::min(tile.depth, kMostItemDepth));
    const double x2 = tile.x + tile.width * tile.xscale;
    const double y2 = tile.y + tile.height * tile.yscale;
    if (area.right < std::min(tile.x, x2) || area.bottom < std::min(tile.y, y2) ||
        area.left > std::max(tile.x, x2) || area.top > std::max(tile.y, y2)) {
      return;
    }
    CBackground* background = BackgroundOf(tile.background);
    if (background == nullptr) return;
    RImageDraw draw;
    draw.left = tile.left;
    draw.top = tile.top;
    draw.width = tile.width;
    draw.height = tile.height;
    draw.x = tile.x;
    draw.y = tile.y;
    draw.xscale = tile.xscale;
    draw.yscale = tile.yscale;
    draw.SetColour(tile.blend);
    draw.alpha = tile.alpha;
    DrawImage(device_, graphics_.BackgroundTexture(*background), draw);
  }

  void DrawCursor() {
    const CLoopState& loop = game_.Loop();
    RImageDraw draw;
    DrawSpriteFrame(loop.cursorSprite, loop.cursorFrame, game_.MouseX(), game_.MouseY(), draw);
  }

  // The sprite's frame (wrapped) with its origin at (x, y), as `draw` sets scale, angle and
  // colour; nothing for a missing sprite or one without frames.
  void DrawSpriteFrame(std::int32_t spriteIndex, std::int64_t frame, double x, double y,
                       RImageDraw& draw) {
    const CSprite* sprite = game_.Game().sprites.Get(spriteIndex);
    if (sprite == nullptr || sprite->Count() == 0) return;
    const std::int32_t texture = graphics_.SpriteTexture(*sprite, frame);
    if (!WholeImage(device_, texture, draw)) return;
    draw.x = x;
    draw.y = y;
    draw.xorigin = sprite->xOrigin;
    draw.yorigin = sprite->yOrigin;
    DrawImage(device_, texture, draw);
  }

  CBackground* BackgroundOf(std::int32_t index) { return graphics_.Game().backgrounds.Get(index); }

  CGameRuntime& game_;
  CGraphicsSystem& graphics_;
  CGlDevice& device_;
  CRunRoom& room_;
};

// The room area a view draws: its region, widened when turned so that every angle is covered.
RArea ViewArea(const CView& view) {
  if (std::abs(view.angle) < 0.01) {
    return {static_cast<double>(view.xview), static_cast<double>(view.yview),
            static_cast<double>(view.xview) + view.wview,
            static_cast<double>(view.yview) + view.hview};
  }
  const double dx = view.hview / 2, dy = view.wview / 2;  // integer halves
  return {view.xview - dx, view.yview - dy, static_cast<double>(view.xview) + view.wview + dx,
          static_cast<double>(view.yview) + view.hview + dy};
}

}  // namespace

void DrawRunningRoom(CGameRuntime& game, CGraphicsSystem& graphics) {
  CRunRoom* runRoom = game.CurrentRoom();
  if (runRoom == nullptr) return;
  CGlDevice& device = graphics.Device();
  UpdateViews(*runRoom, graphics.Views());
  runRoom->instances->SortByDepth();
  CRoomTiles(runRoom->room.tiles, runRoom->lastFoundTile).SortByDepth();
  CRoomPainter painter(game, graphics);
  const std::int32_t width = graphics.RegionWidth(), height = graphics.RegionHeight();
  if (runRoom->room.viewsEnabled) {
    device.SetViewport(0, 0, width, height);
    device.Clear(graphics.WindowColour(), 1);
    for (std::size_t index = 0; index < kRoomViewCount; ++index) {
      game.viewCurrent = static_cast<std::int32_t>(index);
      // A draw event may have left the room: the views are read from the room each time.
      if (game.CurrentRoom() != runRoom) break;
      const CView& view = runRoom->room.views[index];
      if (!view.visible) continue;
      device.SetViewport(view.xport, view.yport, view.wport, view.hport);
      device.SetViewTransform(view.xview, view.yview, view.wview, view.hview, view.angle);
      painter.DrawView(ViewArea(view));
    }
  } else {
    game.viewCurrent = 0;
    const CRoom& room = runRoom->room;
    // One room pixel per region pixel from the top left. Only the part inside the region can
    // show, and a viewport as large as a huge room would pass the driver's largest: it is cut
    // to the region, which maps every shown pixel the same way.
    const std::int32_t shownWidth = std::min(room.width, width);
    const std::int32_t shownHeight = std::min(room.height, height);
    device.SetViewport(0, 0, shownWidth, shownHeight);
    device.SetViewTransform(0, 0, shownWidth, shownHeight, 0);
    painter.DrawView({0, 0, static_cast<double>(room.width), static_cast<double>(room.height)});
  }
  device.SetViewport(0, 0, width, height);
  device.SetViewTransform(0, 0, width, height, 0);
  game.viewCurrent = 0;
}

void SizeRegionForRoom(CGameRuntime& game, CGraphicsSystem& graphics) {
  const CRunRoom* runRoom = game.CurrentRoom();
  if (runRoom == nullptr) return;
  const CIntPoint size =
      RegionSizeForRoom(runRoom->room, graphics.ScreenWidth(), graphics.ScreenHeight());
  if (size.x == graphics.RegionWidth() && size.y == graphics.RegionHeight()) return;
  graphics.SetRegionSize(size.x, size.y, true);
}

std::string RoomWindowCaption(CGameRuntime& game) {
  const CCaptionState& caption = game.caption;
  const CLoopState& loop = game.Loop();
  std::string text = game.CurrentRoom() != nullptr ? game.CurrentRoom()->room.caption : "";
  if (caption.showScore && (caption.scoreShownAtZero || loop.score > 0)) {
    text += " " + caption.scoreCaption + std::to_string(loop.score);
  }
  if (caption.showLives) text += " " + caption.livesCaption + std::to_string(loop.lives);
  if (caption.showHealth) {
    text += " " + caption.healthCaption + std::to_string(RoundToInt64(loop.health));
  }
  return text;
}

}  // namespace vrun
