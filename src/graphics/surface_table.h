// The surfaces: off-screen pictures game code draws into and draws with. Each is a render
// target texture of the device; the table hands out the lowest free index, keeps the size asked
// for, and knows which surface is the render target. Saving pictures of surfaces and of the
// screen (PNG by extension, else a bitmap file) is here too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gl_device.h"

namespace vrun {

class CSurfaceTable {
 public:
  explicit CSurfaceTable(CGlDevice& device) : device_(device) {}
  ~CSurfaceTable();
  CSurfaceTable(const CSurfaceTable&) = delete;
  CSurfaceTable& operator=(const CSurfaceTable&) = delete;

  // A new surface of width × height (sizes below 1 count as 1); -1 when it cannot be made.
  std::int32_t Create(std::int32_t width, std::int32_t height);
  // Resets the target first when the surface is the target. False when not in use.
  bool Free(std::int32_t id);
  void FreeAll();
  bool Exists(std::int32_t id) const;
  // -1 when not in use.
  std::int32_t Width(std::int32_t id) const;
  std::int32_t Height(std::int32_t id) const;
  std::int32_t Texture(std::int32_t id) const;

  // Draws into the surface from now on; true when it already was the target.
  bool SetTarget(std::int32_t id);
  // Back to the back buffer; false when no surface was the target.
  bool ResetTarget();

 private:
  struct RSurface {
    bool inUse = false;
    std::int32_t texture = -1;
    std::int32_t width = 0, height = 0;
  };
  const RSurface* Find(std::int32_t id) const;

  CGlDevice& device_;
  std::vector<RSurface> entries_;
};

// Saves a picture as PNG when the name ends in ".png" in any letter case, else as a bitmap
// file; `opaque` makes every pixel's alpha 255 first (the screen has no alpha of its own).
bool SavePictureByExtension(TBitmap32 picture, const std::string& path, bool opaque);

}  // namespace vrun
