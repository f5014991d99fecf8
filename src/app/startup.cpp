// The start-up sequence, from the command line to the end of the game.
#include "app/startup.h"

#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/eval.h"
#include "app/game_location.h"
#include "app/graphics_setup.h"
#include "app/input_setup.h"
#include "app/load_progress.h"
#include "app/prepare_actions_game.h"
#include "app/prepare_extensions.h"
#include "app/prepare_triggers.h"
#include "app/runtime_setup.h"
#include "app/script_setup.h"
#include "app/sound_setup.h"
#include "platform/clock.h"
#include "platform/error_window.h"
#include "platform/game_window.h"
#include "platform/input_state.h"
#include "platform/messages.h"
#include "runner/included_files.h"
#include "runner/secure_mode.h"
#include "runner/temp_folder.h"
#include "runtime/game_loop.h"
#include "runtime/game_runtime.h"
#include "script/error_reporting.h"
#include "script/random.h"

namespace vrun {

namespace {

constexpr const char* kUnexpectedError = "Unexpected error occured when running the game.";

// Process priority from the settings: 1 above normal, 2 high; anything else leaves it. Raising
// priority needs rights a player may not have; when it is refused the game simply runs as is.
void ApplyPriority(std::int32_t priority) {
  int niceness = priority == 1 ? -5 : priority == 2 ? -10 : 0;
  if (niceness != 0) setpriority(PRIO_PROCESS, 0, niceness);
}

// Everything a running game owns, released in reverse order at the end.
struct Run {
  std::optional<TempFolder> tempFolder;
  bool secureMode = false;
  GameData game;
  std::unique_ptr<IncludedFiles> includedFiles;
  std::unique_ptr<IClock> clock;
  std::unique_ptr<CSoundSystem> sound;
  std::unique_ptr<IGameWindow> window;
  // Draws into the window: made after it and gone before it.
  std::unique_ptr<CGraphicsSystem> graphics;
  // What --input and --record count steps by; the loop attaches itself once it exists.
  std::shared_ptr<CLoopStepSource> inputSteps = std::make_shared<CLoopStepSource>();
  CInputHandlers input;
  std::unique_ptr<CErrorReporter> errors;
  CompiledTriggers triggers;
};

void ReportNonFatal(const std::string& message, bool /*fatal*/) {
  ShowMessage(message);
}

// The preparation steps after loading. False ends the start without a further message.
bool Prepare(Run& run, const RunOptions& options, LoadProgress& progress,
             const std::string& title) {
  ApplyPriority(run.game.settings.priority);

  progress.Progress(50, "Extracting included files");
  run.includedFiles = std::make_unique<IncludedFiles>(
      std::move(run.game.includedFiles), run.tempFolder ? run.tempFolder->Path() : std::string(),
      run.secureMode, ReportNonFatal);
  run.includedFiles->ExportAll();

  progress.Progress(55, "Preparing extension pacakges");
  UseGameResourceNames(&run.game);
  if (!SetUpScriptEngine()) return false;
  // Script names are known first, so that extension code and constants can call scripts.
  if (!LoadScripts(run.game.scripts)) return false;
  if (!PrepareGameExtensions(run.game.extensions,
                             run.tempFolder ? run.tempFolder->Path() : std::string(),
                             run.secureMode)) {
    ShowMessage("Failed to prepare extension packages.");
    return false;
  }
  progress.Progress(60, "Preparing constants");
  if (!DefineGameConstants(run.game)) {
    ShowMessage("Failed to define the constants.");
    return false;
  }
  progress.Progress(61, "Preparing triggers");
  {
    GameNameResolver names;
    if (!PrepareTriggers(run.game.triggers, names, names, run.triggers)) {
      ShowMessage("Failed to prepare triggers.");
      return false;
    }
  }
  progress.Progress(62, "Compiling scripts");
  if (!CompileScripts()) {
    ShowMessage("Failed to compile the scripts.");
    return false;
  }
  progress.Progress(70, "Compiling time line actions");
  if (!CompileTimeLineActions(run.game)) {
    ShowMessage("Failed to compile the actions in the time lines.");
    return false;
  }
  progress.Progress(72, "Compiling object actions");
  if (!CompileObjectActions(run.game)) {
    ShowMessage("Failed to compile the actions in the objects.");
    return false;
  }
  progress.Progress(80, "Preparing sounds");
  run.clock = CreateClock(options.headless);
  run.sound = StartSoundSystem(run.game, run.tempFolder ? run.tempFolder->Path() : std::string(),
                               *run.clock, options.headless, options.audioOut);
  if (!run.sound) return false;

  progress.Progress(90, "Preparing graphics");
  CGameWindowOptions windowOptions;
  windowOptions.caption = title;
  windowOptions.fullScreen = run.game.settings.startFullScreen;
  if (options.headless) {
    run.window = std::make_unique<CHeadlessGameWindow>(windowOptions);
  } else {
    std::string error;
    run.window = CreateSdlGameWindow(windowOptions, error);
    if (!run.window) {
      ShowMessage("Cannot open the game window: " + error +
                  "\nWith no display, run the game with --headless.");
      return false;
    }
    if (!run.game.settings.noScreenSaver) SDL_EnableScreenSaver();
  }
  run.graphics = StartGraphics(run.game, *run.window, options.headless);
  if (!run.graphics) return false;
  if (!WrapWindowForInput(run.window, options, run.inputSteps)) return false;
  run.input.SetCloseActsAsEscape(run.game.settings.closeAsEscape);
  return true;
}

int RunLoadedGame(Run& run, const RunOptions& options) {
  CGameLoopOptions loopOptions;
  loopOptions.gameId = run.game.gameId;
  loopOptions.frameLimit = options.frames;
  CGameLoop loop(*run.clock, *run.window, run.input, run.game.settings, loopOptions);
  CAttachedLoop inputStepsFollowLoop(*run.inputSteps, loop);
  if (options.headless || run.game.debugMode) SendDebugMessagesToStandardOutput();
  CGameRuntime game(run.game, loop.State(), run.input.State());
  ConnectGameRuntime(game, run.triggers, options.headless);
  game.secureMode = run.secureMode;
  game.tempDirectory = run.tempFolder ? run.tempFolder->Path() : std::string();
  game.clock = run.clock.get();
  game.setCursorVisible = [&run](bool visible) { run.window->SetCursorVisible(visible); };
  game.wait = [&loop](std::int64_t micros) { loop.Wait(micros); };
  game.ConnectLoop(loop.Hooks());
  ConnectGraphics(*run.graphics, game, loop, *run.window, options.screenshots);
  // Every sound stops when the game ends, and so when it restarts.
  loop.Hooks().freeRunRooms = [free = loop.Hooks().freeRunRooms, &run] {
    if (free) free();
    run.sound->StopAll();
  };
  if (options.traceEvents) TraceEvents(game, loop);
  run.errors->SetContextSource([&game] { return game.ActionErrorContext(); });
  // A fatal error ends the game after the current step.
  run.errors->SetFatalHook([&loop] { loop.State().pendingCode = kPendingFatalError; });
  loop.Hooks().seedRandom = [&options](std::uint32_t clockSeed) {
    GameRandom().SetSeed(options.seed.value_or(clockSeed));
  };
  loop.Hooks().runLibraryInitCode = [&run, &game] {
    RunLibraryInitCode(game, run.game.libraryInitCode);
  };
  loop.Hooks().initExtensions = [] { return GameExtensions().CallInitializationFunctions(); };
  loop.Hooks().finalizeExtensions = [] { return GameExtensions().CallFinalizationFunctions(); };
  LoopExit exit = run.errors->Aborting() ? LoopExit::FatalError : loop.Start();
  run.errors->SetFatalHook(nullptr);
  run.errors->SetContextSource(nullptr);
  return exit == LoopExit::FatalError ? 1 : 0;
}

}  // namespace

int RunGame(const RunOptions& options) {
  bool quiet = options.headless || !options.evalFile.empty();
  SetMessageOutput(quiet ? MessageOutput::StandardError : MessageOutput::Dialog);
  if (!options.evalFile.empty()) return RunEval(options.evalFile);

  Run run;
  // Code compiled from now on sees this game's resource names, for as long as the game lives.
  struct ForgetResourceNames {
    ~ForgetResourceNames() { UseGameResourceNames(nullptr); }
  } forgetResourceNames;
  // Questions read the window's input script and recorder, which go with `run`.
  struct DetachQuestions {
    ~DetachQuestions() { DetachInputFromQuestions(); }
  } detachQuestions;
  run.tempFolder = TempFolder::Create(TempFolderOptions::FromEnvironment(),
                                      [](const std::string& message) { ShowMessage(message); });
  run.secureMode = DecideSecureMode(SecureModePreferencesPath());

  std::string path = GameDataPath(options.gamePath);
  std::string title = ApplicationTitle(path);
  SetMessageTitle(title);

  LoadProgress progress(options.headless);
  LoadFailure failure = LoadGameFile(path, run.game, &progress);
  if (failure != LoadFailure::None) {
    progress.Close();
    for (const std::string& message : LoadFailureMessages(failure))
      ShowMessage(message);
    return 1;
  }

  run.errors = std::make_unique<CErrorReporter>(CErrorSettings::From(run.game.settings),
                                                CreateErrorWindow(options.headless));
  run.errors->SetClearInput([&run] { run.input.State().Clear(); });
  ScopedErrorReporter installedErrors(*run.errors);

  int status = 1;
  try {
    if (!Prepare(run, options, progress, title)) {
      progress.Close();
      return 1;
    }
    progress.Progress(100, "Ready");
    progress.Close();
    status = RunLoadedGame(run, options);
  } catch (const std::exception&) {
    progress.Close();
    ShowMessage(kUnexpectedError);
    return 1;
  }

  // Clean-up: the sound system (its recording completed), the included files marked for
  // removal; the temporary folder goes with `run`.
  run.sound.reset();
  run.graphics.reset();
  run.window.reset();
  if (run.includedFiles) run.includedFiles->RemoveAll();
  return status;
}

}  // namespace vrun
