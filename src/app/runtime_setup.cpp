// Connecting the running game to the compiler, the triggers and the event trace.
#include "app/runtime_setup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/script_setup.h"
#include "platform/joystick.h"
#include "runtime/spatial_grid.h"
#include "script/compiled_code.h"
#include "script/globals.h"

namespace vrun {

void ConnectGameRuntime(CGameRuntime& game, const CompiledTriggers& triggers, bool headless) {
  const char* broadPhase = std::getenv("VRUN_BROAD_PHASE");
  if (broadPhase != nullptr && std::string_view(broadPhase) == "off") SetBroadPhaseEnabled(false);
  game.findCallable = [](std::string_view name) -> std::optional<std::int32_t> {
    GameNameResolver names;
    const auto callable = names.FindCallable(name);
    // Only scripts and extension functions: built-in functions are not game code.
    if (!callable || *callable < kScriptIndexBase) return std::nullopt;
    return callable;
  };
  game.compileProgram = [](const std::string& text, std::string& error) {
    GameNameResolver names;
    auto code = std::make_unique<CCode>(text, false);
    CompileError failure;
    if (!code->Compile(names, names, failure)) {
      error = code->FormatError(failure);
      return std::unique_ptr<CCode>();
    }
    return code;
  };
  // Headless runs see no joystick, so that they do not depend on the machine.
  if (!headless) game.queryJoystick = QueryJoystick;
  game.triggerCondition = [&triggers](std::int32_t trigger) { return triggers.Condition(trigger); };
}

void TraceEvents(CGameRuntime& game, const CGameLoop& loop) {
  game.onEvent = [&game, &loop](std::int32_t type, std::int32_t number, const CInstance& instance) {
    const std::string object = game.Game().objects.Name(instance.object_index());
    std::printf("%lld %d %d %s %d\n", static_cast<long long>(loop.StepCount()), type, number,
                object.c_str(), instance.id());
    std::fflush(stdout);
  };
}

}  // namespace vrun
