// Helpers of the drawing functions (see draw_support.h).
#include "builtins/draw_support.h"

#include "runtime/instance.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"

namespace vrun {

// A negative subimg means the caller's current frame, floored: image_index 2.7 gives frame 2, and
// with no calling instance it is frame 0. Zero or more goes through Int64Arg instead.
std::int64_t SubimageArg(const BuiltinCall& call, int index) {
  const double subimg = RealArg(call, index);
  if (subimg < 0) return call.self != nullptr ? FloorToInt64(call.self->image_index) : 0;
  return Int64Arg(call, index);
}

CSprite* SpriteArg(CGraphicsSystem& graphics, const BuiltinCall& call, int index,
                   const char* missingMessage) {
  CSprite* sprite = graphics.Game().sprites.Get(Int64Arg(call, index));
  // The error is reported and null is still returned, so every caller must check the result before
  // drawing.
  if (sprite == nullptr) ReportRuntimeError(missingMessage, false);
  return sprite;
}

CBackground* BackgroundArg(CGraphicsSystem& graphics, const BuiltinCall& call, int index,
                           const char* missingMessage) {
  CBackground* background = graphics.Game().backgrounds.Get(Int64Arg(call, index));
  // Same rule as SpriteArg, applied to the background table.
  if (background == nullptr) ReportRuntimeError(missingMessage, false);
  return background;
}

}  // namespace vrun
