// Creation of an instance, its object and picture settings and the values derived from its
// sprite.
#include <cmath>

#include "runtime/instance.h"
#include "script/real_to_int.h"

namespace vrun {

CInstance::CInstance(const InstanceTables& tables, std::int32_t newId, std::int32_t objectIndex,
                     double newX, double newY)
    : tables_(&tables), id_(newId) {
  // Start and previous positions all begin at the spawn point, so the first step sees no
  // displacement from an earlier place.
  x_ = xstart = xprevious = newX;
  y_ = ystart = yprevious = newY;
  // SetObject copies the object's sprite, mask, depth and flags and computes the box; with no
  // object record, the class defaults stay.
  SetObject(objectIndex);
  ComputeBoundingBox();
}

const CObject* CInstance::Object() const {
  // Looked up by index on every call; a missing table gives none, just as an unknown index does.
  return tables_->objects != nullptr ? tables_->objects->Get(object_index_) : nullptr;
}

const CSprite* CInstance::Sprite() const {
  return tables_->sprites != nullptr ? tables_->sprites->Get(sprite_index_) : nullptr;
}

const CSprite* CInstance::MaskSprite() const {
  if (tables_->sprites == nullptr) return nullptr;
  // A negative mask_index means the shown sprite doubles as mask: mask -1 with sprite 3 gives
  // sprite 3's record.
  return tables_->sprites->Get(mask_index_ >= 0 ? mask_index_ : sprite_index_);
}

std::int32_t CInstance::image_number() const {
  const CSprite* sprite = Sprite();
  return sprite != nullptr ? sprite->Count() : 0;
}

double CInstance::sprite_width() const {
  const CSprite* sprite = Sprite();
  // The size is scaled, so a 32-pixel sprite at image_xscale -2 reports -64; no sprite gives 0.
  return sprite != nullptr ? sprite->Width() * image_xscale_ : 0.0;
}

double CInstance::sprite_height() const {
  const CSprite* sprite = Sprite();
  return sprite != nullptr ? sprite->Height() * image_yscale_ : 0.0;
}

double CInstance::sprite_xoffset() const {
  const CSprite* sprite = Sprite();
  return sprite != nullptr ? sprite->xOrigin * image_xscale_ : 0.0;
}

double CInstance::sprite_yoffset() const {
  const CSprite* sprite = Sprite();
  return sprite != nullptr ? sprite->yOrigin * image_yscale_ : 0.0;
}

void CInstance::SetImageSingle(double value) {
  // A value of 0 or more picks that frame and stops animation; a negative one resumes animation at
  // speed 1 and leaves image_index where it was.
  if (value >= 0) {
    image_index = value;
    image_speed = 0;
  } else {
    image_speed = 1;
  }
}

void CInstance::SetObject(std::int32_t objectIndex) {
  object_index_ = objectIndex;
  if (const CObject* object = Object()) {
    SetSprite(object->sprite);
    mask_index_ = object->mask;
    depth = object->depth;
    solid = object->solid;
    visible = object->visible;
    persistent = object->persistent;
  }
  // Needed after the mask is stored, because SetSprite computed the box with the previous mask.
  ComputeBoundingBox();
}

void CInstance::SetPosition(double newX, double newY) {
  // Exact equality skips the box recompute and the grid update for an instance that did not move.
  if (newX == x_ && newY == y_) return;
  x_ = newX;
  y_ = newY;
  ComputeBoundingBox();
}

void CInstance::SetSprite(std::int32_t spriteIndex) {
  sprite_index_ = spriteIndex;
  // With 4 images, an index of 4 or more resets to 0; a missing sprite counts 0 images, so any
  // index from 0 up resets.
  if (FloorToInt64(image_index) >= image_number()) image_index = 0;
  ComputeBoundingBox();
}

void CInstance::SetMask(std::int32_t maskIndex) {
  mask_index_ = maskIndex;
  ComputeBoundingBox();
}

void CInstance::SetImageXScale(double value) {
  // An unchanged value returns early and costs no box recompute or grid move.
  if (value == image_xscale_) return;
  image_xscale_ = value;
  ComputeBoundingBox();
}

void CInstance::SetImageYScale(double value) {
  if (value == image_yscale_) return;
  image_yscale_ = value;
  ComputeBoundingBox();
}

void CInstance::SetImageAngle(double value) {
  if (value == image_angle_) return;
  image_angle_ = value;
  ComputeBoundingBox();
}

}  // namespace vrun
