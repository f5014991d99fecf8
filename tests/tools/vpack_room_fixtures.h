// Triggers, sounds, paths and rooms for the project-folder round trips: every field away from
// its default somewhere, empty slots, unusual names, and code with 8-bit characters.
#pragma once

#include <cmath>
#include <limits>

#include "resources/game_data.h"

namespace vrun::test {

// Builds the trigger, sound, path and room tables that the full game uses in the project-folder
// round trips. Each builder fills a table's slots directly, mixing values set away from their
// defaults with an empty slot, repeated or escaping names, and code with 8-bit bytes, so that
// writing and reading the folder has to preserve them all.
inline TriggerTable FixtureTriggers() {
  TriggerTable triggers;
  triggers.slots = {
      TriggerTable::Slot{"Near \xE9", {"Near \xE9", "return x > 10;\r\n", 0, "tr_near"}},
      std::nullopt,
      TriggerTable::Slot{"", {"", "", 7, ""}},
  };
  return triggers;
}

inline SoundTable FixtureSounds() {
  CSound wave{kSoundKindNormal,
              ".wav",
              "C:\\snd\\jump.wav",
              Bytes{'R', 'I', 'F', 'F', 0, 1},
              5,
              0.25,
              -1,
              true};
  CSound music{kSoundKindBackground, ".mid", "theme.mid", Bytes{}, 0, 1, 0, false};
  // kind 9, a file type that looks like a path, and infinity, which has no plain JSON number form,
  // so this sound tests how the writer spells such values.
  CSound odd{9, "../x.json", "", Bytes{'j'}, 0, std::numeric_limits<double>::infinity(), 0.1, true};
  CSound noData;
  noData.kind = kSoundKindMultimedia;
  noData.fileType = ".JSON";
  SoundTable sounds;
  // Two slots named music follow an empty slot.
  sounds.slots = {SoundTable::Slot{"snd/jump", wave}, std::nullopt,
                  SoundTable::Slot{"music", music}, SoundTable::Slot{"music", odd},
                  SoundTable::Slot{"none", noData}};
  return sounds;
}

inline PathTable FixturePaths() {
  CPath smooth;
  smooth.SetStored(kPathKindSmooth, false, 3,
                   {{0, 0, 100}, {0.1, 1e300, 50}, {-7.25, -0.0, 0}, {1.0 / 3, 2, 100}});
  CPath empty;
  empty.SetStored(kPathKindStraight, true, 0, {});
  PathTable paths;
  paths.slots = {PathTable::Slot{"pth_a", smooth}, std::nullopt, PathTable::Slot{"", empty}};
  return paths;
}

inline RoomTable FixtureRooms() {
  CRoom room;
  room.caption = "First \xE9";
  room.width = 800;
  room.speed = 60;
  room.persistent = true;
  room.colour = 255;
  room.showColour = false;
  room.creationCode = "global.score = 0;\r\n";
  room.backgrounds[0].visible = true;
  room.backgrounds[0].backgroundIndex = 0;
  room.backgrounds[0].stretch = true;
  room.backgrounds[0].x = -16;
  room.backgrounds[7].foreground = true;
  room.backgrounds[7].hspeed = 3;
  room.viewsEnabled = true;
  room.views[0].visible = true;
  room.views[0].objectFollowed = 0;
  room.views[7].wport = 320;
  room.instances = {
      {10, 20, 0, 100001, "speed = 1;"}, {-5, 0, 0, 100002, ""}, {0, 0, 0, 100003, "caf\xE9 = 2;"}};
  // Large and negative values in the tile fields.
  room.tiles = {{16, 32, 0, 0, 0, 16, 16, 1000000, 10000001}, {0, 0, -1, 1, 2, 3, 4, -5, 3}};
  CRoom short_;
  // Stored counts below the room's eight layers and views, one of them -1.
  short_.storedLayerCount = 2;
  short_.storedViewCount = -1;
  RoomTable rooms;
  // The room named .. has its folder name escaped, just as SafeFileName maps .. to %2E%2E.
  rooms.slots = {RoomTable::Slot{"room0", room}, std::nullopt, RoomTable::Slot{"..", short_}};
  return rooms;
}

}  // namespace vrun::test
