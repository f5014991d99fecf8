// Routines of the built-in variables of the current room: its size, caption, speed and
// persistence, its colour, the eight background layers and the eight views. They act on the
// run-time copy of the room; without a room they read 0 and refuse writes. The table has
// clamped the layer and view indices already; the checks here only keep them in bounds.
#include <string>

#include "runtime/game_variable_routines.h"
#include "runtime/game_variables.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

using namespace game_variables;

constexpr const char* kRoomSpeedMessage = "Trying to set the room speed to a value <= 0.";

CRoom* Room() {
  CGameRuntime* game = RunningGame();
  CRunRoom* room = game != nullptr ? game->CurrentRoom() : nullptr;
  return room != nullptr ? &room->room : nullptr;
}

// Member is a pointer to a field of the room, a layer or a view; Convert turns a written value
// into the field's stored form.
template <auto Member>
bool GetRoom(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  const CRoom* room = Room();
  out = RValue::Real(room != nullptr ? static_cast<double>(room->*Member) : 0.0);
  return true;
}

template <auto Member, auto Convert>
bool SetRoom(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CRoom* room = Room();
  if (room == nullptr) return false;
  room->*Member = Convert(value);
  return true;
}

template <auto Member>
bool GetLayer(CInstance* /*instance*/, std::int32_t index, RValue& out) {
  CRoom* room = Room();
  const CBack* layer = room != nullptr ? room->Layer(index) : nullptr;
  out = RValue::Real(layer != nullptr ? static_cast<double>(layer->*Member) : 0.0);
  return true;
}

template <auto Member, auto Convert>
bool SetLayer(CInstance* /*instance*/, std::int32_t index, const RValue& value) {
  CRoom* room = Room();
  CBack* layer = room != nullptr ? room->Layer(index) : nullptr;
  if (layer == nullptr) return false;
  layer->*Member = Convert(value);
  return true;
}

template <auto Member>
bool GetView(CInstance* /*instance*/, std::int32_t index, RValue& out) {
  CRoom* room = Room();
  const CView* view = room != nullptr ? room->View(index) : nullptr;
  out = RValue::Real(view != nullptr ? static_cast<double>(view->*Member) : 0.0);
  return true;
}

template <auto Member, auto Convert>
bool SetView(CInstance* /*instance*/, std::int32_t index, const RValue& value) {
  CRoom* room = Room();
  CView* view = room != nullptr ? room->View(index) : nullptr;
  if (view == nullptr) return false;
  view->*Member = Convert(value);
  return true;
}

bool GetCaption(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  const CRoom* room = Room();
  out = RValue::String(room != nullptr ? RString(room->caption) : RString());
  return true;
}

bool SetCaption(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CRoom* room = Room();
  if (room == nullptr) return false;
  room->caption = std::string(value.text.View());
  return true;
}

// A speed of 0 or less is refused with its own message; the refusal then fails the assignment.
bool SetSpeed(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CRoom* room = Room();
  if (room == nullptr) return false;
  const std::int32_t speed = BuiltinIntegerOf(value);
  if (speed <= 0) {
    ShowError(kRoomSpeedMessage, false);
    return false;
  }
  room->speed = speed;
  return true;
}

// The size of the layer's background image; 0 when the layer shows no existing background.
template <bool Width>
bool GetLayerImageSize(CInstance* /*instance*/, std::int32_t index, RValue& out) {
  CGameRuntime* game = RunningGame();
  CRoom* room = Room();
  const CBack* layer = room != nullptr ? room->Layer(index) : nullptr;
  const CBackground* background =
      layer != nullptr ? game->Game().backgrounds.Get(layer->backgroundIndex) : nullptr;
  double size = 0;
  if (background != nullptr) size = Width ? background->Width() : background->Height();
  out = RValue::Real(size);
  return true;
}

constexpr auto Real = BuiltinRealOf;
constexpr auto Integer = BuiltinIntegerOf;
constexpr auto Boolean = BuiltinBooleanOf;

