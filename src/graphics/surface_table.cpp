// Surfaces (see surface_table.h).
#include "graphics/surface_table.h"

#include <algorithm>
#include <cctype>

#include "resources/picture_ops.h"
#include "resources/picture_write.h"

namespace vrun {

// The destructor frees every surface's texture through the device, so the device behind device_
// must outlive the table.
CSurfaceTable::~CSurfaceTable() {
  FreeAll();
}

// Every lookup goes through here: an id outside the vector or a freed slot gives nullptr, which
// the getters turn into -1 and Free and SetTarget into false.
const CSurfaceTable::RSurface* CSurfaceTable::Find(std::int32_t id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= entries_.size()) return nullptr;
  const RSurface& entry = entries_[static_cast<std::size_t>(id)];
  return entry.inUse ? &entry : nullptr;
}

std::int32_t CSurfaceTable::Create(std::int32_t width, std::int32_t height) {
  // Sizes are clamped before the device is asked, so Create(0, -5) asks for a 1×1 target and
  // records width 1 and height 1.
  width = std::max(1, width);
  height = std::max(1, height);
  const std::int32_t texture = device_.CreateRenderTarget(width, height);
  // The texture is made before a slot is chosen, so a failed creation leaves the table unchanged.
  if (texture < 0) return -1;
  // The lowest freed slot is reused and the vector grows only when none is free: with ids 0 and 2
  // in use and 1 freed, the next Create returns 1.
  auto free = std::find_if(entries_.begin(), entries_.end(),
                           [](const RSurface& entry) { return !entry.inUse; });
  if (free == entries_.end()) free = entries_.insert(entries_.end(), RSurface{});
  *free = {true, texture, width, height};
  return static_cast<std::int32_t>(free - entries_.begin());
}

bool CSurfaceTable::Free(std::int32_t id) {
  if (Find(id) == nullptr) return false;
  RSurface& entry = entries_[static_cast<std::size_t>(id)];
  // Freeing the target's texture sends drawing back to the back buffer first.
  device_.FreeTexture(entry.texture);
  // The default RSurface marks the slot free for reuse while the vector keeps its length, so the
  // ids of other surfaces stay valid.
  entry = RSurface{};
  return true;
}

void CSurfaceTable::FreeAll() {
  // Free returns false for slots already free, so every index can be visited; the vector is not
  // shrunk.
  for (std::size_t id = 0; id < entries_.size(); ++id)
    Free(static_cast<std::int32_t>(id));
}

bool CSurfaceTable::Exists(std::int32_t id) const {
  return Find(id) != nullptr;
}

std::int32_t CSurfaceTable::Width(std::int32_t id) const {
  const RSurface* entry = Find(id);
  return entry ? entry->width : -1;
}

std::int32_t CSurfaceTable::Height(std::int32_t id) const {
  const RSurface* entry = Find(id);
  return entry ? entry->height : -1;
}

std::int32_t CSurfaceTable::Texture(std::int32_t id) const {
  const RSurface* entry = Find(id);
  return entry ? entry->texture : -1;
}

bool CSurfaceTable::SetTarget(std::int32_t id) {
  const RSurface* entry = Find(id);
  if (entry == nullptr) return false;
  // No device call is made when this surface is already the target.
  if (device_.CurrentTarget() == entry->texture) return true;
  return device_.SetRenderTarget(entry->texture);
}

bool CSurfaceTable::ResetTarget() {
  return device_.ResetRenderTarget();
}

bool SavePictureByExtension(TBitmap32 picture, const std::string& path, bool opaque) {
  if (opaque) MakeOpaque(picture);
  // Only the last four characters are compared, lower-cased, so "SHOT.PNG" is saved as PNG, while
  // any other ending or a path under four characters gives a bitmap file.
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" ? SavePng(picture, path) : SaveBmp(picture, path);
}

}  // namespace vrun
