// The overlap tests: instance against instance, and instance against a point, a rectangle, an
// ellipse or a line segment. Each compares bounding boxes first; when precise testing is asked
// for it then compares the collision masks pixel by pixel over the part the boxes share. Every
// test is false for an instance marked destroyed, and a precise test is false for an instance
// without a collision mask.
#pragma once

#include "runtime/instance.h"

namespace vrun {

// False for the same instance twice.
bool InstancesMeet(const CInstance& a, const CInstance& b, bool precise);
bool CollidesWithPoint(const CInstance& instance, double x, double y, bool precise);
// The corners may be given in any order.
bool CollidesWithRectangle(const CInstance& instance, double x1, double y1, double x2, double y2,
                           bool precise);
// The ellipse inscribed in the rectangle.
bool CollidesWithEllipse(const CInstance& instance, double x1, double y1, double x2, double y2,
                         bool precise);
bool CollidesWithLine(const CInstance& instance, double x1, double y1, double x2, double y2,
                      bool precise);

}  // namespace vrun
