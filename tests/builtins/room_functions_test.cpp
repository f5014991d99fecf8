// The room and game functions set the pending request that the loop carries out: room changes
// by index and by the room order with its ends, restart, end and load, and the fatal errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;
using Messages = std::vector<std::string>;

// Rooms 0, 1 and 2 with the room order 2, 0, 1; room 3 exists but is not in the order.
class RoomFunctions : public ::testing::Test {
 protected:
  RoomFunctions() {
    f.AddRoom("room_a");
    f.AddRoom("room_b");
    f.AddRoom("room_c");
    f.AddRoom("room_extra");
    f.game.roomOrder = {2, 0, 1};
    f.Start();
  }

  // Runs `code` in room `room` (entered afresh) and gives the pending code it leaves.
  std::int32_t PendingAfter(const std::string& code, std::int32_t room) {
    if (f.runtime->CurrentRoomIndex() != room) f.runtime->ChangeRoom(room);
    f.loop.pendingCode = kPendingNone;
    f.errors.clear();
    f.fatalErrors.clear();
    f.Run(code);
    return f.loop.pendingCode;
  }

  GameFixture f;
};

TEST_F(RoomFunctions, RequestsFollowTheRoomOrder) {
  const struct {
    const char* code;
    std::int32_t room;
    std::int32_t pending;
    Messages fatal;
  } cases[] = {
      {"room_goto(room_b)", 2, 1, {}},
      {"room_goto(2)", 2, 2, {}},
      {"room_goto(4)", 2, kPendingFatalError, {"Unexisting room number: 4"}},
      {"room_goto(-1)", 2, kPendingFatalError, {"Unexisting room number: -1"}},
      {"room_goto_next()", 2, 0, {}},
      {"room_goto_next()", 0, 1, {}},
      {"room_goto_next()", 1, kPendingFatalError, {"Moving to next room after the last room."}},
      {"room_goto_previous()", 1, 0, {}},
      {"room_goto_previous()", 0, 2, {}},
      {"room_goto_previous()",
       2,
       kPendingFatalError,
       {"Moving to previous room before the first room."}},
      // A room outside the order has no neighbours.
      {"room_goto_next()", 3, kPendingFatalError, {"Moving to next room after the last room."}},
      {"room_restart()", 0, 0, {}},
      {"room_restart()", 3, 3, {}},
      {"game_end()", 0, kPendingEndGame, {}},
      {"game_restart()", 0, kPendingRestart, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PendingAfter(c.code, c.room), c.pending) << c.code << " in room " << c.room;
    EXPECT_EQ(f.fatalErrors, c.fatal) << c.code << " in room " << c.room;
    EXPECT_EQ(f.errors, c.fatal) << c.code << " in room " << c.room;
  }
}

TEST_F(RoomFunctions, RoomGotoKeepsTheTransitionKind) {
  f.loop.transitionKind = 5;
  EXPECT_EQ(PendingAfter("room_goto(room_a)", 2), 0);
  EXPECT_EQ(f.loop.transitionKind, 5);
}

TEST_F(RoomFunctions, PreviousAndNextInTheOrder) {
  const struct {
    double room;
    double previous;
    double next;
  } cases[] = {
      {2, -1, 0}, {0, 2, 1}, {1, 0, -1}, {3, -1, -1}, {4, -1, -1}, {-1, -1, -1}, {0.4, 2, 1},
  };
  for (const auto& c : cases) {
    const std::string room = std::to_string(c.room);
    EXPECT_EQ(f.Real("return room_previous(" + room + ")"), c.previous) << c.room;
    EXPECT_EQ(f.Real("return room_next(" + room + ")"), c.next) << c.room;
  }
}

TEST_F(RoomFunctions, GameLoadRequestsTheLoadOfItsFile) {
  EXPECT_EQ(PendingAfter("game_load('slot1.sav')", 2), kPendingLoadGame);
  EXPECT_EQ(f.loop.loadFileName, "slot1.sav");
}

}  // namespace
}  // namespace vrun
