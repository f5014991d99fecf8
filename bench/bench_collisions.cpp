// Collision benchmark: rooms of 1000 and 10000 moving instances of two objects, each with a
// collision event against the other and against solid walls around the room, run by the real
// game loop headless (no drawing). The room grows with the instances, so they stay as crowded.
// Prints the cost of one step at both sizes and their ratio; ten times the instances should
// cost at most twelve times as much (comparing every pair would cost a hundred times).
//
//   bench_collisions [--steps N] [--runs N] [--wall] [--only COUNT] [--full-scan]
//       N steps per run (default 100 at 1000 instances; a tenth of that at 10000), --runs runs
//       of each size taken in turn (default 5), medians printed; --wall times wall-clock
//       instead of processor time; --only runs one room of COUNT instances, for profiling;
//       --full-scan answers collisions by scanning every instance instead of by the grid.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/script_setup.h"
#include "bench_game.h"
#include "runtime/spatial_grid.h"

namespace vrun::bench {
namespace {

constexpr std::int32_t kWall = 0, kRed = 1, kBlue = 2;
constexpr int kWallSize = 16;
// Room pixels per moving instance: 1000 instances in a room of 1000 x 1000.
constexpr double kAreaPerInstance = 1000.0;

CSprite SolidSprite(int size) {
  CSprite sprite;
  TBitmap32 image = *TBitmap32::Create(size, size);
  image.Fill(Bgra{255, 255, 255, 255});
  sprite.frames.push_back(std::move(image));
  sprite.RebuildMasks(false, MaskSettings{});
  return sprite;
}

GameData MakeGame(int count) {
  GameData game;
  game.sprites.slots = {SpriteTable::Slot{"spr_wall", SolidSprite(kWallSize)},
                        SpriteTable::Slot{"spr_ball", SolidSprite(8)}};
  CObject wall;
  wall.sprite = 0;
  wall.solid = true;
  const auto ball = [](std::int32_t otherColour) {
    CObject object;
    object.sprite = 1;
    object.EventSlot(kEventCreate, 0)
        ->AddCodeAction("direction = (id * 37) mod 360; speed = 3; meetings = 0;");
    object.EventSlot(kEventCollision, kWall)->AddCodeAction("move_bounce_solid(false);");
    object.EventSlot(kEventCollision, otherColour)->AddCodeAction("meetings += 1;");
    return object;
  };
  const CObject red = ball(kBlue);
  const CObject blue = ball(kRed);
  game.objects.slots = {ObjectTable::Slot{"obj_wall", wall}, ObjectTable::Slot{"obj_red", red},
                        ObjectTable::Slot{"obj_blue", blue}};

  CRoom room;
  const int side = static_cast<int>(std::sqrt(count * kAreaPerInstance));
  room.width = room.height = side;
  std::int32_t id = kFirstInstanceId;
  const auto place = [&](double x, double y, std::int32_t object) {
    RRoomInstance placed;
    placed.x = x;
    placed.y = y;
    placed.objectIndex = object;
    placed.id = ++id;
    room.instances.push_back(placed);
  };
  for (int x = 0; x < side; x += kWallSize) {
    place(x, 0, kWall);
    place(x, side - kWallSize, kWall);
  }
  for (int y = kWallSize; y < side - kWallSize; y += kWallSize) {
    place(0, y, kWall);
    place(side - kWallSize, y, kWall);
  }
  // Spread over the inside on a scrambled lattice, half of each colour.
  const int inside = side - 3 * kWallSize;
  for (int i = 0; i < count; ++i) {
    place(kWallSize + (i * 7919) % inside, kWallSize + (i * 104729) % inside,
          i % 2 == 0 ? kRed : kBlue);
  }
  game.rooms.slots = {RoomTable::Slot{"rm_crowd", room}};
  game.roomOrder = {0};
  game.lastInstanceId = id;
  return game;
}

double SecondsPerStep(int count, int steps, const RoomBenchOptions& options) {
  GameData game = MakeGame(count);
  return TimeGameSteps(game, steps, options.wall);
}

}  // namespace
}  // namespace vrun::bench

int main(int argc, char** argv) {
  using namespace vrun::bench;
  RoomBenchOptions options;
  options.steps = 100;
  for (int i = 1; i < argc; ++i) {
    if (TakeRoomBenchOption(i, argc, argv, options)) continue;
    if (std::strcmp(argv[i], "--full-scan") == 0) {
      vrun::SetBroadPhaseEnabled(false);
    } else {
      std::fprintf(stderr,
                   "usage: bench_collisions [--steps N] [--runs N] [--wall] [--only COUNT] "
                   "[--full-scan]\n");
      return 2;
    }
  }
  if (!vrun::SetUpScriptEngine()) return 1;
  CompareRoomSizes(
      [&](int instances, int steps) { return SecondsPerStep(instances, steps, options); },
      options.steps, options.runs, options.only, 12);
  return 0;
}
