// Graphics at start and their connection to the game (see graphics_setup.h).
#include "app/graphics_setup.h"

#include <cstdio>
#include <string>

#include "graphics/room_drawing.h"
#include "graphics/transitions.h"
#include "platform/game_window_sdl.h"
#include "platform/messages.h"

namespace vrun {

namespace {

constexpr const char* kNoDrawingSurfaces =
    "Failed to initialize drawing surfaces. Please check that your graphics card meets the "
    "minimum requirements and that your drivers are up-to-date. If your graphics card has little "
    "memory, try switching your computer to a lower resolution.";

// The region starts at 8 × 8; the first room sizes it.
constexpr std::int32_t kFirstRegionSize = 8;

}  // namespace

std::unique_ptr<CGraphicsSystem> StartGraphics(GameData& game, IGameWindow& window, bool headless) {
  std::string error;
  std::unique_ptr<CGlContext> context;
  // Headless runs draw into a hidden 640 × 480 context; otherwise the window must be the SDL
  // window so that its handle can take the context.
  if (headless) {
    context = CGlContext::CreateHidden(640, 480, error);
  } else if (auto* sdlWindow = dynamic_cast<CSdlGameWindow*>(&window)) {
    context = CGlContext::CreateForWindow(sdlWindow->Handle(), error);
  } else {
    error = "the game window cannot hold an OpenGL context";
  }
  std::unique_ptr<CGlDevice> device;
  // The device is made only when a context exists; `error` holds whichever step failed, and it is
  // printed before the message box.
  if (context) device = CGlDevice::Create(*context, kFirstRegionSize, kFirstRegionSize, error);
  if (!device) {
    std::fprintf(stderr, "OpenGL: %s\n", error.c_str());
    ShowMessage(kNoDrawingSurfaces);
    return nullptr;
  }
  device->SetInterpolation(game.settings.interpolate);
  device->SetSynchronization(game.settings.verticalSync);
  auto graphics =
      std::make_unique<CGraphicsSystem>(std::move(context), std::move(device), game, headless);
  graphics->SetWindowColour(game.settings.outsideColour);
  const CGameSettings& settings = game.settings;
  CGlContext& shown = graphics->Context();
  shown.SetFullScreen(settings.startFullScreen);
  shown.SetShowBorder(!settings.noWindowBorder);
  shown.SetShowIcons(!settings.noCaptionButtons);
  shown.SetSizeable(settings.resizableWindow);
  shown.SetStayOnTop(settings.stayOnTop);
  // The scaling setting is a percentage: 150 gives a region scale of 1.5.
  graphics->SetRegionScale(game.settings.scaling / 100.0, true);
  return graphics;
}

void ConnectGraphics(CGraphicsSystem& graphics, CGameRuntime& game, CGameLoop& loop,
                     IGameWindow& window, const std::vector<ScreenshotRequest>& screenshots) {
  SetRunningGraphics(&graphics);
  // Each room draw is followed by a caption check, so caption changes made by the game show after
  // the next draw.
  game.drawRoom = [&graphics, &game] {
    DrawRunningRoom(game, graphics);
    // The window is only touched when the text changed.
    std::string caption = RoomWindowCaption(game);
    if (caption != graphics.Context().WindowSettings().caption) {
      graphics.Context().SetCaption(caption);
    }
  };
  // The key switches through the same settings that window_set_fullscreen changes.
  loop.Hooks().toggleFullScreen = [&graphics] {
    graphics.Context().SetFullScreen(!graphics.Context().WindowSettings().fullScreen);
  };
  game.onRoomSized = [&graphics, &game] { SizeRegionForRoom(game, graphics); };
  // A window point is mapped into the region and then into room coordinates through the topmost
  // view that holds it.
  game.windowToRoom = [&graphics](std::int32_t windowX, std::int32_t windowY, double& roomX,
                                  double& roomY) {
    const CIntPoint region = graphics.WindowToRegion(windowX, windowY);
    const CIntPoint room = RegionToRoomTopmost(graphics.Views(), region.x, region.y);
    roomX = room.x;
    roomY = room.y;
  };
  // Presenting is split in two: the window's presenter draws the graphics, and the game's
  // presentFrame goes through the window, so any input wrapper around it sees each frame.
  window.SetPresenter([&graphics] { graphics.Present(); });
  game.presentFrame = [&window] { window.Present(); };
  game.prepareTransition = [&graphics, &game] { graphics.Transitions().Prepare(game, graphics); };
  // A prepared transition is either performed, presenting each of its frames through the window,
  // or dropped when the room was not drawn.
  game.performTransition = [&graphics, &game, &window](bool drawn) {
    if (drawn) {
      graphics.Transitions().Perform(game, graphics, [&window] { window.Present(); });
    } else {
      graphics.Transitions().Drop(graphics);
    }
  };
  loop.Hooks().saveScreenshot = [&graphics](const std::string& path) { graphics.SaveScreen(path); };
  // The earlier presentFrame hook is captured by value before it is replaced, so it still runs;
  // the window presents only when there was none. The screenshot list is copied, so the caller's
  // vector need not live on. These lambdas hold references to the graphics, game, loop and window,
  // which must outlive the hooks.
  loop.Hooks().presentFrame = [&graphics, &loop, &window, screenshots,
                               present = loop.Hooks().presentFrame] {
    if (present) {
      present();
    } else {
      window.Present();
    }
    // Each request whose step equals the loop's current step count is saved after that frame is
    // presented, so two requests for one step each write their own file.
    for (const ScreenshotRequest& request : screenshots) {
      if (request.step != loop.StepCount()) continue;
      if (!graphics.SaveWindowPicture(request.file)) {
        std::fprintf(stderr, "Cannot write the screenshot %s\n", request.file.c_str());
      }
    }
  };
}

}  // namespace vrun
