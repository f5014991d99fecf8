// Following views: the borders, centring, the clamp to the room (negative for a view wider
// than the room), the speed limit, a followed object with no instance, and the region size the
// visible ports ask for.
#include "graphics/room_views.h"

#include <gtest/gtest.h>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

// One table row: the room and view geometry, the view's starting xview, the followed instance's x
// and the xview expected after one update; hspeed -1 leaves the move unlimited here.
struct FollowCase {
  const char* name;
  std::int32_t roomWidth, wview, hborder, hspeed, xview;
  double instanceX;
  std::int32_t expectedXview;
};

TEST(RoomViews, AViewFollowsItsInstanceWithinBordersClampAndSpeed) {
  // With xview 100, wview 200 and hborder 32 the instance may lie within 132..268: at 290 the view
  // goes to 290 − 168 = 122, at 120 to 88. With hborder 100 the borders meet and the view centres:
  // 501 − 100 = 401, and 400.5 rounds to even 400. The right clamp is room width − wview, 800 or
  // −100 for a view wider than the room; speed 5 stops the move to 122 at 105.
  const FollowCase cases[] = {
      {"inside the borders", 1000, 200, 32, -1, 100, 200, 100},
      {"past the right border", 1000, 200, 32, -1, 100, 290, 122},
      {"past the left border", 1000, 200, 32, -1, 100, 120, 88},
      {"borders meet: centred", 1000, 200, 100, -1, 0, 501, 401},
      {"halves to even", 1000, 200, 100, -1, 0, 500.5, 400},
      {"clamped at the left", 1000, 200, 32, -1, 100, 10, 0},
      {"clamped at the right", 1000, 200, 32, -1, 700, 990, 800},
      {"wider than the room", 300, 400, 32, -1, 0, 150, -100},
      {"speed limit", 1000, 200, 32, 5, 100, 290, 105},
      {"speed 0 never moves", 1000, 200, 32, 0, 100, 600, 100},
  };
  for (const FollowCase& c : cases) {
    GameFixture f;
    const auto object = f.AddObject("obj_player");
    CRoom room;
    room.width = c.roomWidth;
    room.height = 480;
    room.viewsEnabled = true;
    CView& view = room.views[0];
    view.visible = true;
    view.xview = c.xview;
    view.wview = c.wview;
    view.hview = 480;
    view.hborder = c.hborder;
    view.hspeed = c.hspeed;
    view.objectFollowed = object;
    f.AddRoom("rm", room);
    f.Start();
    // The instance is placed after Start at the case's x and y 0, and the lists are rebuilt before
    // the update.
    f.Lists().AddWithId(100500, object, c.instanceX, 0);
    f.Lists().RebuildObjectLists();
    CViewMappingTable table;
    UpdateViews(*f.runtime->CurrentRoom(), table);
    // Both the room's view and its mapping slot must hold the new xview.
    EXPECT_EQ(f.runtime->CurrentRoom()->room.views[0].xview, c.expectedXview) << c.name;
    EXPECT_TRUE(table[0].inUse) << c.name;
    EXPECT_EQ(table[0].xview, c.expectedXview) << c.name;
  }
}

TEST(RoomViews, AViewWithNothingToFollowStaysAndViewsOffFreeTheSlots) {
  GameFixture f;
  const auto object = f.AddObject("obj_player");
  CRoom room;
  room.viewsEnabled = true;
  room.views[0].visible = true;
  room.views[0].xview = 33;
  // View 0 follows an object with no instance in the room and view 1 an id nothing matches; both
  // must keep their xview.
  room.views[0].objectFollowed = object;
  room.views[1].visible = true;
  room.views[1].xview = 44;
  room.views[1].objectFollowed = 123456;  // no such instance
  f.AddRoom("rm", room);
  f.Start();
  CViewMappingTable table;
  // Slot 2 has no visible view behind it, so the update must mark it unused.
  table[2].inUse = true;
  UpdateViews(*f.runtime->CurrentRoom(), table);
  EXPECT_EQ(table[0].xview, 33);
  EXPECT_EQ(table[1].xview, 44);
  EXPECT_FALSE(table[2].inUse);
  // With views off every slot is freed, even those of visible views.
  f.runtime->CurrentRoom()->room.viewsEnabled = false;
  UpdateViews(*f.runtime->CurrentRoom(), table);
  EXPECT_FALSE(table[0].inUse);
  EXPECT_FALSE(table[1].inUse);
}

TEST(RoomViews, TheRegionIsTheUnionOfTheVisiblePortsOrTheRoom) {
  CRoom room;
  room.width = 1000;
  room.height = 700;
  // Without views the region is the room cut to the given size: 1000 × 700 fits in 1920 × 1080,
  // while 800 × 600 limits both sides.
  EXPECT_EQ(RegionSizeForRoom(room, 1920, 1080), (CIntPoint{1000, 700}));
  EXPECT_EQ(RegionSizeForRoom(room, 800, 600), (CIntPoint{800, 600}));
  room.viewsEnabled = true;
  EXPECT_EQ(RegionSizeForRoom(room, 1920, 1080), (CIntPoint{8, 8}));
  room.views[0].visible = true;
  room.views[0].xport = 0;
  room.views[0].wport = 320;
  room.views[0].hport = 240;
  room.views[3].visible = true;
  room.views[3].xport = 320;
  room.views[3].yport = 10;
  room.views[3].wport = 100;
  room.views[3].hport = 100;
  // The ports reach right to max(0 + 320, 320 + 100) = 420 and down to max(0 + 240, 10 + 100) =
  // 240.
  EXPECT_EQ(RegionSizeForRoom(room, 1920, 1080), (CIntPoint{420, 240}));
}

}  // namespace
}  // namespace vrun
