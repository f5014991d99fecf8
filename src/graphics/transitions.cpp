// Room transitions (see transitions.h).
#include "graphics/transitions.h"

#include <array>
#include <cmath>

#include "graphics/image_drawing.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"
#include "script/script_table.h"

namespace vrun {

namespace {

// Without a wait for the display's vertical blank, frames are paced at 60 per second.
constexpr std::int64_t kFrameMicros = 1000000 / 60;

// The whole picture drawn with its top left at (x, y), optionally scaled, turned and faded.
void DrawPicture(CGlDevice& device, std::int32_t texture, double x, double y, double alpha = 1) {
  RImageDraw draw;
  // WholeImage fills draw for the full texture; when it fails the picture is skipped.
  if (!WholeImage(device, texture, draw)) return;
  draw.x = x;
  draw.y = y;
  draw.alpha = alpha;
  DrawImage(device, texture, draw);
}

// The part (x, y, w, h) of the picture at the same place.
void Reveal(CGlDevice& device, std::int32_t texture, double x, double y, double width,
            double height) {
  // At t = 0 every edge reveal has a width or height of 0 and stops here, so only A shows.
  if (width <= 0 || height <= 0) return;
  RImageDraw draw;
  if (!WholeImage(device, texture, draw)) return;
  // The source rectangle and the destination share (x, y), so the revealed part of B lands exactly
  // where it sits in the whole picture.
  draw.left = x;
  draw.top = y;
  draw.width = width;
  draw.height = height;
  draw.x = x;
  draw.y = y;
  DrawImage(device, texture, draw);
}

// The edge reveals of kinds 1 to 4, which the interlaced kinds also use.
void RevealFromEdge(CGlDevice& device, std::int32_t b, std::int32_t direction, double w, double h,
                    double t) {
  // Progress in whole pixels, e.g. w = 640, t = 0.5 gives across = 320.
  const double across = std::nearbyint(w * t), down = std::nearbyint(h * t);
  // Direction 0 grows from the left edge, 1 from the right, 2 from the top, and 3 or any other
  // value from the bottom; kinds 1 to 4 pass kind − 1.
  switch (direction) {
    case 0:
      Reveal(device, b, 0, 0, across, h);
      break;
    case 1:
      Reveal(device, b, w - across, 0, across, h);
      break;
    case 2:
      Reveal(device, b, 0, 0, w, down);
      break;
    default:
      Reveal(device, b, 0, h - down, w, down);
      break;
  }
}

// With n = steps and c = the step reached, bands round(size / n) wide appear one per step at every
// other slot, 2i·size / n for i = 0..n/2, from the start edge or the end edge. Once c passes g =
// n/2, an edge reveal at (c − g) / g sweeps over the gaps. Example: steps 10, w 640, t 0.3: c = 3,
// band 64, bands at x 0, 128, 256 and 384; at t 0.7 the edge reveal covers 256 pixels. With steps
// 1, g is 0, but c is only 0 or 1 and 1 returns early, so the division by g is never reached.
void DrawInterlaced(CGlDevice& device, std::int32_t a, std::int32_t b, std::int32_t direction,
                    double w, double h, std::int32_t steps, double t) {
  const std::int32_t n = steps;
  const std::int32_t c = RoundToInt(t * n);
  if (c >= n) {
    DrawPicture(device, b, 0, 0);
    return;
  }
  const std::int32_t g = n / 2;
  DrawPicture(device, a, 0, 0);
  if (g < c) RevealFromEdge(device, b, direction, w, h, static_cast<double>(c - g) / g);
  const bool across = direction < 2;
  const bool fromStart = direction == 0 || direction == 2;
  const double band = std::nearbyint((across ? w : h) / n);
  for (std::int32_t i = 0; i <= g; ++i) {
    if (fromStart ? i > c : i < g - c) continue;
    const double at = std::nearbyint(2.0 * i * (across ? w : h) / n);
    if (across) {
      Reveal(device, b, at, 0, band, h);
    } else {
      Reveal(device, b, 0, at, w, band);
    }
  }
}

// B is scaled by t about its own centre and placed at the region's centre, turning through turn ×
// 360 × √t degrees. It turns fastest at first: at t = 0.25 it is a quarter size and already half a
// turn round. Kinds 18 and 19 pass turn +1 and −1.
void DrawSpinning(CGlDevice& device, std::int32_t a, std::int32_t b, double w, double h, double t,
                  double turn) {
  DrawPicture(device, a, 0, 0);
  RImageDraw draw;
  if (!WholeImage(device, b, draw)) return;
  draw.xscale = draw.yscale = t;
  draw.xorigin = draw.width / 2;
  draw.yorigin = draw.height / 2;
  draw.x = w / 2;
  draw.y = h / 2;
  draw.angle = turn * 360 * std::sqrt(t);
  DrawImage(device, b, draw);
}

}  // namespace

bool CTransitions::Exists(std::int32_t kind) const {
  return (kind >= 1 && kind <= kBuiltinTransitionKinds) || defined_.count(kind) > 0;
}

// Kinds outside 1..kMaxTransitionKind are refused; defining a kind again replaces its callable and
// name. The name appears only in error reports.
bool CTransitions::Define(std::int32_t kind, std::int32_t callable, std::string name) {
  if (kind <= 0 || kind > kMaxTransitionKind) return false;
  defined_[kind] = {callable, std::move(name)};
  return true;
}

// The target is reset before freeing, so drawing never goes on into a freed surface. preparedKind_
// 0 makes Perform only present.
void CTransitions::Drop(CGraphicsSystem& graphics) {
  graphics.Surfaces().ResetTarget();
  graphics.Surfaces().Free(surfaceA_);
  graphics.Surfaces().Free(surfaceB_);
  surfaceA_ = surfaceB_ = -1;
  preparedKind_ = 0;
}

void CTransitions::Prepare(CGameRuntime& game, CGraphicsSystem& graphics) {
  // Any leftover transition is dropped first. With no valid kind, drawing stays on the screen.
  Drop(graphics);
  const std::int32_t kind = game.Loop().transitionKind;
  if (!Exists(kind)) return;
  const std::int32_t width = graphics.RegionWidth(), height = graphics.RegionHeight();
  surfaceA_ = graphics.Surfaces().Create(width, height);
  if (surfaceA_ < 0) return;
  graphics.Surfaces().SetTarget(surfaceA_);
  // The room is drawn as it stands: the room change asked for is hidden meanwhile.
  const std::int32_t pending = game.Loop().pendingCode;
  game.Loop().pendingCode = kPendingNone;
  game.DrawRoom();
  // The pending room change is restored, so it still happens after the picture is taken.
  game.Loop().pendingCode = pending;
  // If B cannot be made, Drop frees A and returns drawing to the screen, so no half-prepared state
  // is kept.
  surfaceB_ = graphics.Surfaces().Create(width, height);
  if (surfaceB_ < 0) {
    Drop(graphics);
    return;
  }
  graphics.Surfaces().SetTarget(surfaceB_);
  // This is set only once both surfaces exist, which is what Perform checks.
  preparedKind_ = kind;
}

void CTransitions::Perform(CGameRuntime& game, CGraphicsSystem& graphics,
                           const std::function<void()>& present) {
  const std::int32_t kind = preparedKind_;
  if (kind == 0 || !Exists(kind)) {
    Drop(graphics);
    present();
    return;
  }
  // Frames go to the screen while the two surfaces are read as textures.
  graphics.Surfaces().ResetTarget();
  CGlDevice& device = graphics.Device();
  const std::int32_t width = graphics.RegionWidth(), height = graphics.RegionHeight();
  // Clamped to at least 1, so t never divides by zero; steps 4 gives the 5 frames t = 0, 0.25,
  // 0.5, 0.75, 1.
  const std::int32_t steps = std::max(1, game.transitionSteps);
  const std::int32_t a = graphics.Surfaces().Texture(surfaceA_);
  const std::int32_t b = graphics.Surfaces().Texture(surfaceB_);
  for (std::int32_t k = 0; k <= steps; ++k) {
    const double t = static_cast<double>(k) / steps;
    device.BeginFrame();
    device.SetViewport(0, 0, width, height);
    device.SetViewTransform(0, 0, width, height, 0);
    // Kinds 1..21 always take the built-in path, even when Define stored an entry for them.
    if (kind <= kBuiltinTransitionKinds) {
      DrawBuiltin(device, kind, a, b, width, height, steps, t);
    } else {
      // at() finds the entry: Exists held and the kind is above 21.
      DrawDefined(game, defined_.at(kind), width, height, t);
    }
    present();
    // The wait happens only when the game provides one; 1000000 / 60 is 16666 microseconds.
    if (game.wait) game.wait(kFrameMicros);
  }
  Drop(graphics);
}

// The callable gets surface ids A and B (not textures), width, height and t as reals. Its result
// is ignored. A failure with a pending interpreter error is formatted, cleared and reported with
// the kind's name; any other failure is reported as a missing function.
void CTransitions::DrawDefined(CGameRuntime& game,
                               const std::pair<std::int32_t, std::string>& defined,
                               std::int32_t width, std::int32_t height, double t) {
  // The function runs for a temporary instance of object 0 that belongs to no room.
  CInstance temporary(game.Tables(), 0, 0, 0, 0);
  // The temporary instance serves as both self and other.
  const InstanceRef self = RoomInstanceAccess::RefOf(&temporary);
  const std::array<RValue, 5> arguments = {RValue::Real(surfaceA_), RValue::Real(surfaceB_),
                                           RValue::Real(width), RValue::Real(height),
                                           RValue::Real(t)};
  RValue result;
  Interpreter& interpreter = game.Code();
  if (!CallCallable(interpreter, defined.first, self, self, arguments, result)) {
    if (interpreter.Pending().pending) {
      const std::string message = interpreter.Pending().Format();
      interpreter.ClearPending();
      ReportRuntimeError("ERROR in transition function " + defined.second + "\n" + message, false);
    } else {
      ReportRuntimeError("Transition Function does not exist.", false);
    }
  }
}

void CTransitions::DrawBuiltin(CGlDevice& device, std::int32_t kind, std::int32_t a, std::int32_t b,
                               std::int32_t width, std::int32_t height, std::int32_t steps,
                               double t) {
  const double w = width, h = height;
  // across and down are the pixels of progress, shared by every kind below.
  const double across = std::nearbyint(w * t), down = std::nearbyint(h * t);
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
      DrawPicture(device, a, 0, 0);
      RevealFromEdge(device, b, kind - 1, w, h, t);
      break;
    case 5:
      // B grows from the centre: w = 640, t = 0.5 reveals x 160..480.
      DrawPicture(device, a, 0, 0);
      Reveal(device, b, std::nearbyint((w - w * t) / 2), std::nearbyint((h - h * t) / 2), across,
             down);
      break;
    case 6:
      // In kinds 6 to 9, A stays put while B slides in over it from the left, right, top or
      // bottom.
      DrawPicture(device, a, 0, 0), DrawPicture(device, b, across - w, 0);
      break;
    case 7:
      DrawPicture(device, a, 0, 0), DrawPicture(device, b, w - across, 0);
      break;
    case 8:
      DrawPicture(device, a, 0, 0), DrawPicture(device, b, 0, down - h);
      break;
    case 9:
      DrawPicture(device, a, 0, 0), DrawPicture(device, b, 0, h - down);
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      // Kinds 10 to 13 map to directions 0 to 3 in the same order as kinds 1 to 4.
      DrawInterlaced(device, a, b, kind - 10, w, h, steps, t);
      break;
    case 14:
      // In kinds 14 to 17, A is pushed out by the same distance that B moves in, so the two
      // pictures stay joined.
      DrawPicture(device, a, across, 0), DrawPicture(device, b, across - w, 0);
      break;
    case 15:
      DrawPicture(device, a, -across, 0), DrawPicture(device, b, w - across, 0);
      break;
    case 16:
      DrawPicture(device, a, 0, down), DrawPicture(device, b, 0, down - h);
      break;
    case 17:
      DrawPicture(device, a, 0, -down), DrawPicture(device, b, 0, h - down);
      break;
    case 18:
      DrawSpinning(device, a, b, w, h, t, 1);
      break;
    case 19:
      DrawSpinning(device, a, b, w, h, t, -1);
      break;
    case 20:
      // B is drawn over a fully opaque A with alpha t.
      DrawPicture(device, a, 0, 0), DrawPicture(device, b, 0, 0, t);
      break;
    case 21:
      // In the first half, A fades out over the cleared frame, and in the second half B fades in;
      // at t = 0.5 the alpha is 0 and only the clear shows.
      device.Clear(0, 1);
      if (t > 0.5) {
        DrawPicture(device, b, 0, 0, 2 * t - 1);
      } else {
        DrawPicture(device, a, 0, 0, 1 - 2 * t);
      }
      break;
    default:
      // Unknown kinds draw nothing.
      break;
  }
}

}  // namespace vrun
