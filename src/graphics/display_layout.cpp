// The destination rectangle and the window-to-region-to-room mappings.
#include "graphics/display_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/real_to_int.h"

namespace vrun {

namespace {

std::int32_t AtLeastOne(std::int32_t value) {
  // Used wherever a region or client size is a divisor, so a zero size divides by 1.
  return std::max<std::int32_t>(value, 1);
}

bool HasPort(const CViewMapping& view) {
  // A view that is not in use, or has a zero-sized port, maps nothing: positions pass through
  // unchanged.
  return view.inUse && view.wport != 0 && view.hport != 0;
}

// Region position to the view's unrounded room position.
void RegionToRoomExact(const CViewMapping& view, double px, double py, double& x, double& y) {
  // Port offset scaled to view size. For example, a 640×480 port at (0, 0) showing a 320×240 view
  // at (100, 50) maps region (64, 48) to t = 32, u = 24, and so to room (132, 74).
  const double t = (px - view.xport) * view.wview / view.wport;
  const double u = (py - view.yport) * view.hview / view.hport;
  // Angles under 0.01 degrees are treated as unrotated, which skips the trigonometry.
  if (std::abs(view.angle) < 0.01) {
    x = t + view.xview;
    y = u + view.yview;
    return;
  }
  const double tc = t - view.wview / 2;
  const double uc = u - view.hview / 2;
  // The point is turned by the negated angle about the view's centre before the view's offset is
  // added.
  const double r = -view.angle * std::numbers::pi / 180;
  x = std::cos(r) * tc + view.wview / 2 + view.xview + std::sin(r) * uc;
  y = view.hview / 2 + view.yview - std::sin(r) * tc + std::cos(r) * uc;
}

}  // namespace

double RegionFactor(double scale, std::int32_t clientWidth, std::int32_t clientHeight,
                    std::int32_t regionWidth, std::int32_t regionHeight) {
  // A positive scale is used as given. Zero or NaN gives 0, and callers handle stretching before
  // dividing by it. A negative scale fits the region while keeping its aspect: a 320×240 region in
  // an 800×500 client gives min(2.5, 2.083) ≈ 2.083.
  if (scale > 0) return scale;
  if (scale == 0 || std::isnan(scale)) return 0;
  return std::min(static_cast<double>(clientWidth) / AtLeastOne(regionWidth),
                  static_cast<double>(clientHeight) / AtLeastOne(regionHeight));
}

CIntRect DestinationRectangle(double scale, std::int32_t clientWidth, std::int32_t clientHeight,
                              std::int32_t regionWidth, std::int32_t regionHeight) {
  // Zero or NaN stretches the region over the whole client area.
  if (scale == 0 || std::isnan(scale)) return {0, 0, clientWidth, clientHeight};
  const double factor = RegionFactor(scale, clientWidth, clientHeight, regionWidth, regionHeight);
  CIntRect rect;
  rect.width = RoundToInt(regionWidth * factor);
  rect.height = RoundToInt(regionHeight * factor);
  // Subtracting in 64 bits avoids overflow. For example, an 800-wide client with a 640-wide
  // destination gives x = 80. A destination wider than the client gets a negative offset.
  rect.x = static_cast<std::int32_t>((static_cast<std::int64_t>(clientWidth) - rect.width) / 2);
  rect.y = static_cast<std::int32_t>((static_cast<std::int64_t>(clientHeight) - rect.height) / 2);
  return rect;
}

CIntPoint WindowToRegion(std::int32_t mx, std::int32_t my, double scale, std::int32_t clientWidth,
                         std::int32_t clientHeight, std::int32_t regionWidth,
                         std::int32_t regionHeight) {
  if (scale == 0 || std::isnan(scale)) {
    return {RoundToInt(static_cast<double>(mx) * regionWidth / AtLeastOne(clientWidth)),
            RoundToInt(static_cast<double>(my) * regionHeight / AtLeastOne(clientHeight))};
  }
  const double factor = RegionFactor(scale, clientWidth, clientHeight, regionWidth, regionHeight);
  // A zero factor can come from a fitted region in a zero-sized client. Every point then maps to
  // the origin instead of dividing by 0.
  if (factor == 0) return {0, 0};
  const CIntRect dest =
      DestinationRectangle(scale, clientWidth, clientHeight, regionWidth, regionHeight);
  return {RoundToInt((mx - dest.x) / factor), RoundToInt((my - dest.y) / factor)};
}

CIntPoint RegionToRoom(const CViewMapping& view, std::int32_t px, std::int32_t py) {
  if (!HasPort(view)) return {px, py};
  double x = 0, y = 0;
  RegionToRoomExact(view, px, py, x, y);
  return {RoundToInt(x), RoundToInt(y)};
}

CIntPoint RoomToRegion(const CViewMapping& view, double x, double y) {
  // A zero view size is passed through too, because the view size is divided by below.
  if (!HasPort(view) || view.wview == 0 || view.hview == 0) return {RoundToInt(x), RoundToInt(y)};
  double t = x - view.xview;
  double u = y - view.yview;
  if (std::abs(view.angle) >= 0.01) {
    // Undo the turn about the view's centre: the forward mapping is a rotation by r.
    const double tc = x - view.wview / 2 - view.xview;
    const double uc = y - view.hview / 2 - view.yview;
    const double r = -view.angle * std::numbers::pi / 180;
    t = std::cos(r) * tc - std::sin(r) * uc + view.wview / 2;
    u = std::sin(r) * tc + std::cos(r) * uc + view.hview / 2;
  }
  // The forward port scaling in reverse: view units to port units, then the port offset.
  return {RoundToInt(t * view.wport / view.wview + view.xport),
          RoundToInt(u * view.hport / view.hview + view.yport)};
}

CIntPoint RegionToRoomTopmost(std::span<const CViewMapping> views, std::int32_t px,
                              std::int32_t py) {
  CIntPoint result{px, py};
  // Slots are walked from highest to lowest. The first in-use view whose rectangle contains the
  // mapped point wins. If none contains it, the result is the mapping through the lowest in-use
  // slot, or the region point itself when no view is in use.
  for (std::size_t i = views.size(); i-- > 0;) {
    const CViewMapping& view = views[i];
    if (!view.inUse) continue;
    result = RegionToRoom(view, px, py);
    if (view.xview <= result.x && result.x < view.xview + view.wview && view.yview <= result.y &&
        result.y < view.yview + view.hview) {
      return result;
    }
  }
  return result;
}

}  // namespace vrun
