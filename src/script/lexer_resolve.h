// The second lexer pass: turns raw tokens into their final meaning. Names before `(` become
// callables, names of resources and constants become constant values, every other name a
// variable id; numbers and strings become constant values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "script/token.h"

namespace vrun {

// What the second pass asks about names. The compiler's owner provides it, so this library
// needs to know nothing of scripts, resources or the function table.
class TokenNameResolver {
 public:
  virtual ~TokenNameResolver() = default;
  // Index of a script, extension function or built-in function, searched in that order.
  virtual std::optional<std::int32_t> FindCallable(std::string_view name) = 0;
  // Resource index (objects, sprites, sounds, backgrounds, paths, fonts, time lines, scripts,
  // rooms, triggers in that order) or named constant, the latest added constant first.
  virtual std::optional<RValue> FindConstant(std::string_view name) = 0;
  // The variable id of a name, adding new names to the variable name table.
  virtual std::int32_t VariableIdOf(std::string_view name) = 0;
};

// Resolves `raw` into `out`. Fails with "Unknown function or script: <name>" at the name's
// position when a name before `(` is no callable.
bool Resolve(const RawTokenList& raw, TokenNameResolver& names, std::vector<Token>& out,
             LexError& error);

}  // namespace vrun
