// The motion and look actions of the acting instance (self): its sprite and transformation,
// speed and direction, gravity and friction, moves to a point, snapping and wrapping, and its
// alarms. Positions and most values honour the relative option.
#include <cstddef>
#include <string>

#include "builtins/action_arguments.h"
#include "runtime/instance_movement.h"
#include "script/random.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// Directions of the nine positions of action_move's string, by position; position 4 stops.
constexpr double kMoveDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
// Index into kMoveDirections and into action_move's string that means "stop" instead of a
// direction; the middle of the nine.
constexpr std::size_t kMoveStop = 4;
// Length the direction string must have; Move rejects any other length with an error.
constexpr std::size_t kMoveChoices = 9;

// Sets self's sprite as instance_sprite does, with its error; false when it does not exist.
bool SetSpriteOf(CInstance& self, std::int32_t sprite) {
  // Without a running game this returns false with no error, so the callers also skip their other
  // changes.
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return false;
  if (!game->Game().sprites.Exists(sprite)) {
    ReportRuntimeError("Setting instance to non-existing sprite: " + std::to_string(sprite), false);
    return false;
  }
  self.SetSprite(sprite);
  return true;
}

// The sprite must exist before the scale is touched; a scale of zero or below leaves the current
// scale as it is.
void SetSpriteAction(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr || !SetSpriteOf(*call.self, IntArg(call, 0))) return;
  const double scale = RealArg(call, 1);
  if (scale > 0) {
    call.self->SetImageXScale(scale);
    call.self->SetImageYScale(scale);
  }
}

void Move(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // Each of the nine characters marks one direction as allowed when it is '1'.
  const std::string_view directions = TextArg(call, 0);
  if (directions.size() != kMoveChoices) {
    ReportRuntimeError("Wrong argument to action_move().", false);
    return;
  }
  // With no '1' nothing is changed, not even the speed; this check also guarantees the draw loop
  // below ends.
  if (directions.find('1') == std::string_view::npos) return;
  CInstance& self = *call.self;
  // Speed is set before the direction is drawn, so a relative speed adds to the current one; the
  // stop choice then overrides it with 0.
  self.SetSpeed(ActionValue(call, 1, self.speed()));
  std::size_t choice = 0;
  do {
    // Draws until it lands on an allowed position; for "000000001" only choice 8 passes and the
    // direction becomes 45.
    choice = GameRandom().NextInteger(kMoveChoices);
  } while (directions[choice] != '1');
  if (choice == kMoveStop) {
    self.SetDirection(0);
    self.SetSpeed(0);
  } else {
    self.SetDirection(kMoveDirections[choice]);
  }
}

void SetMotion(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  const double direction = RealArg(call, 0);
  const double speed = RealArg(call, 1);
  // Relative adds the given speed and direction as a motion to the current one, rather than adding
  // the two numbers separately.
  if (ActionRelative()) {
    call.self->AddMotion(speed, direction);
  } else {
    call.self->SetDirection(direction);
    call.self->SetSpeed(speed);
  }
}

void SetHspeed(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->SetHspeed(ActionValue(call, 0, call.self->hspeed()));
}

void SetVspeed(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->SetVspeed(ActionValue(call, 0, call.self->vspeed()));
}

void SetGravity(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // Direction and strength of gravity each honour the relative option on their own.
  call.self->gravity_direction = ActionValue(call, 0, call.self->gravity_direction);
  call.self->gravity = ActionValue(call, 1, call.self->gravity);
}

void SetFriction(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->friction = ActionValue(call, 0, call.self->friction);
}

void MovePoint(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // The third argument is passed on as the speed of the move towards the point.
  MoveTowardsPoint(*call.self, ActionX(call, 0), ActionY(call, 1), RealArg(call, 2));
}

void MoveTo(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->SetPosition(ActionX(call, 0), ActionY(call, 1));
}

void MoveStart(const BuiltinCall& call, RValue&) {
  // Returns to the position stored in xstart and ystart, ignoring the arguments.
  if (call.self != nullptr) call.self->SetPosition(call.self->xstart, call.self->ystart);
}

void Snap(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) MoveSnap(*call.self, RealArg(call, 0), RealArg(call, 1));
}

