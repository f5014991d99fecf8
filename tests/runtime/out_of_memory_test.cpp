// A failed allocation in game code: a fatal error of the running action, the event's context
// left as it was before the event.
#include <gtest/gtest.h>

#include <new>

#include "resources/event_names.h"
#include "runtime/game_fixture.h"
#include "runtime/game_loop.h"
#include "script/function_registry.h"

namespace vrun {
namespace {

using testing::GameFixture;

void FailAllocation(const BuiltinCall&, RValue&) {
  throw std::bad_alloc();
}

void RegisterFailingFunction() {
  // Registered after the game's own functions, so that their indices stay.
  static const RegisterOutcome registered =
      RegisterFunction("test_fail_allocation", FailAllocation, 0);
  ASSERT_EQ(registered, RegisterOutcome::Registered);
}

TEST(OutOfMemory, AFailedAllocationInAnEventIsAFatalErrorOfItsAction) {
  GameFixture f;
  RegisterFailingFunction();
  const auto object = f.AddObject("obj");
  f.AddCode(object, kEventStep, 0, "test_fail_allocation()");
  f.AddRoom("room");
  f.Start();
  f.Run("instance_create(0, 0, obj)");

  EXPECT_THROW(f.runtime->NormalStep(), std::bad_alloc);
  EXPECT_EQ(f.fatalErrors, std::vector<std::string>{std::string(kOutOfMemoryMessage)});
  EXPECT_EQ(f.loop.pendingCode, kPendingFatalError);
  EXPECT_FALSE(f.runtime->InEvent());
}

TEST(OutOfMemory, AFailureInANestedEventIsReportedOnce) {
  GameFixture f;
  RegisterFailingFunction();
  const auto object = f.AddObject("obj");
  f.AddCode(object, kEventStep, 0, "event_user(0)");
  f.AddCode(object, kEventOther, 10, "test_fail_allocation()");
  f.AddRoom("room");
  f.Start();
  f.Run("instance_create(0, 0, obj)");

  EXPECT_THROW(f.runtime->NormalStep(), std::bad_alloc);
  EXPECT_EQ(f.fatalErrors, std::vector<std::string>{std::string(kOutOfMemoryMessage)});
  EXPECT_FALSE(f.runtime->InEvent());
}

}  // namespace
}  // namespace vrun
