// Performing events from code: an instance's own or inherited events, another object's event
// run for the caller, the user-defined event numbers, and event_inherited along the parent
// chain.
#include <gtest/gtest.h>

#include <string>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

// obj_grand <- obj_parent <- obj_child, and obj_stranger apart. Every logged event writes the
// letter of its object and the event_object it runs under.
class EventFunctions : public ::testing::Test {
 protected:
  EventFunctions() {
    grand = f.AddObject("obj_grand");
    parent = f.AddObject("obj_parent", grand);
    child = f.AddObject("obj_child", parent);
    stranger = f.AddObject("obj_stranger");
    f.AddCode(grand, kEventOther, kOtherUserDefined0,
              "global.log += 'G' + string(event_object); event_inherited()");
    f.AddCode(parent, kEventOther, kOtherUserDefined0,
              "global.log += 'P' + string(event_object); event_inherited()");
    f.AddCode(child, kEventOther, kOtherUserDefined0 + 1, "global.log += 'C1'");
    f.AddCode(stranger, kEventOther, kOtherUserDefined0 + 15, "global.log += 'S15'; mark = 1");
    f.AddCode(stranger, kEventStep, 2, "global.log += 'Send'; event_inherited()");
    f.AddRoom("room_a");
    f.Start();
    f.Run("instance_create(0, 0, obj_child); instance_create(0, 0, obj_stranger)");
    childInstance = f.Find(100001);
    strangerInstance = f.Find(100002);
  }

  std::string LogOf(const std::string& code, CInstance* self) {
    f.Run("global.log = ''");
    f.Run(code, self);
    return f.GlobalText("log");
  }

  GameFixture f;
  std::int32_t grand = -1, parent = -1, child = -1, stranger = -1;
  CInstance* childInstance = nullptr;
  CInstance* strangerInstance = nullptr;
};

TEST_F(EventFunctions, EventsArePerformedByTypeAndNumber) {
  const struct {
    const char* code;
    bool onChild;
    const char* log;
  } cases[] = {
      // The child inherits user event 0 from its parent, whose event_inherited runs the
      // grandparent's; the grandparent has no parent, so its own call does nothing.
      {"event_user(0)", true, "P1G0"},
      {"event_perform(ev_other, ev_user0)", true, "P1G0"},
      {"event_user(1)", true, "C1"},
      {"event_user(15)", false, "S15"},
      {"event_perform(ev_other, ev_user0 + 15)", false, "S15"},
      {"event_user(16)", false, ""},
      {"event_user(-1)", false, ""},
      {"event_user(0)", false, ""},
      {"event_perform(ev_step, ev_step_end)", false, "Send"},
      {"event_perform(ev_step, ev_step_normal)", false, ""},
      // Another object's event, found through its parents, run for the caller.
      {"event_perform_object(obj_parent, ev_other, ev_user0)", false, "P1G0"},
      {"event_perform_object(obj_child, ev_other, ev_user1)", false, "C1"},
      {"event_perform_object(obj_grand, ev_other, ev_user1)", false, ""},
      {"event_perform_object(99, ev_other, ev_user0)", false, ""},
      // Outside any event there is nothing to inherit.
      {"event_inherited()", true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogOf(c.code, c.onChild ? childInstance : strangerInstance), c.log) << c.code;
  }
  EXPECT_TRUE(f.errors.empty());
}

TEST_F(EventFunctions, AnotherObjectsEventRunsForTheCaller) {
  f.Run("global.log = ''");
  f.Run("mark = 0", childInstance);
  f.Run("mark = 0", strangerInstance);
  f.Run("event_perform_object(obj_stranger, ev_other, ev_user15)", childInstance);
  EXPECT_EQ(f.Real("return mark", childInstance), 1);
  EXPECT_EQ(f.Real("return mark", strangerInstance), 0);
}

TEST_F(EventFunctions, NothingIsPerformedWhileARequestIsPending) {
  f.loop.pendingCode = kPendingEndGame;
  EXPECT_EQ(LogOf("event_user(0)", childInstance), "");
}

}  // namespace
}  // namespace vrun
