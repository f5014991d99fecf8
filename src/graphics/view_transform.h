// The transforms the original device drew with, as matrices: the 2D view of a room region turned
// by an angle, and the fix-up that takes the original device's clip space to this renderer's
// (targets drawn with room y = 0 at row 0, pixel centres at whole coordinates).
#pragma once

#include <cstdint>

#include "graphics/render_state.h"

namespace vrun {

CMatrix4 IdentityMatrix();
// a × b (b applied first).
CMatrix4 MultiplyMatrix(const CMatrix4& a, const CMatrix4& b);
// The point (x, y, z, 1) through m, divided by w.
void TransformPoint(const CMatrix4& m, double x, double y, double z, double& outX, double& outY,
                    double& outZ);

// The 2D view of the region (x, y, w, h) turned by `angle` degrees: a camera at the region's
// centre 16000 in front, up vector (−sin a, cos a, 0), orthographic w by −h (y grows downward)
// with near 1 and far 32000, left-handed. The result is the original device's clip space:
// x and y −1..1 over the viewport with y up, depth 0..1.
CMatrix4 RegionViewMatrix(double x, double y, double width, double height, double angle);

// From the original device's clip space to OpenGL's for a viewport of the given size: y is
// negated (row 0 is the region's top), x and y move by half a pixel (pixel centres at whole
// coordinates), depth 0..1 becomes −1..1.
CMatrix4 DeviceToGlClip(std::int32_t viewportWidth, std::int32_t viewportHeight);

}  // namespace vrun
