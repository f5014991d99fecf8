// A small game for the instance tests: sprites with known boxes and origins, and objects with a
// chain of parents, an object without sprite, an empty slot and two objects whose parents form
// a loop.
#pragma once

#include <cstdint>
#include <utility>

#include "resources/object.h"
#include "resources/sprite.h"
#include "runtime/instance.h"

namespace vrun::instance_testing {

enum Objects : std::int32_t {
  kBase = 0,        // sprite kSquare, depth 5, solid
  kChild = 1,       // parent kBase
  kGrandchild = 2,  // parent kChild, sprite kStrip
  kPlain = 3,       // no sprite
  kEmptySlot = 4,   // no object
  kLoopA = 5,       // parent kLoopB
  kLoopB = 6,       // parent kLoopA
};

enum Sprites : std::int32_t {
  kSquare = 0,  // one 32x32 image, box 0..31, origin 16,16
  kStrip = 1,   // four 8x8 images, box 2..5 x 1..6, origin 0,0
};

inline CSprite MakeSprite(int frames, int size, RBox box, std::int32_t ox, std::int32_t oy) {
  CSprite sprite;
  for (int i = 0; i < frames; ++i)
    sprite.frames.push_back(*TBitmap32::Create(size, size));
  sprite.boundingBox = box;
  sprite.xOrigin = ox;
  sprite.yOrigin = oy;
  return sprite;
}

inline CObject MakeObject(std::int32_t sprite, std::int32_t parent) {
  CObject object;
  object.sprite = sprite;
  object.parent = parent;
  return object;
}

struct TestGame {
  ObjectTable objects;
  SpriteTable sprites;
  InstanceTables tables{&objects, &sprites};

  TestGame() {
    sprites.Add("spr", MakeSprite(1, 32, RBox{0, 0, 31, 31}, 16, 16));
    sprites.Add("spr", MakeSprite(4, 8, RBox{2, 1, 5, 6}, 0, 0));
    CObject base = MakeObject(kSquare, -1);
    base.depth = 5;
    base.solid = true;
    objects.Add("obj", base);
    objects.Add("obj", MakeObject(kSquare, kBase));
    objects.Add("obj", MakeObject(kStrip, kChild));
    objects.Add("obj", MakeObject(-1, -1));
    objects.Add("obj", CObject{});
    objects.Delete(kEmptySlot);
    objects.Add("obj", MakeObject(-1, kLoopB));
    objects.Add("obj", MakeObject(-1, kLoopA));
  }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;
};

}  // namespace vrun::instance_testing
