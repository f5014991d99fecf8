// Script engine benchmark: the programs of bench_script_programs.cpp run by our interpreter and
// by Lua 5.4 embedded in the same process, alternately, round after round. Prints the median
// time of each side, their ratio (ours / Lua) per program and the geometric mean of the ratios.
//
//   bench_script [--rounds N] [--only TEXT] [--wall]
//       N rounds (default 7, at least 5) after one untimed warm-up run of each side; --only
//       runs the programs whose name contains TEXT; --wall compares wall-clock time instead of
//       processor time (the default, steadier on a busy machine).
//
// Exit status 1 when a program fails or the two sides disagree on a checksum.
#include <time.h>
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/script_setup.h"
#include "bench_script_programs.h"
#include "bench_timing.h"
#include "script/compiled_code.h"
#include "script/instance_access.h"
#include "script/interpreter.h"
#include "script/script_table.h"

namespace vrun::bench {
namespace {

struct Options {
  int rounds = 7;
  std::string only;
  bool wall = false;
};

// Our side: the workload's scripts in the game's script table, its program compiled once and
// run on a temporary instance as game code would be.
class OurRunner {
 public:
  bool Prepare(const ScriptWorkload& workload) {
    Scripts().Clear();
    for (const auto& [name, text] : workload.scripts)
      Scripts().Add(name, text);
    if (!CompileScripts()) return false;
    code_ = std::make_unique<CCode>(workload.code, false);
    GameNameResolver names;
    CompileError error;
    if (!code_->Compile(names, names, error)) {
      std::fprintf(stderr, "%s\n", code_->FormatError(error).c_str());
      return false;
    }
    ConnectScriptTable(interpreter_);
    return true;
  }

  // The checksum, or NaN when the run failed.
  double Run() {
    RValue result;
    if (!interpreter_.RunCode(instances_.Instance(), instances_.Instance(), *code_, result)) {
      std::fprintf(stderr, "%s\n", interpreter_.Pending().Format().c_str());
      return std::nan("");
    }
    return result.real;
  }

 private:
  TemporaryInstanceAccess instances_;
  Interpreter interpreter_{instances_};
  std::unique_ptr<CCode> code_;
};

class LuaRunner {
 public:
  LuaRunner() : state_(luaL_newstate()) { luaL_openlibs(state_); }
  ~LuaRunner() { lua_close(state_); }
  LuaRunner(const LuaRunner&) = delete;
  LuaRunner& operator=(const LuaRunner&) = delete;

  bool Prepare(const ScriptWorkload& workload) {
    if (luaL_loadbuffer(state_, workload.lua.data(), workload.lua.size(), "bench") != LUA_OK) {
      std::fprintf(stderr, "%s\n", lua_tostring(state_, -1));
      return false;
    }
    chunk_ = luaL_ref(state_, LUA_REGISTRYINDEX);
    return true;
  }

  // Collects the garbage of earlier runs first, so that each run pays only for its own.
  void Settle() { lua_gc(state_, LUA_GCCOLLECT); }

  double Run() {
    lua_rawgeti(state_, LUA_REGISTRYINDEX, chunk_);
    if (lua_pcall(state_, 0, 1, 0) != LUA_OK) {
      std::fprintf(stderr, "%s\n", lua_tostring(state_, -1));
      lua_pop(state_, 1);
      return std::nan("");
    }
    const double value = lua_tonumber(state_, -1);
    lua_pop(state_, 1);
    return value;
  }

 private:
  lua_State* state_;
  int chunk_ = LUA_NOREF;
};

bool SameChecksum(double ours, double lua) {
  return std::fabs(ours - lua) <= 1e-9 * std::max(1.0, std::fabs(lua));
}

int Run(const Options& options) {
  if (!SetUpScriptEngine()) return 1;
  std::printf("%-26s %12s %12s %8s\n", "program", "ours (ms)", "Lua (ms)", "ratio");
  double logSum = 0;
  int measured = 0;
  bool allOk = true;
  for (const ScriptWorkload& workload : ScriptWorkloads()) {
    if (!options.only.empty() && workload.name.find(options.only) == std::string_view::npos) {
      continue;
    }
    OurRunner ours;
    LuaRunner lua;
    if (!ours.Prepare(workload) || !lua.Prepare(workload)) return 1;
    const double ourChecksum = ours.Run();
    lua.Settle();
    const double luaChecksum = lua.Run();
    if (std::isnan(ourChecksum) || std::isnan(luaChecksum) ||
        !SameChecksum(ourChecksum, luaChecksum)) {
      std::printf("%-26s checksums differ: ours %.17g, Lua %.17g\n",
                  std::string(workload.name).c_str(), ourChecksum, luaChecksum);
      allOk = false;
      continue;
    }

    std::vector<double> ourTimes;
    std::vector<double> luaTimes;
    for (int round = 0; round < options.rounds; ++round) {
      double start = Now(options.wall);
      ours.Run();
      ourTimes.push_back(Now(options.wall) - start);
      lua.Settle();
      start = Now(options.wall);
      lua.Run();
      luaTimes.push_back(Now(options.wall) - start);
    }
    const double ourMedian = Median(ourTimes);
    const double luaMedian = Median(luaTimes);
    const double ratio = ourMedian / luaMedian;
    std::printf("%-26s %12.2f %12.2f %8.3f\n", std::string(workload.name).c_str(), ourMedian * 1e3,
                luaMedian * 1e3, ratio);
    std::fflush(stdout);
    logSum += std::log(ratio);
    ++measured;
  }
  if (measured > 0) {
    std::printf("geometric mean of the ratios (ours / Lua): %.3f  (goal: at most 1.5)\n",
                std::exp(logSum / measured));
  }
  return allOk ? 0 : 1;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      options.rounds = std::max(5, std::atoi(argv[++i]));
    } else if (argument == "--only" && i + 1 < argc) {
      options.only = argv[++i];
    } else if (argument == "--wall") {
      options.wall = true;
    } else {
      std::fprintf(stderr, "usage: bench_script [--rounds N] [--only TEXT] [--wall]\n");
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace vrun::bench

int main(int argc, char** argv) {
  vrun::bench::Options options;
  if (!vrun::bench::ParseOptions(argc, argv, options)) return 2;
  return vrun::bench::Run(options);
}
