// CMaskPlacement: an instance's collision mask laid over the room, answering which room pixels
// it covers. A room pixel maps to a mask pixel through the instance's rounded position, its
// mask sprite's origin, its scales and its angle; the pixel is covered when the mask pixel lies
// inside the mask and is set. Three mappings exist: plain integer offsets for an instance at
// scale 1 and angle 0, division by the scales at angle 0, and rotation with scaling otherwise.
// At angle 0 the three give the same pixels, so each instance uses the cheapest that applies.
#pragma once

#include <cmath>
#include <cstdint>

#include "resources/mask.h"
#include "runtime/instance.h"

namespace vrun {

// The mask an instance collides with at its current image: floor(image_index) taken into the
// mask sprite's images. None when the mask sprite does not exist or has no images.
const TMask* CollisionMask(const CInstance& instance);

class CMaskPlacement {
 public:
  enum class Mapping { Plain, Scaled, Rotated };

  // The instance must have a collision mask (`mask`); `rotated` forces the rotation form.
  CMaskPlacement(const CInstance& instance, const TMask& mask, bool rotated = false);

  Mapping Kind() const { return mapping_; }

  // Whether the room pixel (px, py) is covered.
  bool Covers(std::int64_t px, std::int64_t py) const {
    if (mapping_ == Mapping::Plain) return mask_.Bit(px - x_ + originX_, py - y_ + originY_);
    return CoversPoint(static_cast<double>(px), static_cast<double>(py));
  }

  // The same for a point with real coordinates (the line walk keeps one coordinate real).
  bool CoversPoint(double px, double py) const {
    const double dx = px - static_cast<double>(x_);
    const double dy = py - static_cast<double>(y_);
    double mx = 0;
    double my = 0;
    if (mapping_ == Mapping::Rotated) {
      mx = std::floor(originX_ + (dx * cos_ + dy * sin_) / scaleX_);
      my = std::floor(originY_ + (dy * cos_ - dx * sin_) / scaleY_);
    } else {
      mx = std::floor(dx / scaleX_ + originX_);
      my = std::floor(dy / scaleY_ + originY_);
    }
    // Written so that NaN falls outside too.
    if (!(mx >= 0 && my >= 0 && mx < mask_.width && my < mask_.height)) return false;
    return mask_.Bit(static_cast<std::int64_t>(mx), static_cast<std::int64_t>(my));
  }

  // A scale of 0 shrinks the mask to nothing: no pixel is covered, and nothing is divided.
  bool CoversNothing() const { return scaleX_ == 0 || scaleY_ == 0; }

 private:
  const TMask& mask_;
  Mapping mapping_;
  std::int64_t x_;
  std::int64_t y_;
  std::int64_t originX_;
  std::int64_t originY_;
  double scaleX_;
  double scaleY_;
  double cos_ = 1;
  double sin_ = 0;
};

}  // namespace vrun