// Wraps only an instance that is leaving the room: moving left past the left edge, right past
// the right one (likewise up and down), by the room's size plus the sprite's scaled size.
void Wrap(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || call.self == nullptr || game->CurrentRoom() == nullptr) return;
  CInstance& self = *call.self;
  // Example: width 640, sprite width 32, x = -5 moving left gives x = -5 + 672 = 667.
  const double width = game->CurrentRoom()->room.width;
  const double height = game->CurrentRoom()->room.height;
  const std::int32_t direction = IntArg(call, 0);
  double x = self.x();
  double y = self.y();
  // Direction 0 wraps horizontally, 1 vertically, 2 both; any other value leaves the position
  // unchanged but still calls SetPosition.
  if (direction == 0 || direction == 2) {
    if (self.hspeed() < 0 && x < 0) x += width + self.sprite_width();
    if (self.hspeed() > 0 && x >= width) x -= width + self.sprite_width();
  }
  if (direction == 1 || direction == 2) {
    if (self.vspeed() < 0 && y < 0) y += height + self.sprite_height();
    if (self.vspeed() > 0 && y >= height) y -= height + self.sprite_height();
  }
  self.SetPosition(x, y);
}

void ReverseXDirection(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->SetHspeed(-call.self->hspeed());
}

void ReverseYDirection(const BuiltinCall& call, RValue&) {
  if (call.self != nullptr) call.self->SetVspeed(-call.self->vspeed());
}

void SpriteSet(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr || !SetSpriteOf(*call.self, IntArg(call, 0))) return;
  const double subimage = RealArg(call, 1);
  // A negative subimage keeps the current image index; the image speed is always set.
  if (subimage >= 0) call.self->image_index = subimage;
  call.self->image_speed = RealArg(call, 2);
}

void SpriteTransform(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  // Mirror 1 flips x, 2 flips y, 3 flips both; for example xscale 2 with mirror 1 gives -2.
  const std::int32_t mirror = IntArg(call, 3);
  const double xscale = RealArg(call, 0);
  const double yscale = RealArg(call, 1);
  call.self->SetImageXScale(mirror == 1 || mirror == 3 ? -xscale : xscale);
  call.self->SetImageYScale(mirror == 2 || mirror == 3 ? -yscale : yscale);
  call.self->SetImageAngle(RealArg(call, 2));
}

void SpriteColor(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  call.self->image_blend = IntArg(call, 0);
  call.self->image_alpha = RealArg(call, 1);
}

void SetAlarm(const BuiltinCall& call, RValue&) {
  if (call.self == nullptr) return;
  const std::int32_t alarm = IntArg(call, 1);
  // Alarm indices outside 0 to kAlarmCount - 1 are ignored without an error.
  if (alarm < 0 || alarm >= kAlarmCount) return;
  std::int32_t& slot = call.self->alarm[static_cast<std::size_t>(alarm)];
  const std::int32_t steps = IntArg(call, 0);
  // A running alarm is lengthened; one that is off starts from the given steps.
  if (ActionRelative() && slot >= 0) {
    // The sum is taken in double and saturated, so a very large relative step cannot overflow the
    // int32 slot.
    slot = SaturateToInt<std::int32_t>(static_cast<double>(slot) + steps);
  } else {
    slot = steps;
  }
}

// Each entry is the script name, the handler and the argument count.
constexpr BuiltinFunctionDef kActionMotionFunctions[] = {
    {"action_set_sprite", SetSpriteAction, 2},
    {"action_move", Move, 2},
    {"action_set_motion", SetMotion, 2},
    {"action_set_hspeed", SetHspeed, 1},
    {"action_set_vspeed", SetVspeed, 1},
    {"action_set_gravity", SetGravity, 2},
    {"action_set_friction", SetFriction, 1},
    {"action_move_point", MovePoint, 3},
    {"action_move_to", MoveTo, 2},
    {"action_move_start", MoveStart, 0},
    {"action_snap", Snap, 2},
    {"action_wrap", Wrap, 1},
    {"action_reverse_xdir", ReverseXDirection, 0},
    {"action_reverse_ydir", ReverseYDirection, 0},
    {"action_sprite_set", SpriteSet, 3},
    {"action_sprite_transform", SpriteTransform, 4},
    {"action_sprite_color", SpriteColor, 2},
    {"action_set_alarm", SetAlarm, 2},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const BuiltinFunctionDef> ActionMotionTable() {
  return kActionMotionFunctions;
}

}  // namespace vrun
