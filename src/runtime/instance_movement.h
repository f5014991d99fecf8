// Moves of one instance that several built-in functions and actions share: heading for a point
// and snapping to a grid. They work on the instance alone, through its motion and position
// setters, and need no room.
#pragma once

#include "runtime/instance.h"

namespace vrun {

// move_towards_point: the motion heads for (x, y) at `speed`. The components are set first, so
// a target at the instance's own position leaves the direction the components give.
void MoveTowardsPoint(CInstance& instance, double x, double y, double speed);

// move_snap: each coordinate whose snap is above 0 goes to the nearest multiple of it.
void MoveSnap(CInstance& instance, double hsnap, double vsnap);

// place_snapped: each coordinate whose snap is above 0 lies within 0.001 of a multiple of it.
bool PlaceSnapped(const CInstance& instance, double hsnap, double vsnap);

}  // namespace vrun
