// Getters and setters of the per-instance built-in variables. Setters take the value's number
// unchecked (a string counts as 0) and convert it as the variable is stored; the ones whose
// writes do more than store go through the instance's own setters. A routine called without
// an instance reads 0 and refuses the write.
#include "runtime/instance_variables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "runtime/game_variables.h"
#include "runtime/instance.h"
#include "runtime/instance_lists.h"

namespace vrun {
namespace {

// This is the value instance_id gives for a position that holds no instance.
constexpr double kNoone = -4;

// The lists that instance_count and instance_id read, set by SetVariableInstanceLists. While it is
// null they give 0 and noone.
CInstanceLists* gVariableLists = nullptr;

// Read routines: Read(instance) gives the value, which the getter hands out as a real.
template <auto Read>
bool Get(CInstance* instance, std::int32_t /*index*/, RValue& out) {
  // Whatever Read returns is widened to a double, so bool fields read as 0 or 1 and integer fields
  // exactly. With no instance the value is 0, and the getter still reports success.
  out = RValue::Real(instance != nullptr ? static_cast<double>(Read(*instance)) : 0.0);
  return true;
}

// Write routines: Write(instance, converted value).
template <auto Write>
bool SetReal(CInstance* instance, std::int32_t /*index*/, const RValue& value) {
  // A missing instance refuses the write with false and leaves everything untouched. Otherwise
  // BuiltinRealOf converts the value before Write stores it or passes it to the instance's setter.
  if (instance == nullptr) return false;
  Write(*instance, BuiltinRealOf(value));
  return true;
}

// This has the same shape as SetReal, but the value goes through BuiltinIntegerOf. Used for
// sprite_index, mask_index, image_blend, path_endaction and timeline_index.
template <auto Write>
bool SetInteger(CInstance* instance, std::int32_t /*index*/, const RValue& value) {
  if (instance == nullptr) return false;
  Write(*instance, BuiltinIntegerOf(value));
  return true;
}

// This has the same shape again, with BuiltinBooleanOf. Used for solid, visible, persistent and
// the two timeline flags.
template <auto Write>
bool SetBoolean(CInstance* instance, std::int32_t /*index*/, const RValue& value) {
  if (instance == nullptr) return false;
  Write(*instance, BuiltinBooleanOf(value));
  return true;
}

// The alarm array; the table has clamped the index already, the check keeps it in bounds.
std::size_t AlarmSlot(std::int32_t index) {
  // An index outside 0..kAlarmCount-1 falls back to slot 0 rather than reaching outside the array.
  return index >= 0 && index < kAlarmCount ? static_cast<std::size_t>(index) : 0;
}

// With no instance, every alarm reads as 0.
bool GetAlarm(CInstance* instance, std::int32_t index, RValue& out) {
  out = RValue::Real(instance != nullptr ? instance->alarm[AlarmSlot(index)] : 0);
  return true;
}

// The stored value is an integer, so a fractional alarm is converted by BuiltinIntegerOf before it
// is stored.
bool SetAlarm(CInstance* instance, std::int32_t index, const RValue& value) {
  if (instance == nullptr) return false;
  instance->alarm[AlarmSlot(index)] = BuiltinIntegerOf(value);
  return true;
}

// The calling instance is ignored. The answer is the length of the instance list, which holds
// active instances only and still includes destroyed ones until the purge.
bool GetInstanceCount(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  out = RValue::Real(gVariableLists != nullptr ? static_cast<double>(gVariableLists->Count()) : 0);
  return true;
}

// Not clamped: outside the instance list it gives noone.
bool GetInstanceId(CInstance* /*instance*/, std::int32_t index, RValue& out) {
  // The index is a position in the instance list. A negative index gives noone, and so does a
  // position past the end: with 3 instances, index 3 yields -4.
  const CInstance* found = gVariableLists != nullptr && index >= 0
                               ? gVariableLists->At(static_cast<std::size_t>(index))
                               : nullptr;
  // The id is handed out as a real, like every other built-in value.
  out = RValue::Real(found != nullptr ? found->id() : kNoone);
  return true;
}

// A path position; one that is not a number starts the path over.
double Clamp01(double value) {
  // std::clamp would pass a NaN through, so NaN is checked first. -0.5 becomes 0 and 1.7 becomes
  // 1.
  return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// One entry per variable name. RegisterInstanceVariables hands the whole array to the built-in
// variable table.
struct Routines {
  std::string_view name;
  // Each getter receives the instance, an index that only alarm and instance_id use, and the
  // output value.
  BuiltinGetter getter;
  BuiltinSetter setter = nullptr;  // none: read-only
};

using I = CInstance;

// clang-format off
const std::array kRoutines{
    Routines{"x", Get<[](const I& i) { return i.x(); }>,
             SetReal<[](I& i, double v) { i.SetPosition(v, i.y()); }>},
    Routines{"y", Get<[](const I& i) { return i.y(); }>,
             SetReal<[](I& i, double v) { i.SetPosition(i.x(), v); }>},
    Routines{"xprevious", Get<[](const I& i) { return i.xprevious; }>,
             SetReal<[](I& i, double v) { i.xprevious = v; }>},
    Routines{"yprevious", Get<[](const I& i) { return i.yprevious; }>,
             SetReal<[](I& i, double v) { i.yprevious = v; }>},
    Routines{"xstart", Get<[](const I& i) { return i.xstart; }>,
             SetReal<[](I& i, double v) { i.xstart = v; }>},
    Routines{"ystart", Get<[](const I& i) { return i.ystart; }>,
             SetReal<[](I& i, double v) { i.ystart = v; }>},
    Routines{"hspeed", Get<[](const I& i) { return i.hspeed(); }>,
             SetReal<[](I& i, double v) { i.SetHspeed(v); }>},
    Routines{"vspeed", Get<[](const I& i) { return i.vspeed(); }>,
             SetReal<[](I& i, double v) { i.SetVspeed(v); }>},
    Routines{"direction", Get<[](const I& i) { return i.direction(); }>,
             SetReal<[](I& i, double v) { i.SetDirection(v); }>},
    Routines{"speed", Get<[](const I& i) { return i.speed(); }>,
             SetReal<[](I& i, double v) { i.SetSpeed(v); }>},
    Routines{"friction", Get<[](const I& i) { return i.friction; }>,
             SetReal<[](I& i, double v) { i.friction = v; }>},
    Routines{"gravity", Get<[](const I& i) { return i.gravity; }>,
             SetReal<[](I& i, double v) { i.gravity = v; }>},
    Routines{"gravity_direction", Get<[](const I& i) { return i.gravity_direction; }>,
             SetReal<[](I& i, double v) { i.gravity_direction = v; }>},
    Routines{"object_index", Get<[](const I& i) { return i.object_index(); }>},
    Routines{"id", Get<[](const I& i) { return i.id(); }>},
    Routines{"alarm", GetAlarm, SetAlarm},
    Routines{"solid", Get<[](const I& i) { return i.solid; }>,
             SetBoolean<[](I& i, bool v) { i.solid = v; }>},
    Routines{"visible", Get<[](const I& i) { return i.visible; }>,
             SetBoolean<[](I& i, bool v) { i.visible = v; }>},
    Routines{"persistent", Get<[](const I& i) { return i.persistent; }>,
             SetBoolean<[](I& i, bool v) { i.persistent = v; }>},
    Routines{"depth", Get<[](const I& i) { return i.depth; }>,
             SetReal<[](I& i, double v) { i.depth = v; }>},
    Routines{"bbox_left", Get<[](const I& i) { return i.bbox_left(); }>},
    Routines{"bbox_right", Get<[](const I& i) { return i.bbox_right(); }>},
    Routines{"bbox_top", Get<[](const I& i) { return i.bbox_top(); }>},
    Routines{"bbox_bottom", Get<[](const I& i) { return i.bbox_bottom(); }>},
    Routines{"sprite_index", Get<[](const I& i) { return i.sprite_index(); }>,
             SetInteger<[](I& i, std::int32_t v) { i.SetSprite(v); }>},
    Routines{"image_index", Get<[](const I& i) { return i.image_index; }>,
             SetReal<[](I& i, double v) { i.image_index = v; }>},
    Routines{"image_single", Get<[](const I& i) { return i.image_single(); }>,
             SetReal<[](I& i, double v) { i.SetImageSingle(v); }>},
    Routines{"image_number", Get<[](const I& i) { return i.image_number(); }>},
    Routines{"sprite_width", Get<[](const I& i) { return i.sprite_width(); }>},
    Routines{"sprite_height", Get<[](const I& i) { return i.sprite_height(); }>},
    Routines{"sprite_xoffset", Get<[](const I& i) { return i.sprite_xoffset(); }>},
    Routines{"sprite_yoffset", Get<[](const I& i) { return i.sprite_yoffset(); }>},
    Routines{"image_xscale", Get<[](const I& i) { return i.image_xscale(); }>,
             SetReal<[](I& i, double v) { i.SetImageXScale(v); }>},
    Routines{"image_yscale", Get<[](const I& i) { return i.image_yscale(); }>,
             SetReal<[](I& i, double v) { i.SetImageYScale(v); }>},
    Routines{"image_angle", Get<[](const I& i) { return i.image_angle(); }>,
             SetReal<[](I& i, double v) { i.SetImageAngle(v); }>},
    Routines{"image_alpha", Get<[](const I& i) { return i.image_alpha; }>,
             SetReal<[](I& i, double v) { i.image_alpha = v; }>},
    Routines{"image_speed", Get<[](const I& i) { return i.image_speed; }>,
             SetReal<[](I& i, double v) { i.image_speed = v; }>},
    Routines{"image_blend", Get<[](const I& i) { return i.image_blend; }>,
             SetInteger<[](I& i, std::int32_t v) { i.image_blend = v; }>},
    Routines{"mask_index", Get<[](const I& i) { return i.mask_index(); }>,
             SetInteger<[](I& i, std::int32_t v) { i.SetMask(v); }>},
    Routines{"path_index", Get<[](const I& i) { return i.path_index; }>},
    Routines{"path_position", Get<[](const I& i) { return i.path_position; }>,
             SetReal<[](I& i, double v) { i.path_position = Clamp01(v); }>},
    Routines{"path_positionprevious", Get<[](const I& i) { return i.path_positionprevious; }>,
             SetReal<[](I& i, double v) { i.path_positionprevious = Clamp01(v); }>},
    Routines{"path_speed", Get<[](const I& i) { return i.path_speed; }>,
             SetReal<[](I& i, double v) { i.path_speed = v; }>},
    Routines{"path_scale", Get<[](const I& i) { return i.path_scale; }>,
             SetReal<[](I& i, double v) { i.path_scale = v; }>},
    Routines{"path_orientation", Get<[](const I& i) { return i.path_orientation; }>,
             SetReal<[](I& i, double v) { i.path_orientation = v; }>},
    Routines{"path_endaction", Get<[](const I& i) { return i.path_endaction; }>,
             SetInteger<[](I& i, std::int32_t v) { i.path_endaction = v; }>},
    Routines{"timeline_index", Get<[](const I& i) { return i.timeline_index; }>,
             SetInteger<[](I& i, std::int32_t v) { i.timeline_index = v; }>},
    Routines{"timeline_position", Get<[](const I& i) { return i.timeline_position; }>,
             SetReal<[](I& i, double v) { i.timeline_position = v; }>},
    Routines{"timeline_speed", Get<[](const I& i) { return i.timeline_speed; }>,
             SetReal<[](I& i, double v) { i.timeline_speed = v; }>},
    Routines{"timeline_running", Get<[](const I& i) { return i.timeline_running; }>,
             SetBoolean<[](I& i, bool v) { i.timeline_running = v; }>},
    Routines{"timeline_loop", Get<[](const I& i) { return i.timeline_loop; }>,
             SetBoolean<[](I& i, bool v) { i.timeline_loop = v; }>},
    Routines{"instance_count", GetInstanceCount},
    Routines{"instance_id", GetInstanceId},
};
// clang-format on

}  // namespace

// Every entry is offered even after a failure, and the result is false when SetRoutines refused
// any of them.
bool RegisterInstanceVariables(CBuiltinVariableTable& table) {
  bool all = true;
  for (const Routines& routines : kRoutines) {
    if (!table.SetRoutines(routines.name, routines.getter, routines.setter)) all = false;
  }
  return all;
}

// The static local makes the registration run once, on the first call. Later calls return the
// stored result. Through && a failing step skips the steps after it, and that failure is kept,
// never retried.
bool RegisterGameInstanceVariables() {
  static const bool registered = RegisterGameBuiltinVariables() &&
                                 RegisterInstanceVariables(BuiltinVariables()) &&
                                 RegisterGameVariables(BuiltinVariables());
  return registered;
}

// The pointer is stored as given and not owned. Until it is set, or after it is set to null,
// instance_count reads 0 and instance_id reads noone.
void SetVariableInstanceLists(CInstanceLists* lists) {
  gVariableLists = lists;
}

}  // namespace vrun
