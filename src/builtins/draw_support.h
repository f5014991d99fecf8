// What the drawing functions share: the running graphics (none when no game draws, and then
// the functions do nothing), colour arguments, the sprite image a call names (subimg < 0 means
// the calling instance's image) and the missing-resource reports.
#pragma once

#include <cstdint>

#include "builtins/arguments.h"
#include "graphics/graphics_system.h"

namespace vrun {

inline constexpr const char* kNoSpriteToDraw = "Trying to draw non-existing sprite.";
inline constexpr const char* kNoBackgroundToDraw = "Trying to draw non-existing background.";

// Colours and texture ids are integers; reals are rounded.
inline std::int32_t ColourArg(const BuiltinCall& call, int index) {
  return IntArg(call, index);
}

// The frame number of a subimg argument: floor of self's image_index when negative.
std::int64_t SubimageArg(const BuiltinCall& call, int index);

// The sprite named by the argument, or null after reporting `missingMessage`.
CSprite* SpriteArg(CGraphicsSystem& graphics, const BuiltinCall& call, int index,
                   const char* missingMessage);
CBackground* BackgroundArg(CGraphicsSystem& graphics, const BuiltinCall& call, int index,
                           const char* missingMessage);

}  // namespace vrun
