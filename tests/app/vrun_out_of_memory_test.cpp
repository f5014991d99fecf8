// vrun when game code asks for more memory than there is: the failed allocation is a fatal
// error of the action that made it, and the game ends, whatever the frame count.
#include <gtest/gtest.h>

#include "support/game_builder.h"
#include "support/run_program.h"

#if defined(__SANITIZE_ADDRESS__)
#define VRUN_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRUN_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace vrun {
namespace {

// Room for the runner with its drawing driver kept to one thread (about 600 MB of address
// space), and a few hundred megabytes more for the game.
constexpr long kAddressSpaceKiB = 1200000;

TEST(VrunOutOfMemory, AStepThatRunsOutOfMemoryEndsTheGame) {
#ifdef VRUN_TEST_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  GameData game = test::SmallGame();
  CObject object;
  // Each row of a two-dimensional array holds 32000 values: the rows soon fill the limit.
  object.EventSlot(kEventStep, 0)->AddCodeAction("for (i = 0; i < 32000; i += 1) a[i, 31999] = i;");
  game.objects.slots = {ObjectTable::Slot{"obj_hog", object}};
  game.rooms.slots[0]->resource.instances = {RRoomInstance{0, 0, 0, 100001, ""}};
  const std::string path = test::WriteTempFile("hog.vgame", test::BuildGameFile(game));
  // Limited address space, in a shell of its own; killed if it still runs after a while.
  const test::ProgramResult result = test::RunProgram(
      "ulimit -v " + std::to_string(kAddressSpaceKiB) + " && LP_NUM_THREADS=1 timeout -s KILL 60 " +
      std::string(VRUN_BINARY) + " --headless --frames 1000000 " + test::Quote(path));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            "FATAL ERROR in\naction number 1\nof Step Event\nfor object obj_hog:\n\n"
            "Out of memory.\n");
}

}  // namespace
}  // namespace vrun
