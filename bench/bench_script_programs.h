// The programs of the script benchmark: each algorithm written once in the game's language and
// once in Lua 5.4, computing the same number.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace vrun::bench {

struct ScriptWorkload {
  std::string_view name;
  // Scripts the program calls, as (name, text).
  std::vector<std::pair<std::string_view, std::string_view>> scripts;
  // Our program; its `return` value is the checksum.
  std::string_view code;
  // A Lua chunk that returns the same checksum.
  std::string_view lua;
};

std::span<const ScriptWorkload> ScriptWorkloads();

}  // namespace vrun::bench
