// The surface functions: making, freeing and targeting surfaces, drawing them like images,
// copying between them, reading their pixels, and saving surfaces and the screen to files.
// Saving refuses, in secure mode, any name that leaves the game's folder.
#include <string>

#include "builtins/arguments.h"
#include "builtins/draw_image_layout.h"
#include "builtins/graphics_function_tables.h"
#include "graphics/graphics_system.h"
#include "platform/paths.h"
#include "runtime/game_runtime.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// Shared by every surface function that finds no surface for its id.
constexpr const char* kNoSurface = "Trying to use non-existing surface.";

// The surface named by the first argument: its texture, or -1 after the report.
std::int32_t SurfaceTexture(CGraphicsSystem& graphics, const BuiltinCall& call) {
  // A negative texture means the id names no surface; the report is made here so callers only need
  // to return.
  const std::int32_t texture = graphics.Surfaces().Texture(IntArg(call, 0));
  if (texture < 0) ReportRuntimeError(kNoSurface, false);
  return texture;
}

void SurfaceCreate(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  // Gives -1 without graphics, and otherwise whatever Create returns for the width and height.
  SetReal(result, graphics ? graphics->Surfaces().Create(IntArg(call, 0), IntArg(call, 1)) : -1);
}

void SurfaceFree(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  // Free returns false for an unknown id, which is reported; without graphics nothing is reported.
  if (graphics && !graphics->Surfaces().Free(IntArg(call, 0))) {
    ReportRuntimeError(kNoSurface, false);
  }
}

void SurfaceExists(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  SetReal(result, graphics && graphics->Surfaces().Exists(IntArg(call, 0)) ? 1 : 0);
}

// One function serves width, height and texture through a member pointer; each gives -1 without
// graphics.
template <std::int32_t (CSurfaceTable::*Getter)(std::int32_t) const>
void SurfaceGet(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  SetReal(result, graphics ? (graphics->Surfaces().*Getter)(IntArg(call, 0)) : -1);
}

void SurfaceSetTarget(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // A missing surface gives a message and 0, while a failed SetTarget on an existing surface gives
  // 0 with no message.
  if (!graphics->Surfaces().Exists(IntArg(call, 0))) {
    ReportRuntimeError(kNoSurface, false);
    SetReal(result, 0);
    return;
  }
  SetReal(result, graphics->Surfaces().SetTarget(IntArg(call, 0)) ? 1 : 0);
}

void SurfaceResetTarget(const BuiltinCall&, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  // Gives 0 without graphics, and otherwise 1 or 0 as ResetTarget succeeds or fails.
  SetReal(result, graphics && graphics->Surfaces().ResetTarget() ? 1 : 0);
}

// The draw_surface family: the surface's picture laid out like a background's, origin (0, 0).
template <RImageLayout layout>
void DrawSurfaceVariant(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  // Argument 0 is the surface id, so the layout reads its values from argument 1 on.
  const std::int32_t texture = SurfaceTexture(*graphics, call);
  if (texture >= 0) DrawLaidOut(*graphics, texture, 0, 0, call, 1, layout);
}

void SurfaceGetPixel(const BuiltinCall& call, RValue& result) {
  // Preset so that every early return gives 0.
  SetReal(result, 0);
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const std::int32_t texture = SurfaceTexture(*graphics, call);
  if (texture < 0) return;
  // Reads a single pixel at x, y (arguments 1 and 2); a failed read leaves the result at 0.
  const auto pixel = graphics->Device().ReadPixels(texture, IntArg(call, 1), IntArg(call, 2), 1, 1);
  if (!pixel) return;
  const Bgra colour = pixel->Pixel(0, 0);
  // Packs the pixel as r + g*256 + b*65536 and drops alpha: r=255, g=128, b=0 gives 33023.
  SetReal(result, colour.r + colour.g * 256 + colour.b * 65536);
}

// The file a save writes to, or none after the report: an empty name, or a name that leaves
// the game's folder in secure mode.
std::optional<std::string> SavePath(std::string_view name, const char* emptyMessage,
                                    const char* secureMessage) {
  // An empty name is refused even outside secure mode.
  if (name.empty()) {
    ReportRuntimeError(emptyMessage, false);
    return std::nullopt;
  }
  const CGameRuntime* game = RunningGame();
  // The check applies only in secure mode and only while a game runs: "shots/a.png" is refused,
  // while "a.png" is accepted.
  if (game && game->secureMode && name.find_first_of("\\/") != std::string_view::npos) {
    // The offending name is added to the end of the message.
    ReportRuntimeError(secureMessage + std::string(name), false);
    return std::nullopt;
  }
  // An accepted name is changed to a file-system path by GamePathToFileSystem.
  return GamePathToFileSystem(std::string(name));
}

constexpr const char* kEmptySurfaceFile = "Trying to save surface to empty image file name.";
constexpr const char* kEmptyScreenFile = "Trying to save screen to empty image file name.";
constexpr const char* kSecureSurfaceFile = "In secure mode you cannot save a surface to file ";
constexpr const char* kSecureScreenFile = "In secure mode you cannot save the screen to file ";

