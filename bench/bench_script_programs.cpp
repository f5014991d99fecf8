// The script benchmark's programs. Each pair is written the way its language is normally
// written (our `for` with `var` locals, Lua's numeric `for` with locals and library functions
// kept in locals), doing the same work in the same order, so both give the same checksum.
#include "bench_script_programs.h"

namespace vrun::bench {

namespace {

constexpr std::string_view kArithmetic = R"(
var i, s;
s = 0;
for (i = 0; i < 1500000; i += 1) {
  s += (i * 3) mod 7 + i / 4;
  if (s > 100000) s -= 99999;
}
return s;
)";

constexpr std::string_view kArithmeticLua = R"(
local s = 0
for i = 0, 1499999 do
  s = s + i * 3 % 7 + i / 4
  if s > 100000 then s = s - 99999 end
end
return s
)";

constexpr std::string_view kArrays = R"(
var a, i, r, s;
s = 0;
for (r = 0; r < 60; r += 1) {
  for (i = 1; i <= 30000; i += 1) a[i] = i * 2 + r;
  for (i = 1; i <= 30000; i += 1) s += a[i];
}
return s;
)";

constexpr std::string_view kArraysLua = R"(
local a = {}
local s = 0
for r = 0, 59 do
  for i = 1, 30000 do a[i] = i * 2 + r end
  for i = 1, 30000 do s = s + a[i] end
end
return s
)";

constexpr std::string_view kStrings = R"(
var r, i, s, t, n;
n = 0;
for (r = 0; r < 2500; r += 1) {
  s = "";
  for (i = 0; i < 60; i += 1) s += chr(65 + (i + r) mod 26);
  for (i = 1; i <= 55; i += 1) {
    t = string_copy(s, i, 6);
    n += string_length(t) + string_pos("Q", t);
  }
  n += string_length(string_upper(string_lower(s)));
}
return n;
)";

constexpr std::string_view kStringsLua = R"(
local char, sub, len, find = string.char, string.sub, string.len, string.find
local upper, lower = string.upper, string.lower
local n = 0
for r = 0, 2499 do
  local s = ""
  for i = 0, 59 do s = s .. char(65 + (i + r) % 26) end
  for i = 1, 55 do
    local t = sub(s, i, i + 5)
    n = n + len(t) + (find(t, "Q", 1, true) or 0)
  end
  n = n + len(upper(lower(s)))
end
return n
)";

// `x` and `y` are the running instance's own built-in variables; Lua's counterpart is a field
// of an object table.
constexpr std::string_view kBuiltinVariables = R"(
var i;
x = 0;
y = 0;
for (i = 0; i < 1000000; i += 1) {
  x += 1;
  y = x * 2 - y;
}
return x + y;
)";

constexpr std::string_view kBuiltinVariablesLua = R"(
local self = {x = 0, y = 0}
for i = 0, 999999 do
  self.x = self.x + 1
  self.y = self.x * 2 - self.y
end
return self.x + self.y
)";

constexpr std::string_view kBuiltinCalls = R"(
var i, s;
s = 0;
for (i = 0; i < 600000; i += 1) {
  s += abs(i - 5000) + sqrt(i) + max(i mod 100, 50, 7) + floor(i / 3);
}
return s;
)";

constexpr std::string_view kBuiltinCallsLua = R"(
local abs, sqrt, max, floor = math.abs, math.sqrt, math.max, math.floor
local s = 0
for i = 0, 599999 do
  s = s + abs(i - 5000) + sqrt(i) + max(i % 100, 50, 7) + floor(i / 3)
end
return s
)";

constexpr std::string_view kFibScript = R"(
if (argument0 < 2) return argument0;
return fib(argument0 - 1) + fib(argument0 - 2);
)";

constexpr std::string_view kScriptCalls = R"(
return fib(28);
)";

constexpr std::string_view kScriptCallsLua = R"(
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
return fib(28)
)";

}  // namespace

std::span<const ScriptWorkload> ScriptWorkloads() {
  static const std::vector<ScriptWorkload> workloads = {
      {"arithmetic loop", {}, kArithmetic, kArithmeticLua},
      {"array fill and sum", {}, kArrays, kArraysLua},
      {"string functions", {}, kStrings, kStringsLua},
      {"built-in variables", {}, kBuiltinVariables, kBuiltinVariablesLua},
      {"built-in function calls", {}, kBuiltinCalls, kBuiltinCallsLua},
      {"recursive script calls", {{"fib", kFibScript}}, kScriptCalls, kScriptCallsLua},
  };
  return workloads;
}

}  // namespace vrun::bench