// clang-format off
const Routines kRoomRoutines[] = {
    {"room_width", GetRoom<&CRoom::width>},
    {"room_height", GetRoom<&CRoom::height>},
    {"room_caption", GetCaption, SetCaption},
    {"room_speed", GetRoom<&CRoom::speed>, SetSpeed},
    {"room_persistent", GetRoom<&CRoom::persistent>, SetRoom<&CRoom::persistent, Boolean>},
    {"background_color", GetRoom<&CRoom::colour>, SetRoom<&CRoom::colour, Integer>},
    {"background_showcolor", GetRoom<&CRoom::showColour>, SetRoom<&CRoom::showColour, Boolean>},
    {"background_visible", GetLayer<&CBack::visible>, SetLayer<&CBack::visible, Boolean>},
    {"background_foreground", GetLayer<&CBack::foreground>, SetLayer<&CBack::foreground, Boolean>},
    {"background_index", GetLayer<&CBack::backgroundIndex>,
     SetLayer<&CBack::backgroundIndex, Integer>},
    {"background_x", GetLayer<&CBack::x>, SetLayer<&CBack::x, Real>},
    {"background_y", GetLayer<&CBack::y>, SetLayer<&CBack::y, Real>},
    {"background_width", GetLayerImageSize<true>},
    {"background_height", GetLayerImageSize<false>},
    {"background_htiled", GetLayer<&CBack::htiled>, SetLayer<&CBack::htiled, Boolean>},
    {"background_vtiled", GetLayer<&CBack::vtiled>, SetLayer<&CBack::vtiled, Boolean>},
    {"background_xscale", GetLayer<&CBack::xscale>, SetLayer<&CBack::xscale, Real>},
    {"background_yscale", GetLayer<&CBack::yscale>, SetLayer<&CBack::yscale, Real>},
    {"background_hspeed", GetLayer<&CBack::hspeed>, SetLayer<&CBack::hspeed, Real>},
    {"background_vspeed", GetLayer<&CBack::vspeed>, SetLayer<&CBack::vspeed, Real>},
    {"background_alpha", GetLayer<&CBack::alpha>, SetLayer<&CBack::alpha, Real>},
    {"background_blend", GetLayer<&CBack::blend>, SetLayer<&CBack::blend, Integer>},
    {"view_enabled", GetRoom<&CRoom::viewsEnabled>, SetRoom<&CRoom::viewsEnabled, Boolean>},
    {"view_current", Get<[](CGameRuntime& g) { return g.viewCurrent; }>},
    {"view_visible", GetView<&CView::visible>, SetView<&CView::visible, Boolean>},
    {"view_xview", GetView<&CView::xview>, SetView<&CView::xview, Integer>},
    {"view_yview", GetView<&CView::yview>, SetView<&CView::yview, Integer>},
    {"view_wview", GetView<&CView::wview>, SetView<&CView::wview, Integer>},
    {"view_hview", GetView<&CView::hview>, SetView<&CView::hview, Integer>},
    {"view_xport", GetView<&CView::xport>, SetView<&CView::xport, Integer>},
    {"view_yport", GetView<&CView::yport>, SetView<&CView::yport, Integer>},
    {"view_wport", GetView<&CView::wport>, SetView<&CView::wport, Integer>},
    {"view_hport", GetView<&CView::hport>, SetView<&CView::hport, Integer>},
    {"view_hborder", GetView<&CView::hborder>, SetView<&CView::hborder, Integer>},
    {"view_vborder", GetView<&CView::vborder>, SetView<&CView::vborder, Integer>},
    {"view_hspeed", GetView<&CView::hspeed>, SetView<&CView::hspeed, Integer>},
    {"view_vspeed", GetView<&CView::vspeed>, SetView<&CView::vspeed, Integer>},
    {"view_object", GetView<&CView::objectFollowed>, SetView<&CView::objectFollowed, Integer>},
    {"view_angle", GetView<&CView::angle>, SetView<&CView::angle, Real>},
};
// clang-format on

}  // namespace

bool RegisterRoomVariables(CBuiltinVariableTable& table) {
  bool all = true;
  for (const Routines& routines : kRoomRoutines) {
    if (!table.SetRoutines(routines.name, routines.getter, routines.setter)) all = false;
  }
  return all;
}

}  // namespace vrun
