// CInstance: one live copy of an object in the running room, with every field its built-in
// variables read and write, their defaults at creation, the setters that keep the bounding box
// and the two forms of the motion (speed and direction, hspeed and vspeed) in step, and the
// per-step friction, gravity, movement and animation that the game loop applies. The instance
// owns its variable list; objects and sprites are borrowed from the game's resource tables and
// looked up by index each time, so resources added at run time never leave a stale pointer.
#pragma once

#include <array>
#include <cstdint>

#include "platform/block_pool.h"
#include "resources/object.h"
#include "resources/sprite.h"
#include "script/variables.h"

namespace vrun {

class CSpatialGrid;

// Where the lists holding an instance keep it: its positions in the instance list and in its
// object list, its order among the family lists, and its place in the room's spatial grid.
// They belong to the holder, so copying an instance's state never copies them.
struct RListPlaces {
  std::uint32_t listPosition = 0;
  std::uint32_t objectPosition = 0;
  std::uint32_t familyOrder = 0;
  CSpatialGrid* grid = nullptr;
  RBox cells{0, 0, -1, -1};
  bool large = false;  // in the grid's list of instances covering many cells

  RListPlaces() = default;
  RListPlaces(const RListPlaces&) {}
  RListPlaces& operator=(const RListPlaces&) { return *this; }
};

// The resource tables instances read; they outlive every instance.
struct InstanceTables {
  const ObjectTable* objects = nullptr;
  const SpriteTable* sprites = nullptr;
};

inline constexpr std::int32_t kAlarmCount = 12;
// Every side of the bounding box of an instance without a mask sprite.
inline constexpr std::int32_t kNoBoundingBox = -100000;
inline constexpr std::int32_t kWhite = 16777215;

class CInstance {
  // The fields every step reads for every instance lie together at the start of the object
  // (which starts on a cache line), grouped by the passes of a step that read them, so that a
  // pass over a large room brings in one or two lines of each instance rather than all of them.
  // Line 0, read by every pass: the tables, indices, position, speed and the marks.
  const InstanceTables* tables_;
  std::int32_t id_ = 0;
  std::int32_t object_index_ = -1;
  std::int32_t sprite_index_ = -1;

 public:
  std::int32_t path_index = -1;

 private:
  double x_ = 0, y_ = 0;
  double hspeed_ = 0, vspeed_ = 0;

 public:
  bool visible = true;
  bool destroyed = false;
  bool deactivated = false;
  bool timeline_running = false;

 private:
  bool inactive_ = false;  // held in the inactive list

 public:
  // Line 1: the previous positions, friction and gravity, and the animation.
  double xprevious = 0, yprevious = 0;
  double path_position = 0;
  double path_positionprevious = 0;
  double friction = 0;
  double gravity = 0;
  double image_index = 0;
  double image_speed = 1;

 private:
  // Line 2: what game code and drawing read.
  RBox bbox_{kNoBoundingBox, kNoBoundingBox, kNoBoundingBox, kNoBoundingBox};

 public:
  double depth = 0;
  double timeline_speed = 1;
  CVariableList locals;

 private:
  // Line 3: what a change of position reads.
  std::int32_t mask_index_ = -1;

 public:
  std::int32_t timeline_index = -1;

 private:
  RListPlaces places_;

 public:
  // A new instance of `objectIndex` at (x, y) with the given id: the object's settings, every
  // other field at its default, and the bounding box computed. `tables` must outlive it.
  CInstance(const InstanceTables& tables, std::int32_t id, std::int32_t objectIndex, double x,
            double y);

  // Instances come from the recycled blocks: a room of thousands is made and freed at once
  // (room changes, loaded games) without a trip to the system allocator for each.
  // Whole cache lines, so that the block starts on one (see AllocateBlock).
  static void* operator new(std::size_t bytes) { return AllocateBlock(WholeCacheLines(bytes)); }
  static void operator delete(void* block, std::size_t bytes) noexcept {
    FreeBlock(block, WholeCacheLines(bytes));
  }

  // Copy state: every field, the id, the marks and the variables (deeply). Instances in a
  // room are copied through CInstanceLists::CopyState, which keeps its id lookup right.
  CInstance(const CInstance&) = default;
  CInstance& operator=(const CInstance&) = default;

