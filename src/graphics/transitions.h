// Room transitions: the old room's last picture and the new room's first, held in two surfaces,
// blended into each other over transition_steps frames by one of the 21 built-in kinds or by a
// kind that game code defined with a script or extension function.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "graphics/graphics_system.h"
#include "runtime/game_runtime.h"

namespace vrun {

inline constexpr std::int32_t kBuiltinTransitionKinds = 21;
inline constexpr std::int32_t kMaxTransitionKind = 999999;

class CTransitions {
 public:
  // A kind is valid when built in (1..21) or defined.
  bool Exists(std::int32_t kind) const;
  // transition_define: the kind (1..999999) calls the callable from now on.
  bool Define(std::int32_t kind, std::int32_t callable, std::string name);

  // At the old room's end: with a valid kind, the room is drawn into picture A and drawing
  // goes on into picture B, where the new room's first drawing lands. Surfaces that cannot be
  // made drop the transition.
  void Prepare(CGameRuntime& game, CGraphicsSystem& graphics);
  // After the new room's first drawing: the frames for t = 0, 1/steps, ..., 1, each shown and
  // followed by a wait of one display frame; without a prepared transition, the frame is shown.
  void Perform(CGameRuntime& game, CGraphicsSystem& graphics, const std::function<void()>& present);
  // Drawing goes back to the screen and the pictures are freed.
  void Drop(CGraphicsSystem& graphics);

  // Draws frame t of a built-in kind from the two pictures into the current target.
  static void DrawBuiltin(CGlDevice& device, std::int32_t kind, std::int32_t pictureA,
                          std::int32_t pictureB, std::int32_t width, std::int32_t height,
                          std::int32_t steps, double t);

 private:
  void DrawDefined(CGameRuntime& game, const std::pair<std::int32_t, std::string>& defined,
                   std::int32_t width, std::int32_t height, double t);

  std::map<std::int32_t, std::pair<std::int32_t, std::string>> defined_;
  std::int32_t surfaceA_ = -1, surfaceB_ = -1;
  std::int32_t preparedKind_ = 0;
};

}  // namespace vrun
