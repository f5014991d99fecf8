// Moves of the calling instance that look at the other instances of the room: a random free
// place, moving into contact with or out of other instances, bouncing off them, and the
// distances to a point and to other instances; also wrapping around the room.
#pragma once

#include <cstdint>

#include "runtime/instance_lists.h"

namespace vrun {

// What stops a move: solid instances only (free means place_free), or every instance (free
// means place_empty).
enum class Obstacles { Solid, All };

bool FreeAt(CInstanceLists& lists, CInstance& self, double x, double y, Obstacles obstacles);

// Up to 100 tries of a random place whose box lies in the room and that is free of solid
// instances, snapped down to hsnap and vsnap (taken to the nearest integer) when above 0.
// When the box is wider or taller than the room there is no such place and self stays.
void MoveRandom(CInstanceLists& lists, CInstance& self, double roomWidth, double roomHeight,
                double hsnap, double vsnap);

// Pixel by pixel in `direction` while the next place is free, up to nearest(maxdist) pixels
// (1000 when maxdist is not above 0); nothing when self is not free where it stands.
void MoveContact(CInstanceLists& lists, CInstance& self, double direction, double maxdist,
                 Obstacles obstacles);
// Pixel by pixel in `direction` while self is not free, up to the same limit; whether self
// ended free.
bool MoveOutside(CInstanceLists& lists, CInstance& self, double direction, double maxdist,
                 Obstacles obstacles);
// move_contact: into contact when self is free where it stands, else out of what it overlaps
// (move_contact gives maxdist -1 and solid obstacles).
void MoveContactOrOutside(CInstanceLists& lists, CInstance& self, double direction, double maxdist,
                          Obstacles obstacles);

// Reverses or mirrors the motion where it is blocked: `advanced` looks for the free
// directions on both sides, else each axis is tried on its own.
void Bounce(CInstanceLists& lists, CInstance& self, bool advanced, Obstacles obstacles);

// move_wrap: a coordinate more than `margin` outside the room comes in at the other side.
void MoveWrap(CInstance& self, bool horizontal, bool vertical, double margin, double roomWidth,
              double roomHeight);

// From self's bounding box to the point; 0 inside it.
double DistanceToPoint(const CInstance& self, double x, double y);
// The smallest distance between self's box and the boxes of the selector's instances:
// `other` the other instance, all, an object (its family), or an id (its first instance);
// 1000000 when none is found, for self and for destroyed instances.
double DistanceToObject(CInstanceLists& lists, const CInstance& self, const CInstance* other,
                        std::int32_t selector);

}  // namespace vrun