  // Fields without side effects are read and written directly; the busy ones are above.
  double image_alpha = 1;
  std::int32_t image_blend = kWhite;
  bool solid = false;
  bool persistent = false;
  bool timeline_loop = false;
  double xstart = 0, ystart = 0;
  double gravity_direction = 270;
  std::array<std::int32_t, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  double path_speed = 0;
  double path_scale = 1;
  double path_orientation = 0;
  std::int32_t path_endaction = 0;
  double path_origin_x = 0, path_origin_y = 0;
  double timeline_position = 0;
  RString creation_code;  // rarely set; a shared text keeps the instance small

  // Fields whose writes do more than store: read here, written through the setters below.
  // The id changes only through the instance lists, which look instances up by it.
  std::int32_t id() const { return id_; }
  double x() const { return x_; }
  double y() const { return y_; }
  std::int32_t sprite_index() const { return sprite_index_; }
  std::int32_t mask_index() const { return mask_index_; }
  double image_xscale() const { return image_xscale_; }
  double image_yscale() const { return image_yscale_; }
  double image_angle() const { return image_angle_; }
  double direction() const { return direction_; }
  double speed() const { return speed_; }
  double hspeed() const { return hspeed_; }
  double vspeed() const { return vspeed_; }
  std::int32_t object_index() const { return object_index_; }
  std::int32_t bbox_left() const { return bbox_.left; }
  std::int32_t bbox_top() const { return bbox_.top; }
  std::int32_t bbox_right() const { return bbox_.right; }
  std::int32_t bbox_bottom() const { return bbox_.bottom; }
  const RBox& BoundingBox() const { return bbox_; }
  const RListPlaces& Places() const { return places_; }

  // The object record, none when the object does not exist (also after it was deleted).
  const CObject* Object() const;
  // The sprite shown and the sprite used as mask (mask_index when 0 or more, else
  // sprite_index); none when it does not exist.
  const CSprite* Sprite() const;
  const CSprite* MaskSprite() const;

  // Derived values.
  std::int32_t image_number() const;
  double sprite_width() const;
  double sprite_height() const;
  double sprite_xoffset() const;
  double sprite_yoffset() const;
  // -1 while animating, else image_index.
  double image_single() const { return image_speed != 0 ? -1.0 : image_index; }
  void SetImageSingle(double value);

  // The object's sprite, mask, depth and flags; only object_index when it does not exist.
  void SetObject(std::int32_t objectIndex);
  // Both coordinates; the bounding box is recomputed only when one changed.
  void SetPosition(double x, double y);
  // image_index goes back to 0 when it lies past the new sprite's last image.
  void SetSprite(std::int32_t spriteIndex);
  void SetMask(std::int32_t maskIndex);
  void SetImageXScale(double value);
  void SetImageYScale(double value);
  void SetImageAngle(double value);
  void ComputeBoundingBox();

  // Motion. A setter that is given the value already held does nothing.
  void SetDirection(double value);
  void SetSpeed(double value);
  void SetHspeed(double value);
  void SetVspeed(double value);
  // Adds a push of `amount` in direction `dir` to the motion (motion_add, gravity).
  void AddMotion(double amount, double dir);

  // Per-step updates applied by the game loop.
  // Before the begin-step events: the previous position and path position.
  void RememberPrevious();
  // Friction, then gravity.
  void ApplyFrictionAndGravity();
  // Moves the instance by hspeed and vspeed.
  void MoveBySpeed();
  // Advances image_index by image_speed; true when the animation passed its last image (the
  // caller then performs Animation End).
  bool AdvanceAnimation();

 private:
  friend class CInstanceLists;
  friend class CSpatialGrid;
  friend struct SavedInstanceAccess;  // restores every field as a saved game stored it

  // An instance of `objectIndex` with every field at its default, nothing taken from the
  // object and no box computed: for a reader that sets every field itself.
  CInstance(const InstanceTables& tables, std::int32_t id, std::int32_t objectIndex)
      : tables_(&tables), id_(id), object_index_(objectIndex) {}

  void UpdateComponents();
  void UpdatePolar();

  double speed_ = 0;
  double direction_ = 0;
  double image_xscale_ = 1;
  double image_yscale_ = 1;
  double image_angle_ = 0;
};

// The value `value` lies within 0.0001 of an integer: that integer; else the value itself.
double SnapToInteger(double value);
// direction - floor(direction / 360) * 360, kept below 360 where rounding would reach it.
double ReduceDirection(double direction);

}  // namespace vrun
