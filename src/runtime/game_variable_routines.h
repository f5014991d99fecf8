// The routine shapes shared by the game-wide built-in variables: getters that read the running
// game (0 or the empty string when none runs) and setters that convert the value as it is
// stored and write it (refused when no game runs). Used by game_variables*.cpp only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/game_runtime.h"
#include "script/builtin_variables.h"

namespace vrun::game_variables {

struct Routines {
  std::string_view name;
  BuiltinGetter getter;
  BuiltinSetter setter = nullptr;  // none: read-only
};

// Read(game) gives a number.
template <auto Read>
bool Get(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  CGameRuntime* game = RunningGame();
  out = RValue::Real(game != nullptr ? static_cast<double>(Read(*game)) : 0.0);
  return true;
}

// Read(game) gives a text.
template <auto Read>
bool GetText(CInstance* /*instance*/, std::int32_t /*index*/, RValue& out) {
  CGameRuntime* game = RunningGame();
  out = RValue::String(game != nullptr ? RString(Read(*game)) : RString());
  return true;
}

// Write(game, converted value).
template <auto Write>
bool SetReal(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return false;
  Write(*game, BuiltinRealOf(value));
  return true;
}

template <auto Write>
bool SetInteger(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return false;
  Write(*game, BuiltinIntegerOf(value));
  return true;
}

template <auto Write>
bool SetBoolean(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return false;
  Write(*game, BuiltinBooleanOf(value));
  return true;
}

template <auto Write>
bool SetText(CInstance* /*instance*/, std::int32_t /*index*/, const RValue& value) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return false;
  Write(*game, std::string(value.text.View()));
  return true;
}

}  // namespace vrun::game_variables
