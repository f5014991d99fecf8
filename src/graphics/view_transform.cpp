// View and clip-space matrices (column-major: element (row, column) at column × 4 + row).
#include "graphics/view_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vrun {

namespace {

constexpr double kCameraDistance = 16000;
constexpr double kNear = 1;
constexpr double kFar = 32000;

float& At(CMatrix4& m, int row, int column) {
  return m[column * 4 + row];
}
float At(const CMatrix4& m, int row, int column) {
  return m[column * 4 + row];
}

}  // namespace

CMatrix4 IdentityMatrix() {
  CMatrix4 m{};
  for (int i = 0; i < 4; ++i)
    At(m, i, i) = 1;
  return m;
}

CMatrix4 MultiplyMatrix(const CMatrix4& a, const CMatrix4& b) {
  CMatrix4 m{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += static_cast<double>(At(a, row, k)) * At(b, k, column);
      At(m, row, column) = static_cast<float>(sum);
    }
  }
  return m;
}

void TransformPoint(const CMatrix4& m, double x, double y, double z, double& outX, double& outY,
                    double& outZ) {
  const double in[4] = {x, y, z, 1};
  double out[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 4; ++k)
      out[row] += At(m, row, k) * in[k];
  }
  const double w = out[3] == 0 ? 1 : out[3];
  outX = out[0] / w;
  outY = out[1] / w;
  outZ = out[2] / w;
}

CMatrix4 RegionViewMatrix(double x, double y, double width, double height, double angle) {
  // Look-at with the eye at (cx, cy, −16000) towards +z: the camera's x axis is (cos a, sin a)
  // and its y axis (−sin a, cos a), so room points turn by −a about the centre.
  const double radians = angle * std::numbers::pi / 180;
  const double c = std::cos(radians), s = std::sin(radians);
  const double cx = x + width / 2, cy = y + height / 2;
  // Degenerate regions would divide by zero; they draw nothing sensible either way.
  const double w = width == 0 ? 1 : width;
  const double h = height == 0 ? 1 : height;
  CMatrix4 m{};
  // Orthographic w × −h: clip x = 2 vx / w, clip y = −2 vy / h.
  At(m, 0, 0) = static_cast<float>(2 * c / w);
  At(m, 0, 1) = static_cast<float>(2 * s / w);
  At(m, 0, 3) = static_cast<float>(-2 * (c * cx + s * cy) / w);
  At(m, 1, 0) = static_cast<float>(2 * s / h);
  At(m, 1, 1) = static_cast<float>(-2 * c / h);
  At(m, 1, 3) = static_cast<float>(-2 * (s * cx - c * cy) / h);
  // Depth: view z = z + 16000, mapped from near..far to 0..1.
  At(m, 2, 2) = static_cast<float>(1 / (kFar - kNear));
  At(m, 2, 3) = static_cast<float>((kCameraDistance - kNear) / (kFar - kNear));
  At(m, 3, 3) = 1;
  return m;
}

CMatrix4 DeviceToGlClip(std::int32_t viewportWidth, std::int32_t viewportHeight) {
  const double w = std::max<std::int32_t>(viewportWidth, 1);
  const double h = std::max<std::int32_t>(viewportHeight, 1);
  CMatrix4 m{};
  // Offsets scale with clip w so they hold after the perspective divide as well.
  At(m, 0, 0) = 1;
  At(m, 0, 3) = static_cast<float>(1 / w);
  At(m, 1, 1) = -1;
  At(m, 1, 3) = static_cast<float>(1 / h);
  At(m, 2, 2) = 2;
  At(m, 2, 3) = -1;
  At(m, 3, 3) = 1;
  return m;
}

}  // namespace vrun