// Part selects the rectangle from arguments 2 to 5; without Part the surface's full width and
// height are read from (0, 0).
template <bool Part>
void SurfaceSave(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  const std::int32_t texture = SurfaceTexture(*graphics, call);
  if (texture < 0) return;
  // The surface is checked before the file name, so a missing surface gets only the surface
  // message.
  const auto path = SavePath(TextArg(call, 1), kEmptySurfaceFile, kSecureSurfaceFile);
  if (!path) return;
  const std::int32_t id = IntArg(call, 0);
  auto picture = Part ? graphics->Device().ReadPixels(texture, IntArg(call, 2), IntArg(call, 3),
                                                      IntArg(call, 4), IntArg(call, 5))
                      : graphics->Device().ReadPixels(texture, 0, 0, graphics->Surfaces().Width(id),
                                                      graphics->Surfaces().Height(id));
  // Errors while writing are not reported, as with the screen.
  if (picture) SavePictureByExtension(std::move(*picture), *path, false);
}

template <bool Part>
void SurfaceCopy(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  CSurfaceTable& surfaces = graphics->Surfaces();
  // Argument 0 is the destination and 3 is the source; x and y are arguments 1 and 2, and the part
  // rectangle is arguments 4 to 7.
  const std::int32_t destination = surfaces.Texture(IntArg(call, 0));
  const std::int32_t sourceId = IntArg(call, 3);
  const std::int32_t source = surfaces.Texture(sourceId);
  // Both surfaces are looked up before the check, so either one missing gives the same single
  // message and nothing is copied.
  if (destination < 0 || source < 0) {
    ReportRuntimeError(kNoSurface, false);
    return;
  }
  if (Part) {
    graphics->Device().CopyRect(source, IntArg(call, 4), IntArg(call, 5), IntArg(call, 6),
                                IntArg(call, 7), destination, IntArg(call, 1), IntArg(call, 2));
  } else {
    // The whole form copies the source's full size from its (0, 0) to x, y on the destination.
    graphics->Device().CopyRect(source, 0, 0, surfaces.Width(sourceId), surfaces.Height(sourceId),
                                destination, IntArg(call, 1), IntArg(call, 2));
  }
}

// Refused names are handled in SavePath; SaveScreen receives only a converted path.
void ScreenSave(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  if (const auto path = SavePath(TextArg(call, 0), kEmptyScreenFile, kSecureScreenFile)) {
    graphics->SaveScreen(*path);
  }
}

// The rectangle comes from arguments 1 to 4, after the file name.
void ScreenSavePart(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  if (graphics == nullptr) return;
  if (const auto path = SavePath(TextArg(call, 0), kEmptyScreenFile, kSecureScreenFile)) {
    graphics->SaveScreenPart(*path, IntArg(call, 1), IntArg(call, 2), IntArg(call, 3),
                             IntArg(call, 4));
  }
}

// The counts include the surface id; for the draw forms this is the id plus the layout's own
// arguments.
constexpr BuiltinFunctionDef kSurfaceFunctions[] = {
    {"surface_create", SurfaceCreate, 2},
    {"surface_free", SurfaceFree, 1},
    {"surface_exists", SurfaceExists, 1},
    {"surface_get_width", SurfaceGet<&CSurfaceTable::Width>, 1},
    {"surface_get_height", SurfaceGet<&CSurfaceTable::Height>, 1},
    {"surface_get_texture", SurfaceGet<&CSurfaceTable::Texture>, 1},
    {"surface_set_target", SurfaceSetTarget, 1},
    {"surface_reset_target", SurfaceResetTarget, 0},
    {"draw_surface", DrawSurfaceVariant<kImagePlain>, 3},
    {"draw_surface_ext", DrawSurfaceVariant<kImageExt>, 8},
    {"draw_surface_stretched", DrawSurfaceVariant<kImageStretched>, 5},
    {"draw_surface_stretched_ext", DrawSurfaceVariant<kImageStretchedExt>, 7},
    {"draw_surface_part", DrawSurfaceVariant<kImagePart>, 7},
    {"draw_surface_part_ext", DrawSurfaceVariant<kImagePartExt>, 11},
    {"draw_surface_general", DrawSurfaceVariant<kImageGeneral>, 15},
    {"draw_surface_tiled", DrawSurfaceVariant<kImageTiled>, 3},
    {"draw_surface_tiled_ext", DrawSurfaceVariant<kImageTiledExt>, 7},
    {"surface_getpixel", SurfaceGetPixel, 3},
    {"surface_save", SurfaceSave<false>, 2},
    {"surface_save_part", SurfaceSave<true>, 6},
    {"surface_copy", SurfaceCopy<false>, 4},
    {"surface_copy_part", SurfaceCopy<true>, 8},
    {"screen_save", ScreenSave, 1},
    {"screen_save_part", ScreenSavePart, 5},
};

}  // namespace

// A span over the static table, so it stays valid for the whole program.
std::span<const BuiltinFunctionDef> SurfaceFunctionTable() {
  return kSurfaceFunctions;
}

}  // namespace vrun
